// The main window's menu definition, its initial marks from the settings, the commands that
// work already and the tool-bar picture strip shipped with the program.

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <set>

#include "library/functions/ini_func.h"
#include "library/menu/menuextra.h"
#include "library/statusbar/statusbar2.h"
#include "platform/qt/qtext.h"
#include "shell/menu/menu_definition.h"
#include "shell_fixture.h"

namespace bx::test {
namespace {

TEST(MenuDefinition, HoldsTenMenusTheirItemsKeysAndPictures) {
  const shell::MenuDefinition d = shell::main_menu_definition();
  ASSERT_EQ(d.aMenuTexts.size(), 1u);
  ASSERT_EQ(d.aMenuTexts[0].size(), d.aMenuItems.size());
  std::vector<int> positions;
  int commands = 0, separators = 0, keys = 0;
  std::set<int> bitmap_pictures;
  int pictures = 0;
  std::set<std::string> names;
  for (std::size_t i = 0; i < d.aMenuItems.size(); ++i) {
    const auto& item = d.aMenuItems[i];
    const auto& text = d.aMenuTexts[0][i];
    if (item.is_separator()) {
      ++separators;
      EXPECT_TRUE(text.caption.empty());
      continue;
    }
    EXPECT_TRUE(names.insert(item.symItem->name).second) << item.symItem->name;
    EXPECT_FALSE(item.lChecked || item.lDisabled);
    if (item.is_menu_bar_entry()) {
      positions.push_back(*item.nPosition);
      EXPECT_TRUE(text.description.empty());
      continue;
    }
    ++commands;
    EXPECT_FALSE(text.description.empty()) << item.symItem->name;
    if (item.nKey) ++keys;
    if (item.nImage) {
      ++pictures;
      if (*item.nImage < 0) bitmap_pictures.insert(-*item.nImage);
    }
  }
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(commands, 63);
  EXPECT_EQ(separators, 12);
  EXPECT_EQ(keys, 7);
  EXPECT_EQ(pictures, 29);
  EXPECT_EQ(bitmap_pictures.size(), 22u);
  EXPECT_EQ(bitmap_pictures.count(6), 0u);
  EXPECT_EQ(*bitmap_pictures.rbegin(), 23);
}

TEST(MenuDefinition, KeysAreBoundToTheirCommands) {
  const shell::MenuDefinition d = shell::main_menu_definition();
  struct Expected {
    const char* event;
    int key;
    int flags;
  };
  for (const Expected& e : {Expected{"PROBEENDEN", 66, library::kAccelCtrl}, Expected{"INFOBESTELLTK100", 51, library::kAccelAlt},
                            Expected{"HILHANDBUCHINDEX", 112, 0}, Expected{"HILHANDBUCHSCHLAGWORT", 112, library::kAccelCtrl}}) {
    const auto it = std::find_if(d.aMenuItems.begin(), d.aMenuItems.end(),
                                 [&](const library::MenuItemDef& i) { return i.symEvent.name == e.event; });
    ASSERT_NE(it, d.aMenuItems.end()) << e.event;
    EXPECT_EQ(it->nKey, e.key) << e.event;
    EXPECT_EQ(it->nKeyFlags, e.flags) << e.event;
  }
}

struct MarkCase {
  const char* key;
  const char* value;
  std::vector<const char*> ticked;
  std::vector<const char*> unticked;
  std::vector<const char*> disabled;
};

// Names the case in test listings by its setting (the default would print the struct's bytes).
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.key << '=' << c.value; }

class InitialMarks : public ShellTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(InitialMarks, FollowTheSettings) {
  if (*GetParam().key != '\0') {
    ASSERT_TRUE(library::WRITEINISTRING("Config", GetParam().key, GetParam().value, shell::user_ini()));
  }
  make_shell();
  for (const char* item : GetParam().ticked) EXPECT_TRUE(shell_->menu()->ISCHECKED({item})) << item;
  for (const char* item : GetParam().unticked) EXPECT_FALSE(shell_->menu()->ISCHECKED({item})) << item;
  for (const char* item : GetParam().disabled) EXPECT_TRUE(shell_->menu()->ISDISABLED({item})) << item;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, InitialMarks,
    ::testing::Values(
        MarkCase{"", "", {"MENUE1_1_5", "MENUE1_1_16", "MENUE1_1_8", "MENUE1_1_15"}, {"MENUE1_1_4", "MENUE1_7_6"}, {}},
        MarkCase{"GraphikFont", "T12Arial", {"MENUE1_1_4"}, {"MENUE1_1_5"}, {}},
        MarkCase{"GraphikFont", "F12Arial", {"MENUE1_1_5"}, {"MENUE1_1_4"}, {}},
        MarkCase{"Quadrat", "T", {"MENUE1_7_6"}, {}, {"MENUE1_7_5"}},
        MarkCase{"Begruessung", "F", {"MENUE1_1_8"}, {"MENUE1_1_16"}, {}},
        MarkCase{"Tooltip", "x", {}, {"MENUE1_1_15"}, {}}));

class MainMenu : public ShellTest {};

TEST_F(MainMenu, NetworkInstallationGreysIndexRenewal) {
  shell::PFADE.lNetzwerk = true;
  make_shell();
  shell_->set_command("PROINDEXNEU", [] {});
  EXPECT_TRUE(shell_->menu()->ISDISABLED({"MENUE1_1_6"}));
}

TEST_F(MainMenu, OnlyCommandsThatWorkAreEnabled) {
  make_shell();
  EXPECT_FALSE(shell_->menu()->ISDISABLED({"MENUE1_1_9"}));  // Programm beenden
  EXPECT_FALSE(shell_->menu()->ISDISABLED({"MENUE1_7_4"}));  // Alle Subfenster schließen
  EXPECT_TRUE(shell_->menu()->ISDISABLED({"MENUE1_4_2"}));   // Blattschnitt: window not yet built
  EXPECT_FALSE(shell_->menu()->ISDISABLED({"MENUE1_4"}));    // the menus themselves open
  EXPECT_TRUE(shell_->menu()->ISDISABLED({"MENUE1_5_2"}));
  EXPECT_FALSE(shell_->run_command("OEFSTEUER"));

  int opened = 0;
  shell_->set_command("OEFSTEUER", [&] { ++opened; });
  EXPECT_FALSE(shell_->menu()->ISDISABLED({"MENUE1_5_2"}));
  QAction* button = shell_->menu()->tool_button({"MENUE1_5_2"});
  ASSERT_NE(button, nullptr);
  button->trigger();
  EXPECT_EQ(opened, 1);
}

// The main window keeps the definition its menu was built from; building it again starts from
// empty arrays (nothing doubles), and the clean-up at the close releases it.
TEST_F(MainMenu, DefinitionIsBuiltAfreshAndReleasedAtTheClose) {
  make_shell();
  const shell::MenuDefinition d = shell::main_menu_definition();
  const auto names = [](const std::vector<library::MenuItemDef>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.symItem ? item.symItem->name : std::string("-"));
    return out;
  };
  EXPECT_EQ(names(shell_->menu_items()), names(d.aMenuItems));
  ASSERT_EQ(shell_->menu_texts().size(), 1u);
  EXPECT_EQ(shell_->menu_texts()[0].size(), d.aMenuItems.size());

  shell_->SETMENUITEMS().SETMENUITEMS();
  EXPECT_EQ(names(shell_->menu_items()), names(d.aMenuItems));
  ASSERT_EQ(shell_->menu_texts().size(), 1u);
  EXPECT_EQ(shell_->menu_texts()[0].size(), d.aMenuItems.size());

  shell::PROFIL.lEndeNachfrage = false;
  ASSERT_TRUE(shell_->close());
  EXPECT_TRUE(shell_->menu_items().empty());
  EXPECT_TRUE(shell_->menu_texts().empty());
}

TEST_F(MainMenu, ToolBarHasTwentyNineButtons) {
  // Without the picture strip only the stock pictures make buttons; with the program's own
  // resource "ID_TOOLBAR" (the main window's default) all 29.
  shell_ = std::make_unique<shell::WINSHELL>("");
  const shell::MenuDefinition d = shell::main_menu_definition();
  int buttons = 0;
  for (const auto& item : d.aMenuItems) {
    if (item.symItem && shell_->menu()->tool_button(*item.symItem) != nullptr) ++buttons;
  }
  EXPECT_EQ(buttons, 7);

  shell_.reset();
  make_shell();
  buttons = 0;
  for (const auto& item : d.aMenuItems) {
    if (item.symItem && shell_->menu()->tool_button(*item.symItem) != nullptr) ++buttons;
  }
  EXPECT_EQ(buttons, 29);
}

// Every button describes itself as its menu entry does: the entry's description is its tool tip
// while tool tips are on, and the status bar shows it while the pointer is over the button.
TEST_F(MainMenu, ToolBarButtonsShowTheirEntrysDescription) {
  make_shell();
  const shell::MenuDefinition d = shell::main_menu_definition();
  int checked = 0;
  for (std::size_t i = 0; i < d.aMenuItems.size(); ++i) {
    const auto& item = d.aMenuItems[i];
    QAction* action = item.symItem ? shell_->menu()->tool_button(*item.symItem) : nullptr;
    if (action == nullptr) continue;
    const QString description = platform::to_qstring(d.aMenuTexts[0][i].description);
    ASSERT_FALSE(description.isEmpty()) << item.symItem->name;
    QWidget* button = shell_->menu()->tool_bar()->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), description) << item.symItem->name;
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(shell_->status_bar()->message_area(), platform::from_qstring(description)) << item.symItem->name;
    ++checked;
  }
  EXPECT_EQ(checked, 29);

  // Tool tips off: no button shows one; the status bar still describes them.
  shell_->PROTOOLTIPEINSTELLEN();
  ASSERT_FALSE(shell::PROFIL.lTooltip);
  for (QAction* action : shell_->menu()->tool_bar()->actions()) {
    if (action->isSeparator()) continue;
    EXPECT_TRUE(shell_->menu()->tool_bar()->widgetForAction(action)->toolTip().isEmpty())
        << action->statusTip().toStdString();
  }
  shell_->PROTOOLTIPEINSTELLEN();
  QAction* first = shell_->menu()->tool_button({"MENUE1_5_2"});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shell_->menu()->tool_bar()->widgetForAction(first)->toolTip(), first->statusTip());
}

// A menu command chosen by the keyboard (Alt and the menu's letter, the arrow keys, Return) or by
// the mouse: while the entry is highlighted the status bar shows its description, and once the
// menu has closed and the command has run, the description is gone and the text shown before
// is back.
TEST_F(MainMenu, AnEntrysDescriptionGoesWhenItsCommandIsChosenByKeyboardOrMouse) {
  make_shell();
  int ran = 0;
  shell_->set_command("PROTOOLTIPEINSTELLEN", [&] { ++ran; });
  shell_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(shell_.get()));
  QMenuBar* bar = shell_->menuBar();
  QAction* menu_entry = bar->actions().value(0);
  ASSERT_NE(menu_entry, nullptr);
  QMenu* menu = menu_entry->menu();
  ASSERT_NE(menu, nullptr);
  QAction* entry = nullptr;
  for (QAction* a : menu->actions())
    if (a->statusTip() == QStringLiteral("Anzeige der Tooltips ein- / ausschalten")) entry = a;
  ASSERT_NE(entry, nullptr);
  const std::string description = "Anzeige der Tooltips ein- / ausschalten";
  library::STATUSBAR2& status = *shell_->status_bar();

  for (const bool keyboard : {true, false}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "mouse");
    status.SETMESSAGE("Bereit", library::kMessagePermanent);
    std::string highlighted;
    if (keyboard) {
      const QKeyCombination key = QKeySequence::mnemonic(menu_entry->text())[0];
      QTest::keyClick(shell_.get(), key.key(), key.keyboardModifiers());
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }));
      for (int steps = 0; menu->activeAction() != entry && steps < menu->actions().size(); ++steps)
        QTest::keyClick(menu, Qt::Key_Down);
      ASSERT_EQ(menu->activeAction(), entry);
      highlighted = status.message_area();
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu_entry).center());
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }));
      QTest::mouseMove(menu, menu->actionGeometry(entry).center());
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu->activeAction() == entry; }));
      highlighted = status.message_area();
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(highlighted, description);
    EXPECT_EQ(ran, keyboard ? 1 : 2);
    EXPECT_EQ(status.message_area(), "Bereit");
  }
}

}  // namespace
}  // namespace bx::test
