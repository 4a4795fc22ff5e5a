// The child-window registry: look-up, removal and the active window, broadcasts, reopening of
// the windows named in FensOffen, key forwarding and the close of all windows.

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "library/controls/gformpushbutton.h"
#include "library/functions/ini_func.h"
#include "library/menu/menuextra.h"
#include "shell/registry/registry.h"
#include "shell_fixture.h"
#include "support/fake_child_host.h"

namespace bx::test {
namespace {

using shell::oAktivesSubfenster;

class RegistryTest : public ShellTest {
 protected:
  RegistryTest() { make_shell(); }
  shell::ChildRegistry& registry() { return shell_->registry(); }
  std::vector<std::string> kinds() const {
    std::vector<std::string> k;
    for (const auto& e : shell_->registry().entries()) k.push_back(e.kind);
    return k;
  }
};

TEST_F(RegistryTest, WingetComparesKindNamesExactly) {
  TestWindow* sheet = open("WEITERETK25");
  EXPECT_EQ(shell_->WINGET("WEITERETK25"), sheet);
  EXPECT_EQ(shell_->WINGET("weiteretk25"), nullptr);
  EXPECT_EQ(shell_->WINGET("WEITERETK2"), nullptr);

  shell::ChildWindow* found = nullptr;
  EXPECT_TRUE(shell_->WINGET("WEITERETK25", found));
  EXPECT_EQ(found, sheet);
  EXPECT_FALSE(shell_->WINGET("weiteretk25", found));
  EXPECT_EQ(found, nullptr);
}

TEST_F(RegistryTest, RemovingAWindowActivatesTheLastRemainingOne) {
  TestWindow* a = open("BLATTSCHNITT");
  TestWindow* b = open("VIERBLATT");
  TestWindow* c = open("NEUNBLATT");
  delete c;
  EXPECT_EQ(kinds(), (std::vector<std::string>{"BLATTSCHNITT", "VIERBLATT"}));
  EXPECT_EQ(oAktivesSubfenster, b);
  delete b;
  EXPECT_EQ(oAktivesSubfenster, a);
  delete a;
  EXPECT_EQ(oAktivesSubfenster, nullptr);
  EXPECT_TRUE(registry().empty());
}

TEST_F(RegistryTest, RegisteredWindowTicksItsMenuItemUntilItCloses) {
  TestWindow* w = open("BLATTSCHNITT", library::Symbol{"MENUE1_4_2"});
  EXPECT_TRUE(shell_->menu()->ISCHECKED({"MENUE1_4_2"}));
  ASSERT_TRUE(w->request_close());
  flush_deletes();
  EXPECT_FALSE(shell_->menu()->ISCHECKED({"MENUE1_4_2"}));
  EXPECT_TRUE(registry().empty());
}

TEST_F(RegistryTest, RefreshSkipsTheExceptedWindowAndReachesTheMask) {
  auto* mask = new TestWindow("MASKE", nullptr);  // the mask is never registered
  windows_.emplace_back(mask);
  shell::oKoordMaske = mask;
  TestWindow* a = open("TK25LISTELAND");
  TestWindow* b = open("BLATTSCHNITT");

  shell_->ALLEAKTUALISIEREN(a);
  EXPECT_EQ(mask->refreshed, 1);
  EXPECT_EQ(a->refreshed, 0);
  EXPECT_EQ(b->refreshed, 1);

  shell_->ALLEAKTUALISIEREN(mask);
  EXPECT_EQ(mask->refreshed, 1);
  EXPECT_EQ(a->refreshed, 1);
}

TEST_F(RegistryTest, BroadcastNeverTouchesAWindowClosedDuringIt) {
  TestWindow* first = open("BLATTSCHNITT");
  TestWindow* second = open("VIERBLATT");
  TestWindow* third = open("NEUNBLATT");
  QPointer<TestWindow> gone = second;
  first->on_refresh = [&] { delete gone.data(); };
  third->on_refresh = [&] { open("ORTSCHAFTEN"); };  // opened meanwhile: not addressed

  shell_->ALLEAKTUALISIEREN();
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(first->refreshed, 1);
  EXPECT_EQ(third->refreshed, 1);
  auto* late = static_cast<TestWindow*>(shell_->WINGET("ORTSCHAFTEN"));
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->refreshed, 0);
}

struct ReopenCase {
  const char* fens_offen;
  std::vector<std::string> opened;
};

// Names the case in test listings by its INI value (the default would print the struct's bytes).
void PrintTo(const ReopenCase& c, std::ostream* os) { *os << '"' << c.fens_offen << '"'; }

class ReopenTest : public RegistryTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenTest, OpensTheNamedKindsInTheirOrder) {
  for (const char* kind : {"BLATTSCHNITT", "STEUER", "WEITERETK25"})
    shell_->install_window(kind, [this, k = std::string(kind)] { return std::unique_ptr<shell::ChildWindow>(open(k)); });
  ASSERT_TRUE(library::WRITEINISTRING("Config", "FensOffen", GetParam().fens_offen, shell::user_ini()));
  shell_->FENSTEROEFFNEN();
  EXPECT_EQ(kinds(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    FensOffen, ReopenTest,
    ::testing::Values(ReopenCase{"BLATTSCHNITT  STEUER", {"BLATTSCHNITT", "STEUER"}}, ReopenCase{"FOO", {}},
                      ReopenCase{"", {}}, ReopenCase{"STEUER STEUER", {"STEUER"}},
                      ReopenCase{"steuer WEITERETK25 VIERBLATT", {"WEITERETK25"}},
                      // blanks before the list take none of its 30 places
                      ReopenCase{"                                STEUER", {"STEUER"}}));

TEST_F(RegistryTest, OpenKindsLeaveOutMinimisedWindows) {
  open("WEITERETK25");
  TestWindow* sheet = open("BLATTSCHNITT");
  open("STEUER");
  EXPECT_EQ(registry().open_kinds(), "WEITERETK25 BLATTSCHNITT STEUER");
  sheet->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(registry().open_kinds(), "WEITERETK25 STEUER");
}

// A key released in a text control reaches its window's TASTE, and a key acts on its release at
// all, only when the window received the key's press: a key pressed in a menu, in another window
// or before the window was last deactivated does nothing in it, neither in a text control nor in
// a button that acts on the release.
TEST_F(RegistryTest, AReleasedKeyActsOnlyInTheWindowThatReceivedItsPress) {
  TestWindow* list = open("TK25LISTELAND");
  auto* edit = new QLineEdit(list);
  auto* next_edit = new QLineEdit(list);
  int button_pressed = 0;
  auto* button =
      new library::GFORMPUSHBUTTON(list, QRect(0, 40, 80, 20), "OK", [&] { ++button_pressed; }, std::nullopt);
  QFocusEvent focus(QEvent::FocusIn);
  QCoreApplication::sendEvent(button, &focus);
  auto* elsewhere = new QLineEdit(open("ECKKOORD"));
  QMenu menu;

  struct Case {
    const char* what;
    QWidget* pressed_in;  // none: the press went to no window of the program
    bool deactivated;     // the window was deactivated between press and release
    bool acts;
  };
  const Case cases[] = {
      {"pressed in the same control", edit, false, true},
      {"pressed in another control of the window (Tab moves the focus)", next_edit, false, true},
      {"pressed in another window", elsewhere, false, false},
      {"pressed in a menu", &menu, false, false},
      {"not pressed in the program", nullptr, false, false},
      {"pressed before the window was deactivated", edit, true, false},
  };
  for (const Case& c : cases) {
    list->keys_from = nullptr;
    button_pressed = 0;
    if (c.pressed_in != nullptr) QTest::keyPress(c.pressed_in, Qt::Key_Return);
    EXPECT_EQ(list->keys_from, nullptr) << c.what << ": a press is no release";
    if (c.deactivated) {
      QEvent deactivate(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(list, &deactivate);
    }
    QTest::keyRelease(edit, Qt::Key_Return);
    QTest::keyRelease(button, Qt::Key_Return);
    EXPECT_EQ(list->keys_from, c.acts ? edit : nullptr) << c.what;
    EXPECT_EQ(button_pressed, c.acts ? 1 : 0) << c.what;
  }
}

// "Fenster" > "Aktives Subfenster schließen" chosen with Down and Return closes the active
// window; the Return coming up then finds the list window brought to the front, which takes
// nothing from it.
TEST_F(RegistryTest, TheKeyThatChoseAMenuEntryNeverReachesTheWindowBroughtToTheFront) {
  TestWindow* list = open("TK25LISTELAND");
  auto* edit = new QLineEdit(list);
  TestWindow* active = open("ECKKOORD");
  list->show();
  active->show();
  oAktivesSubfenster = active;
  QAction* item = shell_->menu()->menu_action({"MENUE1_7_3"});
  QMenu* menu = shell_->menu()->menu_action({"MENUE1_7"})->menu();
  ASSERT_NE(item, nullptr);
  ASSERT_NE(menu, nullptr);
  menu->popup(QPoint(0, 0));
  for (int downs = 0; menu->activeAction() != item && downs < 10; ++downs) QTest::keyClick(menu, Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), item);
  QTest::keyPress(menu, Qt::Key_Return);
  QCoreApplication::processEvents();
  flush_deletes();
  ASSERT_EQ(shell_->WINGET("ECKKOORD"), nullptr) << "the active window closed";
  ASSERT_EQ(oAktivesSubfenster, list);

  QTest::keyRelease(edit, Qt::Key_Return);
  EXPECT_EQ(list->keys_from, nullptr);
}

TEST_F(RegistryTest, CloseAllGoesOnPastAWindowThatRefuses) {
  open("BLATTSCHNITT");
  TestWindow* editor = open("STEUER");
  open("REGELN");
  editor->refuse_close = true;
  EXPECT_FALSE(shell_->FENALLESCHLIESSEN().registry().empty());
  flush_deletes();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"STEUER"}));
}

// A window knows its main window only as the host it joined.
TEST(ChildWindowHost, JoinTicksLeaveUnticksAndEveryDutyGoesToTheJoinedHost) {
  qt_app();
  shell::reset_shell_globals();
  FakeChildHost host;
  {
    TestWindow sheet("BLATTSCHNITT", &host, library::Symbol{"MENUE1_4_2"});
    TestWindow list("TK25LISTEKREIS", &host);
    EXPECT_TRUE(sheet.registered());
    ASSERT_TRUE(list.request_close());  // leaves at once, before its destruction
    EXPECT_FALSE(list.registered());
  }
  EXPECT_EQ(host.calls, (std::vector<std::string>{"register BLATTSCHNITT 1", "tick MENUE1_4_2", "register TK25LISTEKREIS 1",
                                                  "remove TK25LISTEKREIS", "untick MENUE1_4_2", "remove BLATTSCHNITT"}));
  EXPECT_TRUE(host.windows.empty());
}

TEST_F(RegistryTest, AWindowThatOutlivesTheMainWindowForgetsIt) {
  TestWindow* sheet = open("BLATTSCHNITT", library::Symbol{"MENUE1_4_2"});
  ASSERT_TRUE(sheet->registered());
  shell_.reset();
  EXPECT_FALSE(sheet->registered());
  delete sheet;  // leaves no registry of a destroyed main window (the sanitizers would tell)
}

}  // namespace
}  // namespace bx::test
