// The commands of the menu "Programm": the switches with their menu marks, the tool tips reaching
// the mask and the windows, the graphic-window font setting through its three commands, the
// question before renewing the index files; and the web commands and the folder chooser.

#include <QDialog>
#include <QFont>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "library/functions/ini_func.h"
#include "library/menu/menuextra.h"
#include "platform/qt/qtext.h"
#include "shell/menu/menu_definition.h"
#include "shell/message/dlgmsg.h"
#include "shell/settings/font_setting.h"
#include "shell/web/openurl.h"
#include "shell_fixture.h"
#include "support/fake_launcher.h"

namespace bx::test {
namespace {

using shell::PROFIL;

// The fixture builds the shell before each test body, so every test starts with a complete menu
// whose commands can be run by name.
class ProgramCommandsTest : public ShellTest {
 protected:
  ProgramCommandsTest() { make_shell(); }
  // Reads the mark from the live menu rather than from PROFIL, so a command that changes its
  // setting but forgets the menu shows up as a difference between the two.
  bool checked(const char* item) const { return shell_->menu()->ISCHECKED({item}); }
};

TEST_F(ProgramCommandsTest, SwitchesFlipTheirSettingAndMark) {
  struct Switch {
    const char* command;
    // Points into the global PROFIL, so the value read after each command is the current one and
    // not a copy taken when the table was built.
    bool* setting;
    const char* item;
  };
  for (const Switch& s : {Switch{"PROBEGRUESSUNG", &PROFIL.lBegruessung, "MENUE1_1_16"},
                          Switch{"PROENDENACHFRAGE", &PROFIL.lEndeNachfrage, "MENUE1_1_8"},
                          Switch{"PROTOOLTIPEINSTELLEN", &PROFIL.lTooltip, "MENUE1_1_15"}}) {
    // The starting value is read rather than assumed, so the check holds whichever default the
    // profile has; the second run of the command puts the setting back.
    const bool before = *s.setting;
    EXPECT_TRUE(shell_->run_command(s.command));
    EXPECT_EQ(*s.setting, !before) << s.command;
    EXPECT_EQ(checked(s.item), !before) << s.command;
    EXPECT_TRUE(shell_->run_command(s.command));
    EXPECT_EQ(*s.setting, before) << s.command;
    EXPECT_EQ(checked(s.item), before) << s.command;
  }
}

TEST_F(ProgramCommandsTest, ToolTipSwitchReachesTheMaskAndEveryWindow) {
  TestWindow mask("MASKE", nullptr);
  // The mask is registered by hand through the global pointer, because it is not among the windows
  // that open() creates.
  shell::oKoordMaske = &mask;
  shell_->PROTOOLTIPEINSTELLEN();
  EXPECT_EQ(mask.calls["TOOLTIPNEU"], 1) << "also with no child window open";
  TestWindow* a = open("BLATTSCHNITT");
  TestWindow* b = open("STEUER");
  shell_->PROTOOLTIPEINSTELLEN();
  EXPECT_EQ(mask.calls["TOOLTIPNEU"], 2);
  EXPECT_EQ(a->calls["TOOLTIPNEU"], 1);
  EXPECT_EQ(b->calls["TOOLTIPNEU"], 1);
  // The mask lives on this test's stack, so the global pointer must be cleared before it goes out
  // of scope; otherwise it would dangle while the fixture is torn down.
  shell::oKoordMaske = nullptr;
}

TEST(FontSetting, StyleCodesAndTheCodingOfTheSetting) {
  struct Case {
    int weight;
    bool italic;
    int code;
  };
  // The units digit comes from the weight and italic adds 10: 300 and lighter give 1, 400 and 600
  // give 0, 700 and heavier give 2. So 800 in italic is 2 + 10 = 12.
  for (const Case& c : {Case{300, false, 1}, Case{100, false, 1}, Case{600, false, 0}, Case{400, true, 10},
                        Case{700, false, 2}, Case{800, true, 12}})
    EXPECT_EQ(shell::font_style_code(c.weight, c.italic), c.code) << c.weight;
  // The setting is one letter, the style code padded to two digits, then the face name. The fixed
  // width lets the code and the face be cut out by position, as setting_style and setting_face do
  // below.
  EXPECT_EQ(shell::truetype_setting(12, "Arial"), "T12Arial");
  EXPECT_EQ(shell::truetype_setting(2, "Times New Roman"), "T02Times New Roman");
  // Only the first letter is replaced and the rest is kept; an empty setting becomes the letter
  // alone.
  EXPECT_EQ(shell::setting_with_letter('F', "T02Arial"), "F02Arial");
  EXPECT_EQ(shell::setting_with_letter('F', ""), "F");
  // A letter followed by blanks counts as no choice, while a letter followed by a style code
  // counts as one even without a face name.
  EXPECT_FALSE(shell::font_chosen("F  "));
  EXPECT_TRUE(shell::font_chosen("F02"));
  EXPECT_EQ(shell::setting_style("T12Arial"), 12);
  EXPECT_EQ(shell::setting_face("T12Arial"), "Arial");
}

TEST_F(ProgramCommandsTest, FontCommandsChooseSwitchAndRestoreTheGraphicFont) {
  FakeFontDialog fonts;
  TestWindow* graphic = open("BLATTSCHNITT");
  // Start from an empty setting, so that the first command finds no earlier font to restore.
  PROFIL.cGraphikFont.clear();

  // No font chosen yet: "TrueType-Font aktivieren" asks for one; a cancel changes nothing.
  EXPECT_TRUE(shell_->run_command("PROTRUETYPEFONT"));
  EXPECT_EQ(fonts.requests.size(), 1u);
  EXPECT_EQ(PROFIL.cGraphikFont, "");
  EXPECT_EQ(graphic->calls["FONTNEU"], 0);

  // Bold is weight 700, code 2, and italic adds 10, which gives the 12 in "T12Arial". The point
  // size of 10 does not enter the setting.
  QFont arial(QStringLiteral("Arial"), 10);
  arial.setWeight(QFont::Bold);
  arial.setItalic(true);
  fonts.answer = arial;
  shell_->PROTRUETYPEFONT();
  EXPECT_EQ(PROFIL.cGraphikFont, "T12Arial");
  EXPECT_EQ(PROFIL.cFontName, std::optional<std::string>("Arial"));
  EXPECT_EQ(PROFIL.nFontStil, 12);
  EXPECT_TRUE(checked("MENUE1_1_4"));
  EXPECT_FALSE(checked("MENUE1_1_5"));
  EXPECT_EQ(graphic->calls["FONTNEU"], 1);

  // The same font again: no change, no notice.
  shell_->PROFONTEINSTELLEN();
  EXPECT_EQ(graphic->calls["FONTNEU"], 1);

  shell_->PROSTANDARDFONT();
  // Only the letter changes from T to F. Style and face stay in the text, which is what lets
  // PROTRUETYPEFONT bring the font back later, although cFontName and nFontStil are already
  // cleared.
  EXPECT_EQ(PROFIL.cGraphikFont, "F12Arial");
  EXPECT_FALSE(PROFIL.cFontName.has_value());
  EXPECT_EQ(PROFIL.nFontStil, 0);
  EXPECT_FALSE(checked("MENUE1_1_4"));
  EXPECT_TRUE(checked("MENUE1_1_5"));
  EXPECT_EQ(graphic->calls["FONTNEU"], 2);
  shell_->PROSTANDARDFONT();
  EXPECT_EQ(graphic->calls["FONTNEU"], 2) << "already the standard font";

  // The requests are counted before the call, so the check does not depend on how many dialogs the
  // steps above opened.
  const std::size_t dialogs_before = fonts.requests.size();
  shell_->PROTRUETYPEFONT();
  EXPECT_EQ(fonts.requests.size(), dialogs_before) << "restored without a dialog";
  EXPECT_EQ(PROFIL.cGraphikFont, "T12Arial");
  EXPECT_EQ(PROFIL.cFontName, std::optional<std::string>("Arial"));
  EXPECT_EQ(PROFIL.nFontStil, 12);
  EXPECT_EQ(graphic->calls["FONTNEU"], 3);
}

TEST_F(ProgramCommandsTest, IndexRenewalOnlyAfterYesAndAFailedReopeningEndsTheProgram) {
  const std::string index = home.folder() + "TKMENR.NTX";
  std::ofstream(index) << "index";
  int answer = 2;  // No
  std::vector<std::string> texts;
  // The answer is captured by reference, so setting it to 1 further down changes the reply of this
  // same handler. The texts are collected to show afterwards which questions were asked.
  dialogs.answer = [&answer, &texts](QDialog& d) {
    texts.push_back(box_text(d));
    d.done(answer);
    return d.result();
  };
  shell_->show();
  shell_->PROINDEXNEU();
  EXPECT_EQ(dialogs.runs, 1);
  EXPECT_TRUE(std::filesystem::exists(index));
  EXPECT_TRUE(PROFIL.lEndeNachfrage);
  EXPECT_TRUE(shell_->isVisible());

  // Yes: the index file goes; with no register tables in the folder the reopening fails, and the
  // program ends without asking, its question still switched on for the next start.
  answer = 1;
  const int questions = dialogs.runs;
  shell_->PROINDEXNEU();
  EXPECT_FALSE(std::filesystem::exists(index));
  EXPECT_TRUE(PROFIL.lEndeNachfrage);
  EXPECT_FALSE(shell_->isVisible());
  // The question about the renewal is itself one run; the failed reopening may add boxes of its
  // own, hence a lower bound instead of an exact count.
  EXPECT_GE(dialogs.runs, questions + 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Programm beenden?"), 0);
  // The stored value counts as well as the one in memory, since the next start reads the INI file.
  EXPECT_EQ(library::GETINISTRING("Config", "EndeNachfrage", shell::user_ini()), "T");
}

TEST_F(ProgramCommandsTest, IndexRenewalFromTheMenuEndsTheProgramOnceItsEventIsHandled) {
  dialogs.answer = [](QDialog& d) {
    d.done(1);  // Yes
    return 1;
  };
  shell_->show();
  // The command runs from its menu entry: the close, which destroys that menu, waits for it.
  EXPECT_TRUE(shell_->run_command("PROINDEXNEU"));
  // Unlike the direct call in the test above, the window still stands when the command returns;
  // the close is carried out only by processEvents.
  EXPECT_TRUE(shell_->isVisible());
  EXPECT_EQ(shell::oShell, shell_.get());
  QApplication::processEvents();
  EXPECT_FALSE(shell_->isVisible());
  EXPECT_EQ(shell::oShell, nullptr);
  EXPECT_EQ(library::GETINISTRING("Config", "EndeNachfrage", shell::user_ini()), "T");
}

TEST_F(ProgramCommandsTest, WebCommandsOpenTheMakersPagesAndAFailureIsReported) {
  FakeLauncher launcher;
  for (const char* command : {"WWWONLINEINFO", "WWWFAQ", "WWWHISTORIE", "WWWBESTELLONLINE"})
    EXPECT_TRUE(shell_->run_command(command));
  ASSERT_EQ(launcher.starts.size(), 4u);
  const std::vector<std::string> paths{"/h_blxa_d.htm", "/s_faq_d.htm#blattix", "/pdf/hist_blx_d.pdf",
                                       "/bestell/blx_be_d.htm"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(launcher.starts[i].program, "xdg-open");
    ASSERT_EQ(launcher.starts[i].args.size(), 1u);
    const std::string& url = launcher.starts[i].args[0];
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    // Only the end of the address is compared, so the host may change without touching this test.
    EXPECT_EQ(url.substr(url.size() - paths[i].size()), paths[i]);
  }
  launcher.starts.clear();
  EXPECT_TRUE(shell::OPENURL(""));
  ASSERT_EQ(launcher.starts.size(), 1u);
  EXPECT_NE(launcher.starts[0].args[0].find("/home.de.htm"), std::string::npos) << "empty: the home page";

  // With the launcher refusing to start, OPENURL must return false and leave the address in the
  // message object, so that the user can see which page failed.
  launcher.start_ok = false;
  EXPECT_FALSE(shell::OPENURL("https://example.org/"));
  ASSERT_NE(shell::oMeldung, nullptr);
  EXPECT_NE(shell::oMeldung->GETFEHLER().find("https://example.org/"), std::string::npos);
}

TEST_F(ProgramCommandsTest, MapServiceMethodsRunWhatTheMaskInstalledAndNothingWithoutIt) {
  shell_->PROMAPSERVICEOTM().PROMAPSERVICEGM().PROMAPSERVICEGE().PROMAPSERVICEINFO();  // no mask: nothing
  std::vector<std::string> ran;
  for (const char* command : {"PROMAPSERVICEOTM", "PROMAPSERVICEGM", "PROMAPSERVICEGE", "PROMAPSERVICEINFO"})
    shell_->set_command(command, [&ran, command] { ran.emplace_back(command); });
  // Called in the reverse of the order in which they were installed, so a method wired to the
  // wrong command would show in the recorded list.
  shell_->PROMAPSERVICEINFO().PROMAPSERVICEGE().PROMAPSERVICEGM().PROMAPSERVICEOTM();
  EXPECT_EQ(ran, (std::vector<std::string>{"PROMAPSERVICEINFO", "PROMAPSERVICEGE", "PROMAPSERVICEGM", "PROMAPSERVICEOTM"}));
}

TEST_F(ProgramCommandsTest, OrderFormOpensWithTheDesktopOrIsReportedMissing) {
  FakeLauncher launcher;
  shell_->OFFBESTELLOFFLINE();
  EXPECT_TRUE(launcher.starts.empty());
  // The literal is split after the hex escape because the letters "ff" are hex digits too and
  // would otherwise be read as part of it. The byte d6 is the capital O umlaut in code page 1252.
  EXPECT_EQ(shell::oMeldung->GETFEHLER(), "Fehler beim \xd6" "ffnen des Bestellformulars");
  // A bare header is enough here, as the launcher is a fake and nothing opens the file.
  std::ofstream(home.folder() + "bestellen.pdf") << "%PDF-1.4";
  shell_->OFFBESTELLOFFLINE();
  EXPECT_EQ(launcher.starts, (std::vector<FakeLauncher::Start>{{"xdg-open", {home.folder() + "bestellen.pdf"}}}));
}

// The order form the program ships: one page with the sender, the delivery address and the table
// of sheets, read back with pdftotext. The status text of its menu entry is the program's own
// ("... für das Programm BLATTIX"), whatever the form's heading says.
TEST(OrderForm, ShippedFormIsOnePageWithItsFields) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral(BLATTIX_SOURCE_DIR "/data/info/bestellen.pdf"), QStringLiteral("-")});
  // This also returns false when the process could not be started, so a machine without pdftotext
  // fails here and not at the text comparisons.
  ASSERT_TRUE(p.waitForFinished(20000));
  ASSERT_EQ(p.exitCode(), 0);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // pdftotext ends each page with a form feed, so their number is the number of pages.
  EXPECT_EQ(text.count(QChar('\f')), 1) << "one page";
  for (const char* field : {"Bestellformular", "Absender", "Lieferanschrift", "Blattnummer", "Kartenwerk", "Blattname",
                            "Anzahl", "Unterschrift"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(field))) << field;

  const shell::MenuDefinition menu = shell::main_menu_definition();
  const auto entry = std::find_if(menu.aMenuItems.begin(), menu.aMenuItems.end(),
                                  [](const auto& item) { return item.symEvent.name == "OFFBESTELLOFFLINE"; });
  ASSERT_NE(entry, menu.aMenuItems.end());
  // The texts lie in a list parallel to aMenuItems, so the position of the entry found there
  // selects its description; both lists must keep the same order.
  const std::string description =
      menu.aMenuTexts[0][static_cast<std::size_t>(entry - menu.aMenuItems.begin())].description;
  EXPECT_EQ(platform::to_qstring(description), QStringLiteral("Druckbares Bestellformular für das Programm BLATTIX"));
}

TEST_F(ProgramCommandsTest, FolderChoiceEndsInASlashAndIsEmptyWhenCancelled) {
  FakeFolderDialog folders;
  // The fake dialog has no answer yet, which stands for a cancel: the result is empty, with no
  // slash added, so a caller can tell it from a folder.
  EXPECT_EQ(shell_->GETFOLDER("Ordner"), "");
  ASSERT_EQ(folders.requests.size(), 1u);
  EXPECT_EQ(folders.requests[0].start, QString::fromStdString(home.folder() + "UserData/"));
  EXPECT_EQ(folders.requests[0].title, QStringLiteral("Ordner"));
  folders.answer = QStringLiteral("/tmp/Daten");
  EXPECT_EQ(shell_->GETFOLDER("Ordner"), "/tmp/Daten/");
  // A folder that already ends in a slash must not get a second one.
  folders.answer = QStringLiteral("/tmp/Daten/");
  EXPECT_EQ(shell_->GETFOLDER("Ordner"), "/tmp/Daten/");
}

}  // namespace
}  // namespace bx::test
