#pragma once
// The frame of the free-standing working windows (the matching-sheets window, the batch windows,
// the editors and the text windows): each registers under its kind name and ticks its menu item,
// restores and saves its placement (key Ansicht of its section in the user INI file), takes the
// application icon without a maximise box, records itself as the active child window, answers
// context help with its help topic and, on closing, saves its placement, unticks its item and
// leaves the registry.
//
// Two kinds of members: form windows (FormWorkingWindow over a GDATAWINDOW form: read-only field
// colours, gradient background, tool tips and the status-bar description of the control under the
// mouse) and text windows (TextWorkingWindow: one multi-line edit in a fixed-pitch font filling
// the client area).

#include <QCloseEvent>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "library/functions/window_func.h"
#include "library/windows/form_builder.h"
#include "library/windows/form_windows.h"
#include "platform/qt/qtext.h"
#include "shell/registry/child_host.h"
#include "shell/registry/child_window.h"

namespace bx::shell {

// What a working window needs of the main window: its registry of open windows, the user INI
// file, the status bar and the help display. The main window implements it (ShellFrameHost); tests fake it.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  virtual ChildHost& child_host() = 0;
  virtual std::string user_ini() const = 0;
  // Shows a control's description in the status bar with the rank of control texts.
  virtual void status_text(std::string_view text) = 0;
  // Shows a help topic ("a_weiteretk25").
  virtual void show_help(std::string_view topic) = 0;
};

class ShellFrameHost final : public FrameHost {
 public:
  explicit ShellFrameHost(ChildHost& children) : children_(children) {}
  ChildHost& child_host() override { return children_; }
  std::string user_ini() const override;
  void status_text(std::string_view text) override;
  void show_help(std::string_view topic) override;

 private:
  ChildHost& children_;  // not owned: the main window's registry, which outlives its frames
};

// The fixed facts of one member of the family.
struct WindowFrame {
  std::string kind;                  // registry kind name, "WEITERETK25"
  std::string menu_item;             // "MENUE1_4_1"
  std::string section;               // INI section, "WeitereTK25"
  std::string help_topic;            // "a_weiteretk25"
  std::optional<QSize> default_size;  // size without a stored placement (text windows)
};

// The placement stored under the key Ansicht of an INI section, each number held as a signed
// 16-bit value; nothing when the key is empty. A malformed record reads each 5-character group as
// far as it is a number.
std::optional<library::Placement> stored_placement(const std::string& ini, std::string_view section);
// Reads a stored placement and places the window (size, then origin, kept inside the screen);
// without one the window gets the default size, if any, and the place its form gives it, if any
// (pixels from the upper-left corner of the screen to the window's frame). A malformed record
// reads each 5-character group as far as it is a number.
void load_placement(QWidget& window, const std::string& ini, const WindowFrame& frame,
                    std::optional<QPoint> form_origin = std::nullopt);
// Writes the window's placement unless it is minimised.
void save_placement(const QWidget& window, const std::string& ini, const WindowFrame& frame);

class WorkingWindow : public ChildWindow {
 public:
  const WindowFrame& frame() const { return frame_; }

  void HILHANDBUCHSENSITIV() override;
  // Closes the window once the running event handler has returned.
  void FENAKTIVESSCHLIESSEN();
  // Restores and saves the placement; batch windows add their options.
  virtual void PROFILLADEN();
  virtual void PROFILSICHERN();
  // Whether the window may close now (an editor asks about unsaved text).
  virtual bool QUERYCLOSE() { return true; }
  // The end of the window: its destroy steps run, then the window is hidden and deleted once the
  // event being delivered has been handled (a handler of the window may call it). The steps run
  // once, whether the window ends here, is closed or is deleted.
  void DESTROY();

 protected:
  WorkingWindow(FrameHost& host, WindowFrame frame) : host_(host), frame_(std::move(frame)) {}
  // Registers, ticks the menu item, switches the maximise box off and sets the application icon;
  // the window is deleted once it has been closed.
  void frame_init();
  // The destroy steps, once: placement saved, menu item unticked, registry left, then what the
  // window releases itself. A window whose steps need its own members runs this in its
  // destructor; the frame's destructors run it too.
  void frame_destroy();
  // What the window releases at its end, after the frame's steps (form windows: the canvas and
  // their lists of controls).
  virtual void release() {}
  // The place the window's form gives it when no placement is stored; none: the window system's.
  virtual std::optional<QPoint> default_origin() const { return std::nullopt; }
  // Deletes the ended window once the event being delivered has been handled. A window busy with
  // work that outlasts the event (a batch run) stops it and deletes itself when it is over.
  virtual void delete_later();
  bool ended() const { return destroyed_; }
  // The close event of the widget: refused when QUERYCLOSE refuses, else the destroy steps (the
  // window is deleted once closed).
  void frame_close(QCloseEvent& event);
  // The activation event: the window becomes the active child window.
  void frame_change(const QEvent& event);
  FrameHost& host() const { return host_; }

 private:
  FrameHost& host_;  // not owned: the shell's frame host, which outlives the window
  WindowFrame frame_;
  bool destroyed_ = false;
};

// ---- form windows ----

// The frame's work on a form window, shared by every form.
namespace form_frame {
// Gives every field the read-only brush (program brush 2) unless the first one has it already.
void colour_fields(const std::vector<QWidget*>& fields);
// The window shows its whole form where the screen has room for it: its minimum size is the
// form's, or the screen's room where that is smaller (the form then scrolls); when that room
// changes, a window larger than the screen is made as large as the screen.
void fit_to_screen(library::GDATAWINDOW& window);
// The background: program colour 4 toward colour 5 with the program's gradient.
void paint_background(library::GDATAWINDOW& window);
// Tool tips from the controls' descriptions, or none, after the program's switch.
void apply_tooltips(library::GDATAWINDOW& window);
// The identifier of the control whose description a class of windows sent to the status bar
// last: one value for each class, kept for the whole run, 0 at its start.
int& described_control(const std::type_info& window_class);
}  // namespace form_frame

template <class Form>
class FormWorkingWindow : public Form, public WorkingWindow {
 public:
  QWidget& widget() override { return *this; }
  // The window's end (the frame's steps, then the canvas), not the canvas's alone.
  using WorkingWindow::DESTROY;

  // Fields to the read-only colour, then the canvas repainted.
  void FARBENNEU() override {
    form_frame::colour_fields(_AFARBFELDER);
    this->PAINTNEW();
  }
  void TOOLTIPNEU() override { form_frame::apply_tooltips(*this); }
  void PAINT() override { form_frame::paint_background(*this); }

 protected:
  // Builds the form, then the frame's first steps; the window goes on with its profile, colour
  // fields, FARBENNEU and TOOLTIPNEU.
  template <class... FormArgs>
  FormWorkingWindow(FrameHost& frame_host, WindowFrame frame, FormArgs&&... form_args)
      : Form(std::forward<FormArgs>(form_args)...), WorkingWindow(frame_host, std::move(frame)) {
    frame_init();
    this->set_form_size(this->form_surface().size());
    form_frame::fit_to_screen(*this);
    for (QWidget* w : this->form_surface().template findChildren<QWidget*>())
      if (library::control_id(*w) != 0) w->installEventFilter(this);
  }
  ~FormWorkingWindow() override { frame_destroy(); }

  // The controls that follow the read-only colour; the first one is the one inspected.
  std::vector<QWidget*> _AFARBFELDER;

  std::optional<QPoint> default_origin() const override { return this->form_origin(); }
  // The list of coloured fields, then the canvas.
  void release() override {
    _AFARBFELDER.clear();
    Form::DESTROY();
  }
  // The control described last, one value for the window's class (a family of windows that shares
  // its description handler returns one value for all its classes).
  virtual int& described_control() { return form_frame::described_control(typeid(*this)); }

  void closeEvent(QCloseEvent* e) override { frame_close(*e); }
  void changeEvent(QEvent* e) override {
    Form::changeEvent(e);
    frame_change(*e);
  }
  // The screen's room is known for good once the window system has framed the shown window.
  bool event(QEvent* e) override {
    const bool handled = Form::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::Resize)
      form_frame::fit_to_screen(*this);
    return handled;
  }
  // The description of a control the mouse enters goes to the status bar, once per change of
  // control: entering a control with the identifier that the window's class described last
  // writes nothing. A control without a description leaves the status bar as it is.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter && watched->isWidgetType()) {
      const auto& control = static_cast<const QWidget&>(*watched);
      const int id = library::control_id(control);
      if (id != 0 && id != described_control()) {
        described_control() = id;
        if (!control.statusTip().isEmpty()) host().status_text(platform::from_qstring(control.statusTip()));
      }
    }
    return Form::eventFilter(watched, event);
  }
};

// ---- text windows ----

// The edit of every text window has both scroll bars and never breaks a line: columns of text
// line up at any window width.
struct TextFieldStyle {
  bool read_only = true;
};

class TextWorkingWindow : public QWidget, public WorkingWindow {
 public:
  QWidget& widget() override { return *this; }

  // The window background from program brush 4, the edit's from brush 2.
  void FARBENNEU() override;

  // The text of the edit (CP1252, lines separated by CR LF), read and replaced.
  std::string TextValue() const;
  void SetTextValue(std::string_view text);
  QPlainTextEdit& text_field() const { return *_OTEXTFELD; }

 protected:
  // The frame's steps with the caption; the edit in "Courier New" 10 points bold.
  TextWorkingWindow(FrameHost& frame_host, WindowFrame frame, std::string_view caption, TextFieldStyle style);
  ~TextWorkingWindow() override { frame_destroy(); }

  void closeEvent(QCloseEvent* e) override { frame_close(*e); }
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void fit_text_field();
  QPlainTextEdit* _OTEXTFELD;  // owned by the window
};

}  // namespace bx::shell
