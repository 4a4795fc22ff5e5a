/*
 * Runs the shared life of the working windows, from registration to deletion. A derived
 * constructor calls frame_init, then PROFILLADEN places the window from its INI record or its
 * defaults. Closing, DESTROY and the destructors all lead to frame_destroy, where the flag
 * destroyed_ lets the end steps run once. The functions in form_frame serve the form windows with
 * colours, size and tool tips, while TextWorkingWindow keeps one edit as large as its client area.
 * Colours and brushes come from the shared record PROFIL, whose arrays count from 0.
 */
#include "shell/frame/working_window.h"

#include <QPalette>
#include <QShowEvent>
#include <QTimer>
#include <cstdint>
#include <map>
#include <typeindex>

#include "graphics/canvas/graphics.h"
#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "library/statusbar/statusbar2.h"
#include "shell/globals.h"
#include "shell/help/help_display.h"
#include "shell/main/profile.h"
#include "shell/main/winshell.h"
#include "shell/title/icon.h"

namespace bx::shell {

namespace {

constexpr std::string_view kAnsicht = "Ansicht";

// Only red, green and blue are carried over; the alpha value is dropped.
graphics::Color colour(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

QBrush base_brush(const QWidget& w) { return w.palette().brush(QPalette::Base); }

// Works on a copy of the widget's palette, so the other colour roles keep their brushes.
void set_base_brush(QWidget& w, const QBrush& brush) {
  QPalette p = w.palette();
  p.setBrush(QPalette::Base, brush);
  w.setPalette(p);
}

}  // namespace

// ---- the main window as host ----

std::string ShellFrameHost::user_ini() const { return shell::user_ini(); }

// Without a main window or its status bar the text is dropped, so a window may report at any time.
void ShellFrameHost::status_text(std::string_view text) {
  if (oShell != nullptr && oShell->status_bar() != nullptr) oShell->status_bar()->CONTROLTEXT(text);
}

void ShellFrameHost::show_help(std::string_view topic) { HELPDISPLAY(topic); }

// ---- placement ----

std::optional<library::Placement> stored_placement(const std::string& ini, std::string_view section) {
  std::optional<library::Placement> p = parse_placement(library::GETINISTRING(section, kAnsicht, ini));
  if (!p) return p;
  // The record holds 16-bit numbers.
  auto n16 = [](int v) { return static_cast<int>(static_cast<std::int16_t>(v)); };
  // Narrowing to 16 bits wraps large values: a stored 65526 becomes -10, a place left of or below
  // the screen edge.
  return library::Placement{n16(p->x), n16(p->y), n16(p->width), n16(p->height)};
}

void load_placement(QWidget& window, const std::string& ini, const WindowFrame& frame,
                    std::optional<QPoint> form_origin) {
  // A stored record settles both size and place; the defaults below count only when there is none.
  if (const std::optional<library::Placement> p = stored_placement(ini, frame.section)) {
    library::FENAUFFENPOSITIONIEREN(window, p->x, p->y, p->width, p->height);
    return;
  }
  // The default is the size of the whole window, frame included.
  if (frame.default_size) library::set_outer_size(window, *frame.default_size);
  if (!form_origin) return;
  // The form counts its place from the upper-left corner of the screen, to the window's frame: the
  // place is taken again once the window system has framed the window, whose frame can make it
  // higher than it was asked to be.
  const auto place = [&window, at = *form_origin] {
    library::FENAUFFENPOSITIONIEREN(window, at.x(), at.y(), std::nullopt, std::nullopt, true);
  };
  place();
  // The callback may run after this function has returned, so it holds its own copy of the origin.
  library::when_framed(window, place);
}

void save_placement(const QWidget& window, const std::string& ini, const WindowFrame& frame) {
  // A minimised window writes nothing, so the record of its last normal placement stays in the INI
  // file.
  if (window.isMinimized()) return;
  library::WRITEINISTRING(frame.section, kAnsicht, placement_text(library::window_placement(window)), ini);
}

// ---- the common frame ----

void WorkingWindow::frame_init() {
  // Calls widget(), which the derived class supplies, so this must run from a derived constructor
  // and not from that of WorkingWindow.
  join_registry(host_.child_host(), frame_.kind, library::Symbol{frame_.menu_item});
  QWidget& w = widget();
  // Qt deletes the window after an accepted close, so it must have been created with new.
  w.setAttribute(Qt::WA_DeleteOnClose);
  w.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  w.setWindowIcon(ICOAPP_UI());
}

void WorkingWindow::PROFILLADEN() { load_placement(widget(), host_.user_ini(), frame_, default_origin()); }

void WorkingWindow::PROFILSICHERN() { save_placement(widget(), host_.user_ini(), frame_); }

void WorkingWindow::HILHANDBUCHSENSITIV() { host_.show_help(frame_.help_topic); }

void WorkingWindow::FENAKTIVESSCHLIESSEN() {
  // The widget is the timer's context object: if it is deleted before the timer fires, Qt drops
  // the call and the captured pointer is not used.
  QTimer::singleShot(0, &widget(), [w = &widget()] { w->close(); });
}

void WorkingWindow::frame_destroy() {
  if (destroyed_) return;
  // Set before the steps run, so a step that leads back here finds the work already taken.
  destroyed_ = true;
  // The placement is saved first, while the window is still registered and holds all it needs;
  // release comes last because it gives up the window's own resources.
  PROFILSICHERN();
  leave_registry();
  release();
}

// Ends the window without asking QUERYCLOSE. The later destructor calls frame_destroy again, which
// returns at the flag.
void WorkingWindow::DESTROY() {
  if (destroyed_) return;
  frame_destroy();
  widget().hide();
  delete_later();
}

void WorkingWindow::delete_later() { widget().deleteLater(); }

void WorkingWindow::frame_close(QCloseEvent& event) {
  // A window that has already ended is not asked again. A refusal leaves it open, with nothing
  // saved and its registry entry kept.
  if (!destroyed_ && !QUERYCLOSE()) {
    event.ignore();
    return;
  }
  frame_destroy();
  event.accept();
}

void WorkingWindow::frame_change(const QEvent& event) {
  // Qt sends this event when a window gains and when it loses activation; the second test lets
  // only the gain through.
  if (event.type() == QEvent::ActivationChange && widget().isActiveWindow()) activated();
}

// ---- form windows ----

namespace form_frame {

void colour_fields(const std::vector<QWidget*>& fields) {
  if (fields.empty()) return;
  const QBrush& brush = PROFIL.aFarbPinsel[1];
  // The first field stands for the whole list, so the fields must be coloured together: one that
  // differs while the first matches is left as it is.
  if (base_brush(*fields.front()) == brush) return;
  for (QWidget* w : fields) set_base_brush(*w, brush);
}

void fit_to_screen(library::GDATAWINDOW& window) {
  const QSize minimum = library::scrolled_form_size(window.form_size(), library::room_on_area(window));
  // Only a changed room (a new window, the frame now known) refits the window: a size the user
  // gives it stays.
  if (minimum == window.minimumSize()) return;
  // Set before the window is fitted: the resize this causes comes back here through the form's
  // event handler and ends at the comparison above, unless the room has changed again.
  window.setMinimumSize(minimum);
  library::fit_into_area(window);
}

void paint_background(library::GDATAWINDOW& window) {
  if (window.isMinimized() || !window.isVisible()) return;
  // Both colours are set before the painting call, which itself receives only the gradient and its
  // direction.
  window._OGRAPHICS->SETBACKGROUNDCOLOR(colour(PROFIL.aFarben[3]));
  window._OGRAPHICS->SETGRADIENTCOLOR(colour(PROFIL.aFarben[4]));
  window._OGRAPHICS->PAINTSPOTCANVAS(PROFIL.nGradient, PROFIL.nGradDir);
}

void apply_tooltips(library::GDATAWINDOW& window) {
  // Only direct children of the form surface are reached, not controls nested deeper. An empty
  // string removes a tool tip set earlier.
  for (QWidget* w : window.form_surface().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setToolTip(PROFIL.lTooltip ? w->statusTip() : QString());
}

int& described_control(const std::type_info& window_class) {
  static std::map<std::type_index, int> by_class;
  // The first request for a class inserts 0. A std::map does not move its elements, so the
  // returned reference stays valid when other classes are added.
  return by_class[std::type_index(window_class)];
}

}  // namespace form_frame

// ---- text windows ----

TextWorkingWindow::TextWorkingWindow(FrameHost& frame_host, WindowFrame frame, std::string_view caption,
                                     TextFieldStyle style)
    : WorkingWindow(frame_host, std::move(frame)) {
  frame_init();
  setWindowTitle(platform::to_qstring(caption));
  // Called from a constructor, this virtual call does not reach an override in a class derived
  // from this one; such a class has to load its own options.
  PROFILLADEN();
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(10);
  font.setBold(true);
  // Where Courier New is not installed, the hint makes Qt look for another typewriter-like font,
  // which keeps columns aligned.
  font.setStyleHint(QFont::TypeWriter);
  _OTEXTFELD = new QPlainTextEdit(this);
  _OTEXTFELD->setGeometry(0, 0, 1, 1);
  _OTEXTFELD->setFont(font);
  _OTEXTFELD->setReadOnly(style.read_only);
  _OTEXTFELD->setLineWrapMode(QPlainTextEdit::NoWrap);
  _OTEXTFELD->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  _OTEXTFELD->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  _OTEXTFELD->show();
  fit_text_field();
}

void TextWorkingWindow::FARBENNEU() {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setBrush(QPalette::Window, PROFIL.aFarbPinsel[3]);
  setPalette(p);
  if (isVisible()) update();
  // The brush is set only when it differs, which spares the edit a needless palette change.
  if (base_brush(*_OTEXTFELD) != PROFIL.aFarbPinsel[1]) set_base_brush(*_OTEXTFELD, PROFIL.aFarbPinsel[1]);
}

std::string TextWorkingWindow::TextValue() const {
  QString text = _OTEXTFELD->toPlainText();
  // The edit returns LF between lines, so "A", LF, "B" leaves as "A", CR, LF, "B". A lone LF given
  // to SetTextValue therefore comes back as CR LF.
  text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return platform::from_qstring(text);
}

void TextWorkingWindow::SetTextValue(std::string_view text) {
  // The edit keeps lines apart with LF alone.
  QString q = platform::to_qstring(text);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  _OTEXTFELD->setPlainText(q);
}

void TextWorkingWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  frame_change(*e);
}

void TextWorkingWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A hidden window is skipped, as showEvent fits the edit when the window appears.
  if (isVisible()) fit_text_field();
}

void TextWorkingWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  fit_text_field();
}

// No layout manages the edit, so this has to run after each change of the window's size.
void TextWorkingWindow::fit_text_field() {
  _OTEXTFELD->resize(rect().size());
  _OTEXTFELD->move(rect().topLeft());
}

}  // namespace bx::shell
