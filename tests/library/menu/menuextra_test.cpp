/*
 * Tests MENUEXTRA, which turns a flat list of menu items and a parallel list of texts into a menu
 * bar, a tool bar and window shortcuts on a main window. Many cases fill one shared definition,
 * pass it to the fixture's build() and then inspect the Qt actions, the shortcuts and the stored
 * captions. Chosen commands come back as event names, collected by the handler in the fixture or
 * by an owner window that runs them itself. Items and texts belong together by position, so the
 * indices used in the cases depend on the order in which the definition is filled.
 */
#include "library/menu/menuextra.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QToolBar>
#include <string>
#include <vector>

#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "support/paths.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using namespace platform::literals;

// The position is what sets a menu-bar entry apart from the entries built by command(), which
// leave it unset. The items that follow such an entry in the list, up to the next one, form its
// popup.
MenuItemDef bar_entry(const std::string& name, const std::string& menu, int position) {
  MenuItemDef d;
  d.symItem = Symbol{name};
  d.symEvent = Symbol{menu};
  d.nPosition = position;
  return d;
}

// A positive image number names a stock picture, which needs no bitmap. A negative one counts
// pictures in the strip from 1, so -3 is the third. Without a number the entry gets no tool-bar
// button.
MenuItemDef command(const std::string& name, const std::string& event, std::optional<int> image = {}) {
  MenuItemDef d;
  d.symItem = Symbol{name};
  d.symEvent = Symbol{event};
  d.nImage = image;
  return d;
}

// The key and its flags make the accelerator, while the shortcut string is only the text shown
// behind the caption. The two are independent, so a definition has to keep them in step: key 66
// with flags 8 gives Ctrl+B, key 49 with flags 16 gives Alt+1, and key 112 without flags gives F1.
MenuItemDef keyed(const std::string& name, const std::string& event, int key, std::optional<int> flags,
                  const std::string& shortcut) {
  MenuItemDef d = command(name, event);
  d.nKey = key;
  d.nKeyFlags = flags;
  d.cShortcut = shortcut;
  return d;
}

// The main window's definition: the ten menus, the whole "Programm" menu and a few items of
// the other menus with their keys and pictures.
struct Definition {
  // Both lists have the same length, and texts[i] belongs to items[i]. Cases that change an item
  // by index, such as items[21], rely on this.
  std::vector<MenuItemDef> items;
  MenuLanguage texts;

  // Always appends to both lists, even when no caption is given, so that later texts do not slip
  // to the wrong item.
  void add(MenuItemDef item, std::string_view caption = {}, std::string_view description = {}) {
    items.push_back(std::move(item));
    texts.push_back({std::string(caption), std::string(description)});
  }
  // A separator takes up a slot with an empty text. The first one sits at index 3, so "Drucker
  // einstellen" is item 4 and text 4.
  void separator() { add(MenuItemDef::separator()); }
};

// Inserting or removing a line here shifts the later indices that cases use directly: 3 is the
// first separator, 5 is "Fenster und Datenblatt drucken", and 21 and 22 are the first two entries
// of the second menu. The order also decides the expected hot keys, because letters are given out
// from top to bottom.
Definition main_window_definition() {
  Definition d;
  d.add(bar_entry("MENUE1_1", "PROGRAMM", 0), "Programm");
  d.add(command("MENUE1_1_2", "PROFARBENEINSTELLEN"), "Farben einstellen", "Farben einstellen");
  d.add(command("MENUE1_1_15", "PROTOOLTIPEINSTELLEN"), "Tooltips anzeigen",
        "Anzeige der Tooltips ein- / ausschalten");
  d.separator();
  d.add(command("MENUE1_1_1", "PRODRUCKEREINSTELLEN"), "Drucker einstellen", "Drucker einstellen");
  d.add(command("MENUE1_1_7", "PRODRUCKEN", 5), "Fenster und Datenblatt drucken",
        "Fensterinhalt und Datenblatt drucken");
  d.add(command("MENUE1_1_13", "PROSPEICHERN", 4), "Fenster in GIF/BMP-Dateien",
        "Fensterinhalt in GIF- oder BMP-Dateien speichern");
  d.separator();
  d.add(command("MENUE1_1_3", "PROFONTEINSTELLEN"), "TrueType-Font einstellen", "TrueType-Font einstellen");
  d.add(command("MENUE1_1_4", "PROTRUETYPEFONT"), "TrueType-Font aktivieren", "TrueType-Font aktivieren");
  d.add(command("MENUE1_1_5", "PROSTANDARDFONT"), "Standardfont aktivieren", "Standardfont aktivieren");
  d.separator();
  d.add(command("MENUE1_1_11", "PROFILTERHAUPTORT"), "Hauptorte verwenden", "Hauptorte verwenden");
  d.add(command("MENUE1_1_12", "PROFILTERORTSTEIL"), "Ortsteile verwenden", "Ortsteile verwenden");
  d.separator();
  d.add(command("MENUE1_1_16", "PROBEGRUESSUNG"), "Begrüßung beim Start"_cp,
        "Begrüßung beim Start ein- / ausschalten"_cp);
  d.add(command("MENUE1_1_8", "PROENDENACHFRAGE"), "Nachfrage beim Beenden",
        "Nachfrage beim Beenden ein- / ausschalten");
  d.add(command("MENUE1_1_6", "PROINDEXNEU"), "Indexdateien erneuern", "Indexdateien erneuern");
  d.separator();
  d.add(keyed("MENUE1_1_9", "PROBEENDEN", 66, 8, "Ctrl+B"), "Programm &beenden", "Programm beenden");
  d.add(bar_entry("MENUE1_2", "NACHBARBLAETTER", 1), "Nachbarblätter"_cp);
  d.add(command("MENUE1_2_1", "NACHBARNORD", -2), "Nördliches Blatt"_cp, "Nördliches Nachbarblatt"_cp);
  d.add(command("MENUE1_2_2", "NACHBAROST", -3), "Östliches Blatt"_cp, "Östliches Nachbarblatt"_cp);
  d.add(command("MENUE1_2_3", "NACHBARSUED", -4), "Südliches Blatt"_cp, "Südliches Nachbarblatt"_cp);
  d.add(command("MENUE1_2_4", "NACHBARWEST", -5), "Westliches Blatt", "Westliches Nachbarblatt");
  d.add(bar_entry("MENUE1_3", "BLATTWAHL", 2), "Blattwahl");
  d.add(bar_entry("MENUE1_4", "DARSTELLUNGEN", 3), "Darstellungen");
  d.add(bar_entry("MENUE1_5", "DATEIBEARBEITUNG", 4), "Dateibearbeitung");
  d.add(bar_entry("MENUE1_6", "INFORMATIONEN", 5), "Informationen");
  d.add(keyed("MENUE1_6_2", "INFOBESTELLTK25", 49, 16, "Alt+1"), "TK25 eintragen",
        "TK25 IN die Kartenliste eintragen");
  d.add(keyed("MENUE1_6_4", "INFOBESTELLTK100", 51, 16, "Alt+3"), "TK100 eintragen",
        "TK100 IN die Kartenliste eintragen");
  d.add(bar_entry("MENUE1_7", "FENSTER", 6), "Fenster");
  d.add(bar_entry("MENUE1_8", "HILFE", 7), "Hilfe");
  d.add(command("MENUE1_8_1", "HILHANDBUCHSENSITIV", 120), "Themenbezogene Hilfe",
        "Handbuch zum aktuellen Programmabschnitt anzeigen");
  d.add(keyed("MENUE1_8_2", "HILHANDBUCHINDEX", 112, std::nullopt, "F1"), "Inhaltsverzeichnis",
        "Inhaltsverzeichnis des Handbuchs anzeigen");
  d.add(keyed("MENUE1_8_3", "HILHANDBUCHSCHLAGWORT", 112, 8, "Ctrl+F1"), "Schlagwortverzeichnis",
        "Schlagwortverzeichnis des Handbuchs anzeigen");
  d.add(bar_entry("MENUE1_9", "WWW", 8), "WWW");
  d.add(bar_entry("MENUE1_10", "OFFLINE", 9), "Offline");
  d.add(command("MENUE1_10_1", "OFFBESTELLOFFLINE"), "Druckbares Bestellformular",
        "Druckbares Bestellformular für das Programm BLATTIX"_cp);
  return d;
}

// The captions of the "Programm" popup, in menu order, without separators.
std::vector<std::string> programm_captions(const MENUEXTRA& menu) {
  // Index 0 is the menu-bar entry itself, so the walk starts at 1 and ends at the next menu-bar
  // entry, index 20 in the shared definition. Of the 19 items between them 5 are separators, which
  // leaves 14 captions. They are read from the stored texts, which already carry the assigned "&"
  // markers.
  std::vector<std::string> out;
  const auto& items = menu.items();
  const auto& texts = menu.texts().at(0);
  for (std::size_t i = 1; i < items.size() && !items[i].is_menu_bar_entry(); ++i)
    if (!items[i].is_separator()) out.push_back(texts[i].caption);
  return out;
}

std::string text_of(const QAction* action) { return platform::from_qstring(action->text()); }

// A picture strip of `count` pictures, picture k filled with the colour (k, 100, 200).
QString write_strip(const test::TempDir& dir, int count) {
  // The red part of the colour is the picture's number, so one pixel of a button's icon tells
  // which picture was cut out. With 23 pictures the strip is 368 pixels wide and 16 high, and
  // picture 3 covers the columns 32 to 47.
  QImage strip(16 * count, 16, QImage::Format_RGB32);
  for (int k = 1; k <= count; ++k)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) strip.setPixel(16 * (k - 1) + x, y, qRgb(k, 100, 200));
  const QString path = QString::fromStdString((dir.path() / "toolbar.bmp").string());
  // BMP keeps the exact colours, which the pixel comparison in the tool-bar case needs.
  EXPECT_TRUE(strip.save(path, "BMP"));
  return path;
}

// The menu is returned to the test body and ends there, before the members of the fixture. The
// window and the event list that its handler writes to therefore outlive it.
class MenuExtraTest : public ::testing::Test {
 protected:
  // Language numbers start at 1: the single text list passed here is language 1 and is found as
  // texts().at(0). The definition is taken by value and moved on, so a case can alter its own copy
  // before handing it over.
  std::unique_ptr<MENUEXTRA> build(Definition d, unsigned mode = kHotKeysKeep, int language = 1) {
    return std::make_unique<MENUEXTRA>(
        window, std::move(d.items), [this](const Symbol& s) { events.push_back(s.name); }, language,
        std::vector<MenuLanguage>{std::move(d.texts)}, write_strip(dir, 23), mode);
  }

  // Declared first because members are initialised in this order and a QMainWindow cannot be
  // created before the QApplication exists.
  QApplication& app = test::qt_app();
  test::TempDir dir;
  QMainWindow window;
  std::vector<std::string> events;
};

// Shows how letters are chosen. A caption takes its first letter if that is free, otherwise the
// next one that is neither taken nor the first letter of a later caption. "Fenster in
// GIF/BMP-Dateien" finds f and e taken, passes over n and s because "Nachfrage" and "Standardfont"
// begin with them, finds t taken and ends at r. "Begrüßung" cannot have b, which the last entry
// claims with its own marker, nor e, and gets g.
const std::vector<std::string> kProgrammDefault = {
    "&Farben einstellen", "&Tooltips anzeigen", "&Drucker einstellen", "F&enster und Datenblatt drucken",
    "Fenste&r in GIF/BMP-Dateien", "Tr&ueType-Font einstellen", "TrueT&ype-Font aktivieren",
    "&Standardfont aktivieren", "&Hauptorte verwenden", "&Ortsteile verwenden",
    std::string("Be&grüßung beim Start"_cp), "&Nachfrage beim Beenden", "&Indexdateien erneuern",
    "Programm &beenden"};

// The result must be stable: showing the language again meets captions that already carry markers,
// and these must neither move nor double.
TEST_F(MenuExtraTest, ProgrammMenuGetsUniqueHotKeysAndTheSameCaptionsWhenBuiltAgain) {
  auto first = build(main_window_definition());
  EXPECT_EQ(programm_captions(*first), kProgrammDefault);

  // Shows language 1 a second time on the same object, now with the markers of the first run in
  // its stored texts.
  first->SPRACHE(1);
  EXPECT_EQ(programm_captions(*first), kProgrammDefault);
  first.reset();
  auto second = build(main_window_definition());
  EXPECT_EQ(programm_captions(*second), kProgrammDefault);

  // The menu shows the captions, with the shortcut text behind a tab.
  EXPECT_EQ(text_of(second->menu_action(Symbol{"MENUE1_1_7"})), "F&enster und Datenblatt drucken");
  // The stored caption stays free of the shortcut text, which is added only to the action's text.
  // QMenu sets whatever follows a tab in its shortcut column.
  EXPECT_EQ(text_of(second->menu_action(Symbol{"MENUE1_1_9"})), "Programm &beenden\tCtrl+B");
  EXPECT_EQ(platform::from_qstring(second->menu_action(Symbol{"MENUE1_1_15"})->statusTip()),
            "Anzeige der Tooltips ein- / ausschalten");
}

// kHotKeysNew ignores the markers in the definition and assigns letters afresh, while kHotKeysNone
// takes them out and assigns none.
TEST_F(MenuExtraTest, HotKeyModesStripOrRenewExplicitHotKeys) {
  auto renewed = build(main_window_definition(), kHotKeysNew);
  auto expected = kProgrammDefault;
  // Only two captions differ from the default. Once the explicit marker of "Programm &beenden" is
  // gone, b is free for "Begrüßung" at index 10, and the last entry, index 13, takes its own first
  // letter p.
  expected[10] = "&Begrüßung beim Start"_cp;
  expected[13] = "&Programm beenden";
  EXPECT_EQ(programm_captions(*renewed), expected);
  renewed->SPRACHE(1);
  EXPECT_EQ(programm_captions(*renewed), expected);
  renewed.reset();

  auto none = build(main_window_definition(), kHotKeysNone);
  for (const auto& caption : programm_captions(*none)) EXPECT_EQ(caption.find('&'), std::string::npos) << caption;
  // Removing the hot key leaves the shortcut text alone, because Ctrl+B is an accelerator and not
  // a mnemonic.
  EXPECT_EQ(text_of(none->menu_action(Symbol{"MENUE1_1_9"})), "Programm beenden\tCtrl+B");
}

// Letters are unique per menu and not across menus: "&Fenster" on the bar has the same letter as
// "&Farben einstellen" in a popup. "Dateibearbeitung" comes after "Darstellungen", finds d taken
// and moves on to a.
TEST_F(MenuExtraTest, MenuBarEntriesTakeTheirFirstLetterUnlessTaken) {
  auto menu = build(main_window_definition());
  std::vector<std::string> shown;
  for (const QAction* action : menu->menu_bar()->actions()) shown.push_back(text_of(action));
  EXPECT_EQ(shown, (std::vector<std::string>{"&Programm", std::string("&Nachbarblätter"_cp), "&Blattwahl", "&Darstellungen",
                                             "D&ateibearbeitung", "&Informationen", "&Fenster", "&Hilfe", "&WWW",
                                             "&Offline"}));
  // The menu bar is installed as the window's menu widget, which later cases use to tell whether a
  // window has a menu at all.
  EXPECT_EQ(window.menuWidget(), menu->menu_bar());
}

// The first marker on a letter wins. A later caption that claims the same letter loses its marker
// and is treated like one without any.
TEST_F(MenuExtraTest, SecondExplicitHotKeyOnTheSameLetterIsReplaced) {
  Definition d;
  d.add(bar_entry("M1", "DATEI", 0), "Datei");
  d.add(command("M1_1", "A"), "&Anzeigen");
  d.add(command("M1_2", "B"), "&Ausgabe");
  d.add(command("M1_3", "C"), "Umrechnen");
  d.add(command("M1_4", "D"), "&");  // a marker without character is dropped
  auto menu = build(std::move(d));
  const auto& texts = menu->texts().at(0);
  EXPECT_EQ(texts[1].caption, "&Anzeigen");
  EXPECT_EQ(texts[2].caption, "Au&sgabe");  // a is taken, u is reserved by "Umrechnen"
  EXPECT_EQ(texts[3].caption, "&Umrechnen");
  EXPECT_EQ(texts[4].caption, "");
}

// 21 entries ask for a key, one more than the table takes. The first twenty in menu order are
// kept, and the last entry still exists as a menu item with its own id.
TEST_F(MenuExtraTest, AtMostTwentyAcceleratorsAsWindowShortcuts) {
  Definition d;
  d.add(bar_entry("M1", "DATEI", 0), "Datei");
  // The keys run from 0x41, the letter A, to 0x55, the letter U, so no two entries share one. Even
  // entries have flags 8 and odd ones none, which lets the records show both translations.
  for (int i = 0; i < 21; ++i)
    d.add(keyed("K" + std::to_string(i), "RUN" + std::to_string(i), 0x41 + i, i % 2 == 0 ? std::optional<int>(8) : std::nullopt,
                "Key"),
          "Eintrag " + std::to_string(i));
  auto menu = build(std::move(d));
  ASSERT_NE(menu->accelerator(), nullptr);
  const auto& records = menu->accelerator()->records();
  ASSERT_EQ(records.size(), 20u);
  EXPECT_EQ(menu->accelerator()->shortcuts().size(), 20u);
  EXPECT_EQ(window.findChildren<QShortcut*>().size(), 20);
  // Flags 8 become Ctrl, and the virtual-key flag is set in either case, also for entry 1, which
  // gives no flags.
  EXPECT_EQ(records[0].flags, kAccelVirtKey | kAccelCtrl);
  EXPECT_EQ(records[1].flags, kAccelVirtKey);
  // A record refers to its item by the same id that SUCHEITEM returns.
  EXPECT_EQ(records[19].command, menu->SUCHEITEM(Symbol{"K19"}));
  // Ids count items from 1, starting above kFirstId. K20 is at index 21 behind the menu-bar entry,
  // so it is item 22.
  EXPECT_EQ(menu->SUCHEITEM(Symbol{"K20"}), MENUEXTRA::kFirstId + 22);
  for (const QShortcut* s : window.findChildren<QShortcut*>()) EXPECT_EQ(s->context(), Qt::WindowShortcut);
}

TEST_F(MenuExtraTest, AcceleratorKeysRunTheirCommandsButNotForDisabledEntries) {
  auto menu = build(main_window_definition());
  // The portable text is the same in every locale, so the names below can be compared as plain
  // strings.
  std::map<QString, QShortcut*> by_key;
  for (QShortcut* s : menu->accelerator()->shortcuts()) by_key[s->key().toString(QKeySequence::PortableText)] = s;
  ASSERT_EQ(by_key.size(), 5u);
  ASSERT_TRUE(by_key.count("Ctrl+B") && by_key.count("Alt+1") && by_key.count("Alt+3") && by_key.count("F1") &&
              by_key.count("Ctrl+F1"));
  // Raising the signal directly runs the command without a shown, active window, which real key
  // presses would need.
  emit by_key["Alt+3"]->activated();
  emit by_key["F1"]->activated();
  emit by_key["Ctrl+F1"]->activated();
  EXPECT_EQ(events, (std::vector<std::string>{"INFOBESTELLTK100", "HILHANDBUCHINDEX", "HILHANDBUCHSCHLAGWORT"}));
  menu->DISABLEITEM(Symbol{"MENUE1_1_9"});
  emit by_key["Ctrl+B"]->activated();
  // The count is still three, so the key of the disabled entry has run nothing. The shortcut
  // object itself remains, and enabling the entry makes the same one work again.
  EXPECT_EQ(events.size(), 3u);
  menu->ENABLEITEM(Symbol{"MENUE1_1_9"});
  emit by_key["Ctrl+B"]->activated();
  EXPECT_EQ(events.back(), "PROBEENDEN");
}

// A command may end the menu it was chosen from while Qt is still inside the mouse handler of the
// popup or button. The widgets must then survive until that handler has returned, or it would go
// on working on a deleted object. Both ways of choosing are tried, first the popup, then the tool
// bar.
TEST_F(MenuExtraTest, ACommandThatDestroysItsOwnMenuLeavesItUntilTheClickIsHandled) {
  // The window has to be shown and laid out first, since the clicks below go to positions taken
  // from the real geometry.
  window.show();
  QApplication::processEvents();
  std::unique_ptr<MENUEXTRA> menu;
  bool delivering = false;
  for (const bool from_tool_bar : {false, true}) {
    Definition d = main_window_definition();
    // The handler reaches the menu through the outer pointer, which is set by the time a click
    // arrives. In the second round the new menu is built before the assignment deletes the old
    // object, so that deletion takes place with a newer menu already on the window.
    menu = std::make_unique<MENUEXTRA>(
        window, std::move(d.items), [&](const Symbol& s) {
          events.push_back(s.name);
          menu->DESTROY();
        }, 1, std::vector<MenuLanguage>{std::move(d.texts)}, write_strip(dir, 23));
    QWidget* sender = nullptr;
    QPoint at;
    if (from_tool_bar) {
      // A click goes to a widget, not to an action, so the button that the tool bar made for the
      // action is looked up.
      sender = menu->tool_bar()->widgetForAction(menu->tool_button(Symbol{"MENUE1_8_1"}));
      at = sender->rect().center();
    } else {
      QAction* programm = menu->menu_action(Symbol{"MENUE1_1"});
      // Opens the popup with a real click on its title, so that the following click runs through
      // the same Qt code as a user's.
      QTest::mouseClick(menu->menu_bar(), Qt::LeftButton, {}, menu->menu_bar()->actionGeometry(programm).center());
      auto* popup = programm->menu();
      ASSERT_TRUE(popup->isVisible());
      sender = popup;
      at = popup->actionGeometry(menu->menu_action(Symbol{"MENUE1_1_2"})).center();
      // Moving the pointer onto the entry first makes it the popup's current entry before the
      // button is pressed.
      QTest::mouseMove(popup, at);
    }
    ASSERT_NE(sender, nullptr);
    const QPointer<QWidget> alive(sender);
    bool gone_while_delivering = false;
    // Notes whether the widget dies during the click. The flag is a local of this round, which is
    // enough because the widget is gone before the round ends.
    QObject::connect(sender, &QObject::destroyed, [&] { gone_while_delivering = delivering; });
    delivering = true;
    QTest::mouseClick(sender, Qt::LeftButton, {}, at);
    delivering = false;
    EXPECT_EQ(events.back(), from_tool_bar ? "HILHANDBUCHSENSITIV" : "PROFARBENEINSTELLEN");
    EXPECT_FALSE(gone_while_delivering) << from_tool_bar;
    // The menu lets go of its bar at once, although the widgets themselves still exist at this
    // point.
    EXPECT_EQ(menu->menu_bar(), nullptr);
    // No event loop is running in the test, so the pending deferred deletions have to be sent
    // explicitly. Without this the widgets would still be there at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "gone once the click has been handled";
    EXPECT_EQ(window.findChild<QToolBar*>(), nullptr);
  }
}

// A separator stands only between groups that have buttons. The five menus between the neighbour
// sheets and the help menu have no pictures and add nothing, so three groups give two separators.
TEST_F(MenuExtraTest, ToolBarGroupsButtonsOfEachPopupBehindOneSeparator) {
  auto menu = build(main_window_definition());
  ASSERT_NE(menu->tool_bar(), nullptr);
  EXPECT_EQ(window.findChild<QToolBar*>(), menu->tool_bar());
  std::vector<std::string> layout;
  for (QAction* a : menu->tool_bar()->actions()) {
    if (a->isSeparator()) {
      layout.push_back("|");
      continue;
    }
    // An action carries no item name, so its name is found by comparing it with the button of each
    // expected item.
    for (const char* name : {"MENUE1_1_7", "MENUE1_1_13", "MENUE1_2_1", "MENUE1_2_2", "MENUE1_2_3", "MENUE1_2_4",
                             "MENUE1_8_1"})
      if (menu->tool_button(Symbol{name}) == a) layout.push_back(name);
  }
  EXPECT_EQ(layout, (std::vector<std::string>{"MENUE1_1_7", "MENUE1_1_13", "|", "MENUE1_2_1", "MENUE1_2_2",
                                              "MENUE1_2_3", "MENUE1_2_4", "|", "MENUE1_8_1"}));
  // Picture -3 is the third picture of the strip.
  const QImage picture = menu->tool_button(Symbol{"MENUE1_2_2"})->icon().pixmap(16, 16).toImage();
  // The mask drops the alpha byte, which may differ after the way through the pixmap. A red part
  // of 3 proves that picture 3 was cut out, and the centre pixel keeps clear of the edges.
  EXPECT_EQ(picture.pixel(8, 8) & 0xFFFFFFu, qRgb(3, 100, 200) & 0xFFFFFFu);

  emit menu->tool_button(Symbol{"MENUE1_2_4"})->triggered();
  EXPECT_EQ(events, std::vector<std::string>{"NACHBARWEST"});
}

// Negative picture numbers need the strip. When none is given they are cleared from the items, so
// the four neighbour entries lose their buttons and their group leaves no separator behind.
TEST_F(MenuExtraTest, BitmapPicturesWithoutBitmapGiveNoButton) {
  auto d = main_window_definition();
  auto menu = std::make_unique<MENUEXTRA>(window, std::move(d.items), nullptr, 1,
                                          std::vector<MenuLanguage>{std::move(d.texts)});
  EXPECT_FALSE(menu->items()[21].nImage.has_value());  // "Nördliches Blatt", picture -2
  EXPECT_EQ(menu->tool_button(Symbol{"MENUE1_2_1"}), nullptr);
  ASSERT_NE(menu->tool_button(Symbol{"MENUE1_1_7"}), nullptr);  // stock pictures stay
  int separators = 0;
  for (QAction* a : menu->tool_bar()->actions()) separators += a->isSeparator() ? 1 : 0;
  EXPECT_EQ(separators, 1);  // only before the help button
}

// Counts the changes of an action's state.
struct ChangeCounter {
  // QAction::changed is raised for a change of any property, and one call may raise it more than
  // once. The cases therefore compare counts before and after a call instead of expecting a fixed
  // number.
  explicit ChangeCounter(QAction* a) { QObject::connect(a, &QAction::changed, a, [this] { ++count; }); }
  int count = 0;
};

// The item's flag decides whether anything is done. A call that finds the flag already as wanted
// returns without touching the two actions, which would otherwise raise further changes.
TEST_F(MenuExtraTest, StateCallsChangeMenuEntryAndButtonTogetherOnlyWhenTheFlagChanges) {
  auto menu = build(main_window_definition());
  const Symbol item{"MENUE1_2_1"};
  QAction* entry = menu->menu_action(item);
  QAction* button = menu->tool_button(item);
  // The counters connect to these actions, so both must exist before the case goes on.
  ASSERT_TRUE(entry && button);
  ChangeCounter entry_changes(entry);
  ChangeCounter button_changes(button);

  menu->CHECKITEM(item);
  EXPECT_TRUE(menu->ISCHECKED(item));
  EXPECT_TRUE(entry->isChecked());
  EXPECT_TRUE(button->isChecked());
  const int entry_after_check = entry_changes.count;
  const int button_after_check = button_changes.count;
  EXPECT_GT(entry_after_check, 0);
  EXPECT_GT(button_after_check, 0);
  menu->CHECKITEM(item);
  EXPECT_EQ(entry_changes.count, entry_after_check);
  EXPECT_EQ(button_changes.count, button_after_check);

  menu->UNCHECKITEM(item);
  EXPECT_FALSE(entry->isChecked());
  EXPECT_FALSE(button->isChecked());

  menu->DISABLEITEM(item);
  EXPECT_TRUE(menu->ISDISABLED(item));
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_FALSE(button->isEnabled());
  const int entry_after_disable = entry_changes.count;
  menu->DISABLEITEM(item);
  EXPECT_EQ(entry_changes.count, entry_after_disable);
  menu->ENABLEITEM(item);
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_TRUE(button->isEnabled());

  // An unknown name changes nothing and finds nothing.
  menu->CHECKITEM(Symbol{"MENUE1_99"});
  // -1 means not found. State calls with such a name are ignored, and queries answer false.
  EXPECT_EQ(menu->SUCHEITEM(Symbol{"MENUE1_99"}), -1);
  EXPECT_FALSE(menu->ISCHECKED(Symbol{"MENUE1_99"}));
  EXPECT_EQ(menu->SUCHEITEM(Symbol{"MENUE1_1_2"}), MENUEXTRA::kFirstId + 2);
}

// The flags in the definition are applied to the menu entry when the menu is built but not to its
// button. Entry and button can therefore differ until a call really changes the flag.
TEST_F(MenuExtraTest, EntryDefinedCheckedShowsItsMarkButNoPressedButton) {
  auto d = main_window_definition();
  d.items[21].lChecked = true;   // "Nördliches Blatt"
  d.items[22].lDisabled = true;  // "Östliches Blatt"
  auto menu = build(std::move(d));
  const Symbol north{"MENUE1_2_1"};
  const Symbol east{"MENUE1_2_2"};
  EXPECT_TRUE(menu->menu_action(north)->isChecked());
  EXPECT_FALSE(menu->tool_button(north)->isChecked());
  EXPECT_FALSE(menu->menu_action(east)->isEnabled());
  EXPECT_TRUE(menu->tool_button(east)->isEnabled());
  // The calls can be chained, as each returns the menu.
  menu->CHECKITEM(north).DISABLEITEM(east);  // the flags are set already: nothing changes
  EXPECT_FALSE(menu->tool_button(north)->isChecked());
  EXPECT_TRUE(menu->tool_button(east)->isEnabled());
}

// Qt flips the mark of a checkable action when it is triggered. The mark has to follow the item's
// flag instead, so a checked entry stays checked after it is chosen, and its command decides
// whether to change the flag.
TEST_F(MenuExtraTest, ChoosingAnEntryRunsItsCommandAndKeepsTheMarkOfItsFlag) {
  auto menu = build(main_window_definition());
  const Symbol greeting{"MENUE1_1_16"};
  menu->CHECKITEM(greeting);
  menu->menu_action(greeting)->trigger();
  menu->menu_action(Symbol{"MENUE1_1_2"})->trigger();
  EXPECT_EQ(events, (std::vector<std::string>{"PROBEGRUESSUNG", "PROFARBENEINSTELLEN"}));
  EXPECT_TRUE(menu->menu_action(greeting)->isChecked());
  EXPECT_FALSE(menu->menu_action(Symbol{"MENUE1_1_2"})->isChecked());
}

TEST_F(MenuExtraTest, ButtonsDescribeThemselvesInTheLanguageShownLast) {
  // Shown first without texts, then in a language of its own: every button, also the one of a
  // menu-bar entry, takes the description of its entry.
  std::vector<MenuItemDef> items{bar_entry("M1", "MENU1", 0), command("C1", "RUN1", 4)};
  // A picture on a menu-bar entry gives a button as well, although the entry opens a popup.
  items[0].nImage = 2;
  MENUEXTRA menu(window, items, nullptr, 0);
  menu.SPRACHEARRAY({{"Datei", "Dateien bearbeiten"}, {"Speichern", "Speichert die Datei"}});
  ASSERT_NE(menu.tool_button(Symbol{"M1"}), nullptr);
  ASSERT_NE(menu.tool_button(Symbol{"C1"}), nullptr);
  EXPECT_EQ(menu.tool_button(Symbol{"M1"})->statusTip(), QStringLiteral("Dateien bearbeiten"));
  EXPECT_EQ(menu.tool_button(Symbol{"C1"})->statusTip(), QStringLiteral("Speichert die Datei"));
}

// Disabling everything sets the flag of each item and enabling clears it again. An earlier
// disabled state is not restored: items 3 and 5 were disabled in the definition and end up
// enabled.
TEST_F(MenuExtraTest, DisableAllThenEnableAllLeavesEveryEntryEnabled) {
  auto d = main_window_definition();
  d.items[3].lDisabled = true;  // a separator
  d.items[5].lDisabled = true;  // "Fenster und Datenblatt drucken"
  auto menu = build(std::move(d));
  menu->DISABLEALLITEMS();
  EXPECT_FALSE(menu->menu_action(Symbol{"MENUE1_1_2"})->isEnabled());
  EXPECT_FALSE(menu->menu_action(Symbol{"MENUE1_1"})->isEnabled());
  EXPECT_FALSE(menu->tool_button(Symbol{"MENUE1_8_1"})->isEnabled());
  menu->ENABLEALLITEMS();
  // Checks the flags themselves, because the separator at index 3 has no name under which its
  // action could be looked up.
  for (const auto& item : menu->items()) EXPECT_FALSE(item.lDisabled);
  EXPECT_TRUE(menu->menu_action(Symbol{"MENUE1_1_7"})->isEnabled());
  EXPECT_TRUE(menu->tool_button(Symbol{"MENUE1_1_7"})->isEnabled());
  EXPECT_TRUE(menu->menu_action(Symbol{"MENUE1_1"})->isEnabled());
}

// A main window whose own methods run its menu's commands.
class CommandWindow : public QMainWindow, public MenuCommandOwner {
 public:
  // Only records the name. An owner with this interface receives the commands without any handler
  // being passed.
  void run_menu_command(const Symbol& symEvent) override { run.push_back(symEvent.name); }
  std::vector<std::string> run;
};

// Owner and definitions alone, or with the further arguments in their order (language, texts,
// automatic update, picture strip, hot-key mode): the commands reach the owner's methods.
TEST_F(MenuExtraTest, CommandsRunTheOwnersMethodsByTheirEventNames) {
  CommandWindow owner;
  auto d = main_window_definition();
  {
    // The inner block ends this menu before the next one is put on the same owner. The items are
    // copied here, since the definition is needed again below.
    MENUEXTRA bare(owner, d.items);
    EXPECT_EQ(owner.menuWidget(), nullptr) << "no texts: the owner gets no menu";
    EXPECT_FALSE(bare.auto_update().has_value());
    // Supplying texts creates the menu that the constructor held back.
    bare.SPRACHEARRAY(d.texts);
    ASSERT_EQ(owner.menuWidget(), bare.menu_bar());
    bare.menu_action(Symbol{"MENUE1_1_2"})->trigger();
    EXPECT_EQ(owner.run, std::vector<std::string>{"PROFARBENEINSTELLEN"});
  }
  // Clears the command of the first menu, so that the final comparison sees only what the second
  // one ran.
  owner.run.clear();
  MENUEXTRA menu(owner, d.items, 1, std::vector<MenuLanguage>{d.texts}, 6, write_strip(dir, 23), 0);
  EXPECT_EQ(menu.auto_update(), 6);
  EXPECT_EQ(text_of(menu.menu_action(Symbol{"MENUE1_1_9"})), "Programm beenden\tCtrl+B") << "mode 0: no hot keys";
  ASSERT_NE(menu.tool_button(Symbol{"MENUE1_2_1"}), nullptr) << "a picture of the strip";
  menu.tool_button(Symbol{"MENUE1_2_1"})->trigger();
  ASSERT_NE(menu.accelerator(), nullptr);
  // A button and a shortcut are both used, to show that each way leads to the same method of the
  // owner.
  for (QShortcut* shortcut : menu.accelerator()->shortcuts())
    if (shortcut->key() == QKeySequence(QStringLiteral("Ctrl+B"))) emit shortcut->activated();
  EXPECT_EQ(owner.run, (std::vector<std::string>{"NACHBARNORD", "PROBEENDEN"}));

  // An owner that runs no commands of its own: choosing an entry does nothing.
  QMainWindow plain;
  MENUEXTRA quiet(plain, d.items, 1, std::vector<MenuLanguage>{d.texts});
  quiet.menu_action(Symbol{"MENUE1_1_2"})->trigger();
  EXPECT_EQ(plain.menuWidget(), quiet.menu_bar());
}

// Two states are told apart: with no text list there is no menu widget at all, while language 0
// with a list present gives a menu whose captions are empty.
TEST_F(MenuExtraTest, WithoutTextsTheOwnerGetsNoMenuAndLanguageZeroShowsNoTexts) {
  auto d = main_window_definition();
  auto untitled = std::make_unique<MENUEXTRA>(window, d.items, nullptr, 1);
  EXPECT_EQ(window.menuWidget(), nullptr);
  untitled.reset();

  // Item 1 is "Farben einstellen". Its flag is kept in the item from the start, but the mark
  // appears on the action only once a language is shown.
  d.items[1].lChecked = true;
  auto bare = std::make_unique<MENUEXTRA>(window, d.items, nullptr, 0, std::vector<MenuLanguage>{d.texts});
  EXPECT_EQ(window.menuWidget(), bare->menu_bar());
  EXPECT_EQ(text_of(bare->menu_action(Symbol{"MENUE1_1_2"})), "");
  EXPECT_FALSE(bare->menu_action(Symbol{"MENUE1_1_2"})->isChecked());
  EXPECT_TRUE(bare->ISCHECKED(Symbol{"MENUE1_1_2"}));

  // A language of its own replaces the list and is shown at once.
  bare->SPRACHEARRAY(d.texts);
  EXPECT_EQ(text_of(bare->menu_action(Symbol{"MENUE1_1_2"})), "&Farben einstellen");
  EXPECT_TRUE(bare->menu_action(Symbol{"MENUE1_1_2"})->isChecked());
  EXPECT_EQ(bare->texts().size(), 1u);
}

// After DESTROY nothing is left on the window and the item list no longer finds a name. The object
// itself stays usable, and later state calls have no effect.
TEST_F(MenuExtraTest, DestroyRemovesMenuToolBarAndShortcuts) {
  auto menu = build(main_window_definition());
  menu->DESTROY();
  EXPECT_EQ(window.menuWidget(), nullptr);
  EXPECT_EQ(window.findChild<QToolBar*>(), nullptr);
  EXPECT_TRUE(window.findChildren<QShortcut*>().isEmpty());
  EXPECT_EQ(menu->SUCHEITEM(Symbol{"MENUE1_1_2"}), -1);
  menu->CHECKITEM(Symbol{"MENUE1_1_2"});  // harmless after the end
}

}  // namespace
}  // namespace bx::library
