// The window openers (one window per kind, restored and raised when opened again, menu items
// enabled only for installed windows, every kind reopened in order after a restart), the place
// filter and the commands of the window menu.

#include <QCoreApplication>

#include "library/menu/menuextra.h"
#include "shell/registry/window_kinds.h"
#include "shell_fixture.h"
#include "support/fake_screen.h"

namespace bx::test {
namespace {

// Runs the window openers, the place filter and the window-menu commands against a main window
// that the fixture's constructor creates before each test body. A kind can be opened by command
// only once a factory is installed for it, so tests of the openers call install_all() or
// install_window() first, while others place windows directly with open(). Results are read back
// from the shell's registry and menu marks, from the creation counts in made, and from the call
// counters that each TestWindow keeps.
class OpenersTest : public ShellTest {
 protected:
  OpenersTest() { make_shell(); }

  // Installs a test window for each kind; made counts the windows created.
  void install_all() {
    // The kind and menu item are copied into the factory as strings, because it runs later, when
    // the window is opened. It also captures this, so it may only run while the fixture lives.
    for (const shell::WindowKindInfo& info : shell::kWindowKindTable)
      shell_->install_window(info.kind, [this, kind = std::string(info.kind), item = std::string(info.menu_item)] {
        ++made[kind];
        return std::unique_ptr<shell::ChildWindow>(open(kind, library::Symbol{item}));
      });
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> k;
    for (const auto& e : shell_->registry().entries()) k.push_back(e.kind);
    return k;
  }
  // Gives null both when no window of that kind is open and when the open one is not a TestWindow.
  TestWindow* window(std::string_view kind) const { return dynamic_cast<TestWindow*>(shell_->WINGET(kind)); }

  std::map<std::string, int> made;
};

TEST_F(OpenersTest, OnlyInstalledWindowsEnableTheirOpenersAndEachOpensOnce) {
  for (const shell::WindowKindInfo& info : shell::kWindowKindTable)
    EXPECT_TRUE(shell_->menu()->ISDISABLED({std::string(info.menu_item)})) << info.kind;
  // A kind outside the table is refused with false.
  EXPECT_FALSE(shell_->install_window("NOSUCHKIND", [] { return std::unique_ptr<shell::ChildWindow>(); }));
  install_all();
  for (const shell::WindowKindInfo& info : shell::kWindowKindTable)
    EXPECT_FALSE(shell_->menu()->ISDISABLED({std::string(info.menu_item)})) << info.kind;

  // The two openers named apart from their kinds.
  EXPECT_TRUE(shell_->run_command("OEFFORMAT"));
  EXPECT_TRUE(shell_->run_command("OEFBOX"));
  // OEFFORMAT opened DATEIPARAGEO and OEFBOX opened DATEIPARAECK; the registry lists them in the
  // order of opening.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"DATEIPARAGEO", "DATEIPARAECK"}));
  EXPECT_TRUE(shell_->menu()->ISCHECKED({"MENUE1_5_1"}));

  shell_->OEFBLATTSCHNITT();
  TestWindow* sheet = window("BLATTSCHNITT");
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  sheet->showMinimized();
  ASSERT_TRUE(sheet->isMinimized());
  shell_->OEFBLATTSCHNITT();
  // Still one creation after two calls: the second call found the minimised window and restored
  // it.
  EXPECT_EQ(made["BLATTSCHNITT"], 1);
  EXPECT_FALSE(sheet->isMinimized()) << "restored";

  // The batch windows' call: the editor is restored behind them, or created and shown.
  shell_->OEFSTEUER(false);
  TestWindow* editor = window("STEUER");
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  editor->showMinimized();
  shell_->OEFSTEUER(false);
  EXPECT_FALSE(window("STEUER")->isMinimized());
  EXPECT_EQ(made["STEUER"], 1);
}

TEST_F(OpenersTest, WindowsStillOpenGoWithTheMainWindowBeforeWhatTheirFactoriesHold) {
  // A factory that owns the host its windows use (as the subsystems' installers do).
  auto host = std::make_shared<int>(0);
  // A weak pointer watches the host without keeping it alive, which would falsify the checks at
  // the end.
  std::weak_ptr<int> host_seen_by_window;
  bool host_alive_when_window_died = false;
  // The factory captures host by value and so shares its ownership.
  shell_->install_window("STEUER", [this, host, &host_seen_by_window, &host_alive_when_window_died] {
    TestWindow* w = open("STEUER");
    host_seen_by_window = host;
    // QObject emits destroyed during its destruction, so the flag records whether the host still
    // existed at that moment.
    QObject::connect(w, &QObject::destroyed, [&] { host_alive_when_window_died = !host_seen_by_window.expired(); });
    return std::unique_ptr<shell::ChildWindow>(w);
  });
  // From here the installed factory is what keeps the host alive.
  host.reset();
  shell_->open_window("STEUER");
  QPointer<TestWindow> steuer = window("STEUER");
  ASSERT_FALSE(steuer.isNull());

  // Destroying the shell has to delete the open windows first and release the factories
  // afterwards; in the reverse order the flag would stay false.
  shell_.reset();
  EXPECT_TRUE(steuer.isNull()) << "an open window outlived the main window";
  EXPECT_TRUE(host_alive_when_window_died);
  EXPECT_TRUE(host_seen_by_window.expired());
}

TEST_F(OpenersTest, FensOffenReopensEveryKindInItsOrderAfterARestart) {
  install_all();
  // Opened in an order of their own, not the table's.
  std::vector<std::string> order;
  for (auto it = shell::kWindowKindTable.rbegin(); it != shell::kWindowKindTable.rend(); ++it)
    order.emplace_back(it->kind);
  // Rotating the reversed table by 7 puts its eighth entry first, so the order matches neither the
  // table nor its plain reverse. The table needs at least 7 kinds for this.
  std::rotate(order.begin(), order.begin() + 7, order.end());
  for (const std::string& kind : order) shell_->open_window(kind);
  ASSERT_EQ(kinds(), order);
  // Saved while the windows are open, since the registry is empty after the next call.
  ASSERT_TRUE(shell_->PROFILSICHERN());
  ASSERT_TRUE(shell_->FENALLESCHLIESSEN().registry().empty());
  flush_deletes();
  shell_.reset();

  make_shell();
  // Cleared so that the counts below cover only windows created after the restart.
  made.clear();
  // The factories went with the old shell, so the new one needs them installed again before it can
  // reopen anything.
  install_all();
  shell_->FENSTEROEFFNEN();
  EXPECT_EQ(kinds(), order);
  for (const std::string& kind : order) EXPECT_EQ(made[kind], 1) << kind;
}

TEST_F(OpenersTest, PlaceFilterAppliesOnChangeAndCountsOtherValuesAsPlaceParts) {
  TestWindow mask("MASKE", nullptr);
  // The global points at a local object, so it is reset to null before the test ends.
  shell::oKoordMaske = &mask;
  TestWindow* places = open("ORTSCHAFTEN");
  TestWindow* other = open("BLATTSCHNITT");
  auto marks = [this] {
    return std::pair{shell_->menu()->ISCHECKED({"MENUE1_1_11"}), shell_->menu()->ISCHECKED({"MENUE1_1_12"})};
  };
  struct Step {
    int type;
    int filter_after;
    bool applied;
  };
  // From 0 at start: 2 applies, 2 again does nothing, 3 applies 2 again, 1 switches, 3 switches back.
  for (const Step& step : {Step{2, 2, true}, Step{2, 2, false}, Step{3, 2, true}, Step{1, 1, true}, Step{3, 2, true}}) {
    // The counters run on through all steps, so each step compares against its own starting value.
    const int repaints = places->calls["FILTERNEU"];
    const int buttons = mask.calls["SETFILTERBUTTONS"];
    shell_->ORTSFILTER(step.type);
    EXPECT_EQ(shell::nOrtsFilter, step.filter_after) << step.type;
    EXPECT_EQ(places->calls["FILTERNEU"] - repaints, step.applied ? 1 : 0) << step.type;
    EXPECT_EQ(mask.calls["SETFILTERBUTTONS"] - buttons, step.applied ? 1 : 0) << step.type;
    EXPECT_EQ(marks(), (std::pair{step.filter_after == 1, step.filter_after == 2})) << step.type;
  }
  // Only the ORTSCHAFTEN window is asked to refilter; other open kinds are left alone.
  EXPECT_EQ(other->calls["FILTERNEU"], 0);
  // Through the menu commands.
  EXPECT_TRUE(shell_->run_command("PROFILTERHAUPTORT"));
  EXPECT_EQ(shell::nOrtsFilter, 1);
  EXPECT_TRUE(shell_->run_command("PROFILTERORTSTEIL"));
  EXPECT_EQ(shell::nOrtsFilter, 2);
  shell::oKoordMaske = nullptr;
}

TEST_F(OpenersTest, ActiveWindowClosesAfterTheCommandReturned) {
  TestWindow* a = open("BLATTSCHNITT");
  a->show();
  shell::oAktivesSubfenster = a;
  EXPECT_TRUE(shell_->run_command("FENAKTIVESSCHLIESSEN"));
  EXPECT_NE(shell_->WINGET("BLATTSCHNITT"), nullptr) << "not while the command runs";
  // The close was only posted by the command, so the events must be delivered, and pending
  // deletions flushed, before the window is gone from the registry.
  QCoreApplication::sendPostedEvents();
  flush_deletes();
  EXPECT_EQ(shell_->WINGET("BLATTSCHNITT"), nullptr);
  shell::oAktivesSubfenster = nullptr;
  EXPECT_TRUE(shell_->run_command("FENAKTIVESSCHLIESSEN"));  // none recorded: nothing happens
}

TEST_F(OpenersTest, AutomaticSquaringTogglesTheMenuAndSquaresTheOpenWindows) {
  TestWindow* graphic = open("BLATTSCHNITT");
  graphic->squarable = true;
  graphic->show();
  TestWindow* minimised = open("VIERBLATT");
  minimised->showMinimized();
  shell::PROFIL.lQuadrat = false;
  shell_->FENAUTOQUADRAT();
  EXPECT_TRUE(shell::PROFIL.lQuadrat);
  EXPECT_TRUE(shell_->menu()->ISCHECKED({"MENUE1_7_6"}));
  EXPECT_TRUE(shell_->menu()->ISDISABLED({"MENUE1_7_5"}));
  EXPECT_EQ(graphic->calls["FENQUADRAT"], 1);
  EXPECT_EQ(minimised->calls["FENQUADRAT"], 0) << "a minimised window is left alone";
  shell_->FENAUTOQUADRAT();
  EXPECT_FALSE(shell::PROFIL.lQuadrat);
  EXPECT_FALSE(shell_->menu()->ISCHECKED({"MENUE1_7_6"}));
  EXPECT_FALSE(shell_->menu()->ISDISABLED({"MENUE1_7_5"}));
  // Still 1: switching the mode off squares nothing.
  EXPECT_EQ(graphic->calls["FENQUADRAT"], 1);
}

TEST_F(OpenersTest, CascadePlacesTheVisibleWindowsFromTheUpperLeftThenTheMainWindow) {
  FakeScreen screen;  // 1920 x 1080
  shell_->show();
  std::vector<TestWindow*> shown;
  for (const char* kind : {"BLATTSCHNITT", "VIERBLATT", "NEUNBLATT"}) {
    TestWindow* w = open(kind);
    w->resize(300, 200);
    w->show();
    shown.push_back(w);
  }
  TestWindow* hidden = open("GRUNDKARTEN");
  // A position off the cascade's diagonal, so that any move would show.
  hidden->move(500, 500);
  std::vector<QSize> sizes;
  for (TestWindow* w : shown) sizes.push_back(w->frameGeometry().size());
  shell_->FENFENSTERANORDNEN();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The three visible windows land at 10, 30 and 50.
    const int at = 10 + 20 * static_cast<int>(i);
    EXPECT_EQ(shown[i]->frameGeometry().topLeft(), QPoint(at, at)) << i;
    EXPECT_EQ(shown[i]->frameGeometry().size(), sizes[i]) << "size unchanged";
  }
  EXPECT_EQ(hidden->pos(), QPoint(500, 500));
  // The main window takes the next step, 10 + 20 * 3 = 70. Had the hidden window used up a step,
  // it would be at 90.
  EXPECT_EQ(shell_->frameGeometry().topLeft(), QPoint(70, 70));
  EXPECT_EQ(shell_->frameGeometry().size(), QSize(746, 478));
}

}  // namespace
}  // namespace bx::test
