// The frame of the working windows: registration and menu tick, placement stored and restored,
// closing (also deferred and refused), one window per kind, colours, tool tips, the status-bar
// description of the control under the mouse, context help and the text window's edit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "library/menu/menuextra.h"
#include "library/windows/form_builder.h"
#include "shell/frame/working_window.h"
#include "shell/globals.h"
#include "shell/main/profile.h"
#include "shell_fixture.h"
#include "support/fake_screen.h"

namespace bx::test {
namespace {

using shell::PROFIL;

class FakeFrameHost final : public shell::FrameHost {
 public:
  // The fixture's main window is the registry these windows join.
  shell::ChildHost& child_host() override { return *shell::oShell; }
  std::string user_ini() const override { return shell::user_ini(); }
  void status_text(std::string_view text) override { status.emplace_back(text); }
  void show_help(std::string_view topic) override { help.emplace_back(topic); }

  std::vector<std::string> status;
  std::vector<std::string> help;
};

// A form of three read-only fields, the first two with descriptions.
class TestForm : public library::GDATAWINDOW {
 public:
  TestForm() {
    library::FormSpec spec{QSize(200, 80), QFont(QStringLiteral("MS Shell Dlg"), 8), {}};
    spec.controls = {{100, "FELD1", library::ControlKind::ReadOnlyEdit, "", QRect(5, 5, 60, 12)},
                     {101, "FELD2", library::ControlKind::ReadOnlyEdit, "", QRect(5, 25, 60, 12)},
                     {102, "FELD3", library::ControlKind::ReadOnlyEdit, "", QRect(5, 45, 60, 12)}};
    controls = library::build_form(form_surface(), spec);
    resize(form_surface().size());
    controls.by_name("FELD1")->setStatusTip(QStringLiteral("Erstes Feld"));
    controls.by_name("FELD2")->setStatusTip(QStringLiteral("Zweites Feld"));
    POSTINIT();
  }
  library::FormControls controls;
};

shell::WindowFrame form_frame() { return {"WEITERETK25", "MENUE1_4_1", "WeitereTK25", "a_weiteretk25", std::nullopt}; }
shell::WindowFrame text_frame() { return {"ECKKOORD", "MENUE1_4_8", "EckKoord", "a_eckkoord", QSize(400, 600)}; }

class FormWindow : public shell::FormWorkingWindow<TestForm> {
 public:
  explicit FormWindow(shell::FrameHost& host) : FormWorkingWindow(host, form_frame()) {
    PROFILLADEN();
    _AFARBFELDER = {field("FELD1"), field("FELD2")};
    FARBENNEU();
    TOOLTIPNEU();
  }
  QWidget* field(const char* name) const { return controls.by_name(name); }
  void PAINT() override {
    ++paints;
    FormWorkingWindow::PAINT();
  }
  bool QUERYCLOSE() override { return allow_close; }

  int paints = 0;
  bool allow_close = true;
};

// A form with a field at its top and a button at its lower right corner.
library::FormSpec button_form() {
  library::FormSpec spec{QSize(200, 120), QFont(QStringLiteral("MS Shell Dlg"), 8), {}};
  spec.controls = {{100, "FELD1", library::ControlKind::ReadOnlyEdit, "", QRect(5, 5, 60, 12)},
                   {101, "SCHALTBEENDEN", library::ControlKind::PushButton, "Beenden", QRect(140, 100, 50, 14)}};
  return spec;
}

class ButtonForm : public library::GDATAWINDOW {
 public:
  ButtonForm() {
    controls = library::build_form(form_surface(), button_form());
    resize(form_surface().size());
    POSTINIT();
  }
  library::FormControls controls;
};

class ButtonWindow : public shell::FormWorkingWindow<ButtonForm> {
 public:
  explicit ButtonWindow(shell::FrameHost& host) : FormWorkingWindow(host, form_frame()) { PROFILLADEN(); }
  QWidget& button() const { return *controls.by_name("SCHALTBEENDEN"); }
  QWidget& field() const { return *controls.by_name("FELD1"); }
  // The part of the window that shows the form: the window less its visible scroll bars.
  QRect view() const {
    const QScrollBar& down = scroll_bar(Qt::Vertical);
    const QScrollBar& across = scroll_bar(Qt::Horizontal);
    return {0, 0, width() - (down.isVisible() ? down.width() : 0), height() - (across.isVisible() ? across.height() : 0)};
  }
  bool shows_whole(const QWidget& control) const {
    return view().contains(QRect(control.mapTo(this, QPoint(0, 0)), control.size()));
  }
};

class TextWindow : public shell::TextWorkingWindow {
 public:
  explicit TextWindow(shell::FrameHost& host)
      : TextWorkingWindow(host, text_frame(), "Eckkoordinaten der Blattwerke", {.read_only = false}) {
    FARBENNEU();
  }
};

class WorkingWindowTest : public ShellTest {
 protected:
  WorkingWindowTest() {
    make_shell();
    shell::set_standard_colours();
    PROFIL.aFarben = PROFIL.aFarbenStandard;
    for (std::size_t i = 0; i < 5; ++i) PROFIL.aFarbPinsel[i] = QBrush(PROFIL.aFarben[i]);
    PROFIL.lTooltip = true;
  }
  ~WorkingWindowTest() override {
    for (auto& w : forms_) delete w.data();
    for (auto& w : texts_) delete w.data();
  }
  FormWindow* open_form() {
    auto* w = new FormWindow(host);
    forms_.emplace_back(w);
    w->show();
    return w;
  }
  TextWindow* open_text() {
    auto* w = new TextWindow(host);
    texts_.emplace_back(w);
    w->show();
    return w;
  }
  std::string ansicht(const std::string& section) const {
    return library::GETINISTRING(section, "Ansicht", shell::user_ini());
  }
  static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }

  FakeFrameHost host;
  std::vector<QPointer<FormWindow>> forms_;
  std::vector<QPointer<TextWindow>> texts_;
};

TEST_F(WorkingWindowTest, RegistersTicksAndLeavesOnClose) {
  FormWindow* w = open_form();
  EXPECT_EQ(shell_->WINGET("WEITERETK25"), w);
  EXPECT_TRUE(shell_->menu()->ISCHECKED({"MENUE1_4_1"}));
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(w->windowIcon().isNull());

  w->move(130, 90);
  ASSERT_TRUE(w->close());
  EXPECT_EQ(shell_->WINGET("WEITERETK25"), nullptr);
  EXPECT_FALSE(shell_->menu()->ISCHECKED({"MENUE1_4_1"}));
  EXPECT_EQ(ansicht("WeitereTK25"), shell::placement_text(library::window_placement(*w)));
  flush_deletes();
  EXPECT_TRUE(forms_.back().isNull()) << "a closed working window is deleted";
}

TEST_F(WorkingWindowTest, StoredPlacementIsRestoredAndKeptOnTheScreen) {
  const int sw = screen().width();
  const int sh = screen().height();
  struct Case {
    std::string record;
    library::Placement expected;
  };
  const std::vector<Case> cases = {
      {"00120000800048600300", {120, 80, 486, 300}},
      {"00120000800005000300", {120, 80, 100, 300}},                     // width at least 100
      {"09999000800048600300", {sw - 486, 80, 486, 300}},               // right edge meets the screen's
      {"abcde000800048600300", {0, 80, 486, 300}},                       // a group without a number reads 0
      {"-0010000800048600300", {0, 80, 486, 300}},                       // a negative origin ends at 0
      {"0012000080", {120, 80, 100, 100}},                               // missing groups read 0
      {"00000000000999909999", {0, 0, sw, sh}},                          // at most the screen
      {"99999000800048600300", {0, 80, 486, 300}},                       // 16-bit numbers: 99999 wraps below 0
  };
  for (const Case& c : cases) {
    library::WRITEINISTRING("EckKoord", "Ansicht", c.record, shell::user_ini());
    TextWindow* w = open_text();
    EXPECT_EQ(library::window_placement(*w), c.expected) << c.record;
    delete w;
  }
}

TEST_F(WorkingWindowTest, WithoutPlacementTextWindowsTakeTheirDefaultSize) {
  TextWindow* w = open_text();
  EXPECT_EQ(w->frameGeometry().size(), QSize(400, 600));
  FormWindow* f = open_form();
  EXPECT_EQ(f->size(), f->form_surface().size()) << "form windows keep the form's size";
}

TEST_F(WorkingWindowTest, AFormWindowIsNoSmallerThanItsForm) {
  library::WRITEINISTRING("WeitereTK25", "Ansicht", "00120000800010000100", shell::user_ini());
  FormWindow* f = open_form();
  const QSize form = f->form_surface().size();
  EXPECT_EQ(f->size(), form) << "a stored size below the form's";
  f->resize(form.width() / 2, form.height() / 2);
  EXPECT_EQ(f->size(), form) << "a size made by hand";
  delete f;
  // Grown to its form, a window stored at the lower edge of the screen stays on it.
  library::WRITEINISTRING("WeitereTK25", "Ansicht", "00120000000010000100", shell::user_ini());
  f = open_form();
  EXPECT_EQ(library::window_placement(*f).y, 0);
}

// A screen with no room for the whole form: the window fits the screen and scrolls its form, with
// a scroll bar only where the form does not fit; scrolling, or the keyboard focus, brings the
// lowest button into view and the canvas shows behind the scrolled controls. With room, nothing
// scrolls.
TEST_F(WorkingWindowTest, AFormLargerThanTheScreenScrollsInAWindowThatFitsTheScreen) {
  const QSize form = library::form_size(button_form());
  struct Case {
    const char* name;
    QSize screen;
    bool across;
    bool down;
  };
  const Case cases[] = {
      {"too low", form + QSize(200, -60), false, true},
      {"too narrow and too low", form - QSize(80, 60), true, true},
      {"room enough", QSize(1920, 1080), false, false},
  };
  PROFIL.nGradient = 0;
  PROFIL.aFarben[3] = QColor(40, 160, 90);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    library::WRITEINISTRING("WeitereTK25", "Ansicht", "", shell::user_ini());
    FakeScreen screen;
    screen.primary = screen.whole = c.screen;
    auto* w = new ButtonWindow(host);
    w->show();
    QCoreApplication::processEvents();
    // The control that had the focus was scrolled into view: start from the top.
    w->scroll_bar(Qt::Horizontal).setValue(0);
    w->scroll_bar(Qt::Vertical).setValue(0);
    const library::Placement p = library::window_placement(*w);
    EXPECT_TRUE(QRect(QPoint(0, 0), c.screen).contains(QRect(p.x, p.y, p.width, p.height)))
        << p.x << " " << p.y << " " << p.width << " " << p.height;
    QScrollBar& across = w->scroll_bar(Qt::Horizontal);
    QScrollBar& down = w->scroll_bar(Qt::Vertical);
    EXPECT_EQ(across.isVisible(), c.across);
    EXPECT_EQ(down.isVisible(), c.down);
    EXPECT_EQ(w->form_surface().size(), c.across || c.down ? form : w->size()) << "the form is never cut";
    if (!c.across && !c.down) {
      EXPECT_EQ(w->size(), form);
      EXPECT_EQ(w->minimumSize(), form) << "with room the window is no smaller than its form";
      EXPECT_TRUE(w->shows_whole(w->button()));
      delete w;
      continue;
    }
    EXPECT_FALSE(w->shows_whole(w->button()));
    const QPoint field_centre = w->field().mapTo(w, w->field().rect().center());
    EXPECT_NE(w->grab().toImage().pixelColor(field_centre), QColor(40, 160, 90));

    across.setValue(across.maximum());
    down.setValue(down.maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->shows_whole(w->button())) << "scrolled to the end";
    EXPECT_EQ(w->grab().toImage().pixelColor(field_centre), QColor(40, 160, 90))
        << "the canvas shows where the field was";

    across.setValue(0);
    down.setValue(0);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->field().setFocus();
    w->button().setFocus();
    EXPECT_TRUE(w->shows_whole(w->button())) << "reached with the keyboard";
    delete w;
  }
}

TEST_F(WorkingWindowTest, ClosingAMinimisedWindowKeepsTheStoredPlacement) {
  library::WRITEINISTRING("EckKoord", "Ansicht", "00120000800048600300", shell::user_ini());
  TextWindow* w = open_text();
  w->move(300, 200);
  w->showMinimized();
  ASSERT_TRUE(w->isMinimized());
  w->close();
  EXPECT_EQ(ansicht("EckKoord"), "00120000800048600300");
  EXPECT_EQ(shell_->WINGET("ECKKOORD"), nullptr);
}

// A window ends with its own steps, once, however it ends: DESTROY called from the window's own
// button (the window goes once the click has been handled), a close or a delete. The placement
// is stored, the menu item unticked, the registry left and the canvas released.
TEST_F(WorkingWindowTest, TheWindowsEndRunsItsStepsOnceHoweverItEnds) {
  struct Case {
    const char* what;
    void (*end)(ButtonWindow&);
    bool deleted_at_once;
  };
  const Case cases[] = {
      {"DESTROY from its own button", [](ButtonWindow& w) { QTest::mouseClick(&w.button(), Qt::LeftButton); }, false},
      {"closed", [](ButtonWindow& w) { w.close(); }, false},
      {"deleted", [](ButtonWindow& w) { delete &w; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* w = new ButtonWindow(host);
    QPointer<ButtonWindow> alive(w);
    QObject::connect(static_cast<QPushButton*>(&w->button()), &QPushButton::clicked, w, [w] { w->DESTROY(); });
    w->show();
    w->move(140, 90);
    QCoreApplication::processEvents();
    const std::string placement = shell::placement_text(library::window_placement(*w));
    ASSERT_TRUE(shell_->menu()->ISCHECKED({"MENUE1_4_1"}));

    c.end(*w);
    EXPECT_EQ(shell_->WINGET("WEITERETK25"), nullptr);
    EXPECT_FALSE(shell_->menu()->ISCHECKED({"MENUE1_4_1"}));
    EXPECT_EQ(ansicht("WeitereTK25"), placement);
    if (!c.deleted_at_once) {
      ASSERT_FALSE(alive.isNull()) << "the window goes once the event has been handled";
      EXPECT_FALSE(w->isVisible());
      EXPECT_EQ(w->_OGRAPHICS, nullptr);
      // Nothing runs twice: a second DESTROY and the delete leave the stored placement alone.
      library::WRITEINISTRING("WeitereTK25", "Ansicht", "00001000010010000100", shell::user_ini());
      w->DESTROY();
    }
    flush_deletes();
    EXPECT_TRUE(alive.isNull());
    if (!c.deleted_at_once) {
      EXPECT_EQ(ansicht("WeitereTK25"), "00001000010010000100");
    }
  }
}

TEST_F(WorkingWindowTest, OneWindowPerKindRestoredAndRaisedBySecondOpen) {
  int made = 0;
  shell_->install_window("WEITERETK25", [&] {
    ++made;
    return std::unique_ptr<shell::ChildWindow>(open_form());
  });
  shell_->OEFWEITERETK25();
  ASSERT_EQ(made, 1);
  auto* w = dynamic_cast<FormWindow*>(shell_->WINGET("WEITERETK25"));
  ASSERT_NE(w, nullptr);
  w->showMinimized();
  shell_->OEFWEITERETK25();
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(w->isMinimized());
  EXPECT_EQ(shell_->registry().entries().size(), 1u);
}

TEST_F(WorkingWindowTest, ClosingFromAHandlerWaitsUntilTheHandlerReturned) {
  FormWindow* w = open_form();
  w->FENAKTIVESSCHLIESSEN();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(shell_->WINGET("WEITERETK25"), w);
  QCoreApplication::processEvents();
  flush_deletes();
  EXPECT_TRUE(forms_.back().isNull());
  EXPECT_EQ(shell_->WINGET("WEITERETK25"), nullptr);
}

TEST_F(WorkingWindowTest, RefusedCloseKeepsTheWindowRegistered) {
  FormWindow* w = open_form();
  w->allow_close = false;
  EXPECT_FALSE(shell_->FENALLESCHLIESSEN().registry().empty());
  EXPECT_EQ(shell_->WINGET("WEITERETK25"), w);
  EXPECT_TRUE(shell_->menu()->ISCHECKED({"MENUE1_4_1"}));
  w->allow_close = true;
  EXPECT_TRUE(shell_->FENALLESCHLIESSEN().registry().empty());
  EXPECT_EQ(shell_->WINGET("WEITERETK25"), nullptr);
}

TEST_F(WorkingWindowTest, ColourChangeAssignsOnlyNewBrushesButAlwaysRepaints) {
  FormWindow* w = open_form();
  EXPECT_EQ(w->field("FELD1")->palette().brush(QPalette::Base), PROFIL.aFarbPinsel[1]);
  EXPECT_EQ(w->field("FELD2")->palette().brush(QPalette::Base), PROFIL.aFarbPinsel[1]);
  const QBrush form_brush = w->field("FELD3")->palette().brush(QPalette::Base);
  EXPECT_NE(form_brush, PROFIL.aFarbPinsel[1]) << "a field outside the list keeps the form's colour";

  // Same brushes: nothing is assigned (the marked second field keeps its colour), yet a repaint.
  QPalette p = w->field("FELD2")->palette();
  p.setBrush(QPalette::Base, QBrush(Qt::yellow));
  w->field("FELD2")->setPalette(p);
  const int paints = w->paints;
  w->FARBENNEU();
  EXPECT_EQ(w->field("FELD2")->palette().brush(QPalette::Base), QBrush(Qt::yellow));
  EXPECT_GT(w->paints, paints);

  PROFIL.aFarbPinsel[1] = QBrush(QColor(10, 20, 30));
  w->FARBENNEU();
  EXPECT_EQ(w->field("FELD1")->palette().brush(QPalette::Base), PROFIL.aFarbPinsel[1]);
  EXPECT_EQ(w->field("FELD2")->palette().brush(QPalette::Base), PROFIL.aFarbPinsel[1]);
}

TEST_F(WorkingWindowTest, FormBackgroundIsTheProgramGradient) {
  PROFIL.nGradient = 0;
  PROFIL.aFarben[3] = QColor(40, 160, 90);
  FormWindow* w = open_form();
  w->PAINTNEW();
  EXPECT_EQ(w->screen_image().pixelColor(w->width() - 3, w->height() - 3), QColor(40, 160, 90));
}

void enter(QWidget* control) {
  QEvent e(QEvent::Enter);
  QCoreApplication::sendEvent(control, &e);
}

TEST_F(WorkingWindowTest, MouseOverControlsWritesEachDescriptionOncePerChange) {
  FormWindow* w = open_form();
  enter(w->field("FELD3"));  // no description: the status bar stays as it is
  enter(w->field("FELD1"));
  enter(w->field("FELD1"));
  enter(w->field("FELD2"));
  enter(w->field("FELD1"));
  enter(w->field("FELD3"));
  enter(w->field("FELD1"));  // after another control, though one without a description
  EXPECT_EQ(host.status, (std::vector<std::string>{"Erstes Feld", "Zweites Feld", "Erstes Feld", "Erstes Feld"}));
}

// The control described last is one value for each class of window, kept when a window closes:
// a second window of the class, or the window opened anew, writes nothing for that control; a
// window of another class has its own value.
TEST_F(WorkingWindowTest, TheControlDescribedLastIsRememberedForTheWindowsClass) {
  FormWindow* a = open_form();
  enter(a->field("FELD3"));  // no description: remembered, nothing written
  enter(a->field("FELD2"));
  enter(a->field("FELD1"));
  FormWindow* b = open_form();
  enter(b->field("FELD1"));
  ASSERT_TRUE(a->close());
  ASSERT_TRUE(b->close());
  flush_deletes();
  FormWindow* reopened = open_form();
  enter(reopened->field("FELD1"));
  auto* other = new ButtonWindow(host);
  other->field().setStatusTip(QStringLiteral("Feld eines anderen Fensters"));
  enter(&other->button());
  enter(&other->field());  // the same identifier as FELD1, in a window of another class
  delete other;
  EXPECT_EQ(host.status, (std::vector<std::string>{"Zweites Feld", "Erstes Feld", "Feld eines anderen Fensters"}));
}

TEST_F(WorkingWindowTest, ToolTipSwitchReachesEveryControl) {
  FormWindow* w = open_form();
  EXPECT_EQ(w->field("FELD1")->toolTip(), QStringLiteral("Erstes Feld"));
  PROFIL.lTooltip = false;
  w->TOOLTIPNEU();
  EXPECT_TRUE(w->field("FELD1")->toolTip().isEmpty());
  EXPECT_TRUE(w->field("FELD2")->toolTip().isEmpty());
}

TEST_F(WorkingWindowTest, ContextHelpShowsTheWindowsTopic) {
  open_form()->HILHANDBUCHSENSITIV();
  open_text()->HILHANDBUCHSENSITIV();
  EXPECT_EQ(host.help, (std::vector<std::string>{"a_weiteretk25", "a_eckkoord"}));
}

TEST_F(WorkingWindowTest, ActivationMakesTheWindowTheActiveChild) {
  FormWindow* w = open_form();
  QApplication::setActiveWindow(w);
  QCoreApplication::processEvents();
  EXPECT_EQ(shell::oAktivesSubfenster, w);
}

TEST_F(WorkingWindowTest, TextFieldCoversTheClientAreaAndKeepsCrLfLines) {
  TextWindow* w = open_text();
  EXPECT_EQ(w->text_field().geometry(), w->rect());
  w->resize(333, 222);
  EXPECT_EQ(w->text_field().geometry(), w->rect());
  w->hide();
  w->resize(250, 180);
  w->show();
  EXPECT_EQ(w->text_field().geometry(), w->rect()) << "a hidden window's edit is laid out on its next show";

  w->SetTextValue("eins\r\nzwei\r\n\r\nvier");
  EXPECT_EQ(w->TextValue(), "eins\r\nzwei\r\n\r\nvier");
  EXPECT_EQ(w->text_field().font().family(), QStringLiteral("Courier New"));
  EXPECT_TRUE(w->text_field().font().bold());
  EXPECT_EQ(w->text_field().palette().brush(QPalette::Base), PROFIL.aFarbPinsel[1]);
}

}  // namespace
}  // namespace bx::test
