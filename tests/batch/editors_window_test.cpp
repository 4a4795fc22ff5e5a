// The control-file and output-file editors: loading and saving byte for byte, the guards of
// saving (empty or unchanged text, the demo control file, a text loaded cut, a failed write), the
// questions before unsaved text is lost, the hand-over of file names with the batch windows and
// the layout of the window.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "batch/editors/dtadateisteuer.h"
#include "editors_fixture.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "shell/globals.h"
#include "shell/main/profile.h"
#include "support/deadline.h"
#include "support/fake_screen.h"
#include "utf16_bytes.h"

namespace bx::batch {
namespace {

using test::read_bytes;
using test::write_bytes;

std::string cp(const char* utf8) { return platform::utf8_to_cp1252(utf8); }

class EditorWindowTest : public ::testing::Test {
 protected:
  EditorWindowTest() {
    test::qt_app();
    shell::set_standard_colours();
    shell::PROFIL.aFarben = shell::PROFIL.aFarbenStandard;
    for (std::size_t i = 0; i < 5; ++i) shell::PROFIL.aFarbPinsel[i] = QBrush(shell::PROFIL.aFarben[i]);
  }
  ~EditorWindowTest() override {
    for (auto& w : windows_) delete w.data();
  }
  template <class Editor>
  Editor& open() {
    auto* w = new Editor(host);
    windows_.emplace_back(w);
    return *w;
  }
  DTADATEISTEUER& steuer() { return open<DTADATEISTEUER>(); }
  DTADATEIAUSGABE& ausgabe() { return open<DTADATEIAUSGABE>(); }
  // The file dialog answers with a path (CP1252), or is cancelled.
  void choose(const std::string& path) { files.answer = {true, {platform::to_qstring(path)}, 1}; }
  void cancel_dialog() { files.answer = {}; }
  // The user types: the text changes and counts as unsaved.
  static void type(DTADATEIEDITOR& e, const std::string& text) {
    e.SetTextValue(text);
    e.SetValueChanged(true);
  }
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string path = host.data() + name;
    write_bytes(platform::fs_path(path), bytes);
    return path;
  }

  test::FakeEditorHost host;
  test::FakeFileDialogs files;
  test::FakeModalDialogs modal;
  std::vector<QPointer<DTADATEIEDITOR>> windows_;
};

std::string every_byte() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

TEST_F(EditorWindowTest, FilesComeBackByteForByteThroughTheTextArea) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"windows-1252, CR LF", cp("* Steuerdatei\r\n5025\r\n//Größe//3544123 5654321\r\n#Köln")},
      {"every byte, line ends among them", every_byte() + "\r\n" + every_byte()},
      {"no-break spaces", "a\xA0" "b\r\n\xA0\r\n"},
      {"utf-8, LF", "#Göttingen\n//Łódź//L5124\n\n"},
      {"utf-8 with byte order mark", "\xEF\xBB\xBF#Zürich\r\n"},
      {"utf-16 le with byte order mark, a surrogate pair and a lone surrogate",
       test::utf16_units(u"\uFEFF#\u0141\u00F3d\u017A \U0001F600\r\n5025 \xD800\r\n", test::Utf16Bytes::little_endian)},
      {"utf-16 be without byte order mark", test::utf16_units(u"#K\u00F6ln\n5025\n", test::Utf16Bytes::big_endian)},
  };
  for (const auto& c : cases) {
    DTADATEISTEUER& e = steuer();
    const std::string source = file("quelle.dat", c.bytes);
    e.EDITORAKTUALISIEREN(source);
    ASSERT_TRUE(host.errors.empty()) << c.name;
    EXPECT_EQ(e.file_name(), source);
    EXPECT_FALSE(e.ValueChanged());
    host.answers = {true};  // "unchanged, save anyway?"
    choose(host.data() + "kopie.dat");
    e.SCHALTSPEICHERN();
    EXPECT_EQ(read_bytes(host.dir.path() / "UserData/kopie.dat"), c.bytes) << c.name;
    EXPECT_EQ(host.questions.back(), cp("Das Editierfeld ist unverändert!\n\nTrotzdem speichern?"));
  }
}

TEST_F(EditorWindowTest, EditedLinesAreSavedWithTheFilesLineEnds) {
  DTADATEISTEUER& e = steuer();
  e.EDITORAKTUALISIEREN(file("a.dat", "5025\r\n5026\r\n"));
  type(e, "5025\n5125\n5026\n");
  choose(host.data() + "a.dat");
  e.SCHALTSPEICHERN();
  EXPECT_TRUE(host.questions.empty()) << "a changed, non-empty text is saved without a question";
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/a.dat"), "5025\r\n5125\r\n5026\r\n");
  EXPECT_FALSE(e.ValueChanged());

  DTADATEIAUSGABE& a = ausgabe();
  a.EDITORAKTUALISIEREN(file("b.bxa", "Müller\n"));
  type(a, "Müller\nMeier\n");
  choose(host.data() + "b.bxa");
  a.SCHALTSPEICHERN();
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/b.bxa"), "Müller\nMeier\n") << "utf-8 stays utf-8 with LF";
}

// A UTF-16 control file shows its characters and saves edits in its own byte order, also when it
// is edited again after saving.
TEST_F(EditorWindowTest, Utf16FilesAreShownDecodedAndSavedAsUtf16) {
  const auto be = [](std::u16string_view units) { return test::utf16_units(units, test::Utf16Bytes::big_endian); };
  DTADATEISTEUER& e = steuer();
  e.EDITORAKTUALISIEREN(file("u.dat", be(u"\uFEFF#K\u00F6ln\r\n5025\r\n")));
  EXPECT_EQ(e.TextValue(), "#Köln\n5025\n");
  type(e, "#Köln\n#Łódź\n5025\n");
  choose(host.data() + "u.dat");
  e.SCHALTSPEICHERN();
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/u.dat"), be(u"\uFEFF#K\u00F6ln\r\n#\u0141\u00F3d\u017A\r\n5025\r\n"));
  type(e, "#Łódź\n5025\n");
  e.SCHALTSPEICHERN();
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/u.dat"), be(u"\uFEFF#\u0141\u00F3d\u017A\r\n5025\r\n"));
}

TEST_F(EditorWindowTest, OpenButtonAsksWithTheEditorsDialogAndTellsTheBatchWindows) {
  test::FakeBatchWindow geo("", ""), eck("", "");
  host.geodata = &geo;
  host.corner = &eck;
  DTADATEISTEUER& e = steuer();
  const std::string path = file("demo.dat", "5025\r\n");
  choose(path);
  e.SCHALTOEFFNEN();
  ASSERT_EQ(files.requests.size(), 1u);
  const platform::FileDialogRequest& r = files.requests[0];
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.title, QStringLiteral("BLATTIX -- Steuerdatei zum Editieren öffnen"));
  EXPECT_EQ(r.folder, platform::to_qstring(host.data()));
  ASSERT_EQ(r.filters.size(), 2);
  EXPECT_EQ(r.filters[0].pattern, QStringLiteral("*.dat;*.txt;*.str;*.asc"));
  EXPECT_EQ(r.filters[1].name, QStringLiteral("Alle Dateien"));
  EXPECT_EQ(e.TextValue(), "5025\n");
  EXPECT_EQ(geo.handed, std::vector<std::string>{path});
  EXPECT_EQ(eck.handed, std::vector<std::string>{path});

  // Cancelled: the name goes, the text stays; printing then has no file.
  cancel_dialog();
  e.SCHALTOEFFNEN();
  EXPECT_EQ(e.file_name(), "");
  EXPECT_EQ(e.TextValue(), "5025\n");
  e.SCHALTDRUCKEN();
  EXPECT_EQ(host.hints.back(), cp("Es ist noch keine Steuerdatei zum Drucken ausgewählt worden!"));

  // A file that cannot be read: the old text under the new name.
  choose(host.data() + "fehlt.dat");
  e.SCHALTOEFFNEN();
  EXPECT_EQ(host.errors.back(), cp("Fehler beim Öffnen der Datei\n") + host.data() + "fehlt.dat");
  EXPECT_EQ(e.file_name(), host.data() + "fehlt.dat");
  EXPECT_EQ(e.TextValue(), "5025\n");
  EXPECT_EQ(geo.handed.size(), 1u);

  // A pipe in the file's place: named with its kind, at once.
  const std::filesystem::path pipe = host.dir.path() / "UserData" / "pipe.dat";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  choose(host.data() + "pipe.dat");
  {
    const test::Deadline deadline("a control file that is a pipe in its editor");
    e.SCHALTOEFFNEN();
  }
  EXPECT_EQ(host.errors.back(), cp("Fehler beim Öffnen der Datei\n") + platform::no_regular_file(pipe, S_IFIFO));
  EXPECT_EQ(e.TextValue(), "5025\n");

  // The output-file editor tells nobody.
  DTADATEIAUSGABE& a = ausgabe();
  choose(file("x.bxa", "x"));
  a.SCHALTOEFFNEN();
  EXPECT_EQ(files.requests.back().title, QStringLiteral("BLATTIX -- Ausgabedatei zum Editieren öffnen"));
  EXPECT_EQ(files.requests.back().filters[0].pattern, QStringLiteral("*.bxa"));
  EXPECT_EQ(geo.handed.size(), 1u);
}

TEST_F(EditorWindowTest, AnEditorOpensWithTheFileOfTheGeodataWindowElseTheCornerWindow) {
  const std::string steuer_geo = file("geo.dat", "geo"), steuer_eck = file("eck.dat", "eck");
  const std::string ausgabe_eck = file("eck.bxa", "eck-ausgabe");
  test::FakeBatchWindow eck(steuer_eck, ausgabe_eck);
  host.corner = &eck;
  EXPECT_EQ(steuer().TextValue(), "eck");
  EXPECT_EQ(ausgabe().TextValue(), "eck-ausgabe");
  test::FakeBatchWindow geo(steuer_geo, "");
  host.geodata = &geo;
  DTADATEISTEUER& e = steuer();
  EXPECT_EQ(e.TextValue(), "geo");
  EXPECT_EQ(e.file_name(), steuer_geo);
  EXPECT_TRUE(geo.handed.empty()) << "the batch windows are the sender";
  EXPECT_EQ(ausgabe().TextValue(), "") << "the geodata window has no output file yet";
}

TEST_F(EditorWindowTest, ShowingAFileRefusesWhileTheTextIsUnsaved) {
  DTADATEISTEUER& e = steuer();
  const std::string a = file("a.dat", "a"), b = file("b.dat", "b");
  e.EDITORAKTUALISIEREN(a);
  type(e, "geändert");
  e.EDITORAKTUALISIEREN(b);
  EXPECT_EQ(host.hints.back(), "Die aktuelle Steuerdatei ist noch nicht gespeichert worden!");
  EXPECT_EQ(e.TextValue(), "geändert");
  EXPECT_TRUE(e.ValueChanged());
  EXPECT_EQ(e.file_name(), a);

  DTADATEIAUSGABE& o = ausgabe();
  type(o, "x");
  o.EDITORAKTUALISIEREN(b);
  EXPECT_EQ(host.errors.back(), "Die aktuelle Ausgabedatei ist noch nicht gespeichert worden!");
  o.SetValueChanged(false);
  o.EDITORAKTUALISIEREN(host.data() + "fehlt.bxa");
  EXPECT_EQ(host.errors.back(), cp("Fehler beim Öffnen der Ausgabedatei\n") + host.data() + "fehlt.bxa");
  const std::size_t boxes = host.errors.size() + host.hints.size();
  o.EDITORAKTUALISIEREN("");
  EXPECT_EQ(host.errors.size() + host.hints.size(), boxes) << "an empty name loads nothing";
}

// "Datei öffnen" is the user's own choice of another file in the dialog: it loads that file over
// unsaved text and asks nothing, where the batch windows' hand-over of a file (above) refuses.
TEST_F(EditorWindowTest, TheOpenButtonLoadsTheChosenFileOverUnsavedTextWithoutAQuestion) {
  DTADATEISTEUER& e = steuer();
  const std::string a = file("a.dat", "a"), b = file("b.dat", "b");
  e.EDITORAKTUALISIEREN(a);
  type(e, "geändert");
  choose(b);
  e.SCHALTOEFFNEN();
  EXPECT_TRUE(host.questions.empty()) << host.questions.front();
  EXPECT_EQ(e.TextValue(), "b");
  EXPECT_FALSE(e.ValueChanged());
  EXPECT_EQ(e.file_name(), b);
}

TEST_F(EditorWindowTest, SavingAnEmptyUnchangedTextAsksTwiceAndNoSavesNothing) {
  DTADATEISTEUER& e = steuer();
  for (const std::deque<bool>& answers : {std::deque<bool>{false}, std::deque<bool>{true, false}}) {
    host.questions.clear();
    host.answers = answers;
    choose(host.data() + "leer.dat");
    e.SCHALTSPEICHERN();
    EXPECT_TRUE(files.requests.empty());
    EXPECT_FALSE(std::filesystem::exists(host.dir.path() / "UserData/leer.dat"));
  }
  EXPECT_EQ(host.questions, (std::vector<std::string>{"Das Editierfeld ist leer!\n\nTrotzdem speichern?",
                                                      cp("Das Editierfeld ist unverändert!\n\nTrotzdem speichern?")}));
  // Both answered Yes: the default name in the data folder is proposed.
  host.answers = {true, true};
  e.SCHALTSPEICHERN();
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_FALSE(files.requests[0].open);
  EXPECT_TRUE(files.requests[0].overwrite_prompt);
  EXPECT_EQ(files.requests[0].file_name, QStringLiteral("blattix.dat"));
  EXPECT_EQ(files.requests[0].folder, platform::to_qstring(host.data()));
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/leer.dat"), "");
}

TEST_F(EditorWindowTest, TheDemoControlFileIsNeverOverwritten) {
  const std::string demo = file("demo.dat", "* Demo\r\n5025\r\n");
  test::FakeBatchWindow geo("", "");
  host.geodata = &geo;
  DTADATEISTEUER& e = steuer();
  e.EDITORAKTUALISIEREN(demo);
  type(e, "verändert");
  for (const std::string& path : {demo, host.data() + "DEMO.DAT", host.data() + "Demo.dat  ", host.data() + "../UserData/demo.dat"}) {
    choose(path);
    e.SCHALTSPEICHERN();
    EXPECT_EQ(host.hints.back(), "Die Demo-Steuerdatei\n" + path + cp("\ndarf nicht geändert werden!")) << path;
    // The save dialog knew it: it never offers to replace the file the editor then refuses.
    ASSERT_TRUE(files.requests.back().refused) << path;
    EXPECT_TRUE(files.requests.back().refused(platform::to_qstring(path))) << path;
    EXPECT_FALSE(files.requests.back().refused(platform::to_qstring(host.data() + "demo2.dat")));
  }
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/demo.dat"), "* Demo\r\n5025\r\n");
  EXPECT_TRUE(e.ValueChanged());
  EXPECT_TRUE(geo.handed.empty());

  // Another name in the folder, or demo.dat elsewhere, is allowed.
  std::filesystem::create_directories(host.dir.path() / "anders");
  for (const std::string& path : {host.data() + "demo2.dat", host.dir.folder() + "anders/demo.dat"}) {
    type(e, "neu");
    choose(path);
    e.SCHALTSPEICHERN();
    EXPECT_EQ(read_bytes(platform::fs_path(path)), "neu") << path;
  }
  EXPECT_EQ(geo.handed.size(), 2u);

  // The output-file editor refuses with its error box.
  DTADATEIAUSGABE& a = ausgabe();
  type(a, "x");
  choose(demo);
  a.SCHALTSPEICHERN();
  EXPECT_EQ(host.errors.back(), "Die Demo-Steuerdatei\n" + demo + cp("\ndarf nicht geändert werden!"));
}

TEST_F(EditorWindowTest, AFileAboveTheLimitIsShownCutAndNeverWrittenBackCut) {
  std::string big(60'000, 'x');
  for (std::size_t i = 79; i < big.size(); i += 80) big[i] = '\n';
  const std::string exact = file("genau.dat", big);
  DTADATEISTEUER& e = steuer();
  e.EDITORAKTUALISIEREN(exact);
  EXPECT_TRUE(host.hints.empty()) << "exactly 60,000 bytes load whole";
  EXPECT_EQ(e.TextValue().size(), 60'000u);

  const std::string longer = file("lang.dat", big + "yz");
  e.EDITORAKTUALISIEREN(longer);
  EXPECT_EQ(host.hints.back(), cp("Es können nur die ersten 60.000 Byte eingelesen werden!"));
  EXPECT_EQ(e.TextValue(), big);
  type(e, big + "!");
  choose(longer);
  e.SCHALTSPEICHERN();
  EXPECT_EQ(host.hints.back(),
            "Die Datei\n" + longer + cp("\nist nur teilweise eingelesen worden und darf nicht überschrieben werden!"));
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/lang.dat"), big + "yz");
  EXPECT_TRUE(e.ValueChanged());

  // Saved under another name, the beginning with the edit is written.
  choose(host.data() + "anfang.dat");
  e.SCHALTSPEICHERN();
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/anfang.dat"), big + "!");

  // The open button of the output-file editor has its own words for the cut.
  DTADATEIAUSGABE& a = ausgabe();
  choose(longer);
  a.SCHALTOEFFNEN();
  EXPECT_EQ(host.hints.back(), cp("Es können nur die ersten 60.000 Byte der Datei eingelesen werden!"));
}

TEST_F(EditorWindowTest, AFailedSaveKeepsTheTextUnsavedAndSaysSo) {
  DTADATEISTEUER& e = steuer();
  type(e, "5025");
  const std::filesystem::path folder = host.dir.path() / "UserData/ordner.dat";
  std::filesystem::create_directories(folder);
  choose(host.data() + "ordner.dat");
  e.SCHALTSPEICHERN();
  // What stands there is named with its kind.
  EXPECT_EQ(host.errors.back(), cp("Fehler beim Öffnen der Datei\n") + platform::no_regular_file(folder, S_IFDIR));
  EXPECT_TRUE(e.ValueChanged());
  EXPECT_EQ(e.file_name(), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // No temporary file is left behind.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(host.dir.path() / "UserData")) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(EditorWindowTest, ClosingAsksOnlyAboutUnsavedTextAndNoKeepsTheWindow) {
  QPointer<DTADATEIEDITOR> e = &steuer();
  e->show();
  type(*e, "ungespeichert");
  host.answers = {false};
  e->SCHALTBEENDEN();
  QCoreApplication::processEvents();
  ASSERT_FALSE(e.isNull());
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->TextValue(), "ungespeichert");
  EXPECT_TRUE(e->ValueChanged());
  EXPECT_EQ(host.questions.back(), cp("Das geänderte Editierfeld\nwurde noch nicht gespeichert!\n\nFenster trotzdem schließen?"));

  // Yes closes with one question; the window leaves the registry.
  host.questions.clear();
  host.answers = {true};
  e->SCHALTBEENDEN();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(e.isNull());
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.children.calls.back(), "remove STEUER");

  // An unchanged text closes without a question.
  QPointer<DTADATEIEDITOR> u = &ausgabe();
  u->show();
  EXPECT_TRUE(u->close());
  EXPECT_EQ(host.questions.size(), 1u);
}

// A field of blanks, tabs and line breaks is text to save: saving writes those bytes without
// asking whether to save an empty field. The clear button alone takes such a field as empty: it
// leaves it alone without a question and forgets the change.
TEST_F(EditorWindowTest, BlanksAndLineBreaksAreSavedAndLeftAloneByTheClearButton) {
  DTADATEISTEUER& e = steuer();
  type(e, " \n\t\n");
  choose(host.data() + "blanks.dat");
  e.SCHALTSPEICHERN();
  EXPECT_TRUE(host.questions.empty()) << "no question that the field is empty";
  EXPECT_EQ(read_bytes(host.dir.path() / "UserData/blanks.dat"), " \r\n\t\r\n");

  type(e, " \n");
  host.questions.clear();
  e.SCHALTLOESCHEN();
  EXPECT_TRUE(host.questions.empty());
  EXPECT_EQ(e.TextValue(), " \n") << "the text stays as it is";
  EXPECT_FALSE(e.ValueChanged());

  // One character besides them is text: clearing asks.
  type(e, " x\n");
  e.SCHALTLOESCHEN();
  EXPECT_EQ(host.questions, std::vector<std::string>{cp("Editierfeld löschen?")});
  EXPECT_EQ(e.TextValue(), " x\n");
}

TEST_F(EditorWindowTest, ClearingAnsweredNoKeepsTheTextUnsaved) {
  DTADATEISTEUER& e = steuer();
  type(e, "5025");
  host.answers = {false};
  e.SCHALTLOESCHEN();
  EXPECT_EQ(host.questions.back(), cp("Editierfeld löschen?"));
  EXPECT_EQ(e.TextValue(), "5025");
  EXPECT_TRUE(e.ValueChanged()) << "a later close still asks";
  EXPECT_FALSE(e.QUERYCLOSE());

  host.answers = {true};
  e.SCHALTLOESCHEN();
  EXPECT_EQ(e.TextValue(), "");
  EXPECT_FALSE(e.ValueChanged());
}

// The two editors describe their controls through one handler, which remembers the control it
// described last for both: the same control in the other editor writes nothing, another control
// writes its description.
TEST_F(EditorWindowTest, BothEditorsShareTheControlDescribedLast) {
  DTADATEISTEUER& s = steuer();
  DTADATEIAUSGABE& a = ausgabe();
  const auto enter = [](QWidget* control) {
    QEvent e(QEvent::Enter);
    QCoreApplication::sendEvent(control, &e);
  };
  enter(s.TEXT1);  // without a description: remembered, nothing written
  enter(s.MEHRFELD);
  enter(a.MEHRFELD);
  enter(a.SCHALTBEENDEN_BUTTON);
  enter(s.SCHALTBEENDEN_BUTTON);
  enter(s.MEHRFELD);
  const std::string text = DTADATEIEDITOR_UI::description_of("MEHRFELD");
  const std::string close = DTADATEIEDITOR_UI::description_of("SCHALTBEENDEN");
  EXPECT_EQ(host.status, (std::vector<std::string>{text, close, text}));
}

TEST_F(EditorWindowTest, FormFrameAndLayoutFollowTheWindowSize) {
  DTADATEISTEUER& s = steuer();
  EXPECT_EQ(s.windowTitle(), QStringLiteral("Steuerdatei-Editor"));
  EXPECT_EQ(s.TEXT1->text(), QStringLiteral("Steuerdatei"));
  EXPECT_EQ(host.children.calls.front(), "register STEUER 1");
  EXPECT_EQ(host.children.calls[1], "tick MENUE1_5_2");
  ASSERT_NE(s.SCHALTGRUPPE_BUTTON, nullptr);
  EXPECT_EQ(platform::from_qstring(s.MEHRFELD->statusTip()), "Scrollfeld zum Editieren des Dateiinhalts");
  EXPECT_EQ(s.MEHRFELD->palette().brush(QPalette::Base), shell::PROFIL.aFarbPinsel[0]);
  EXPECT_EQ(s.FELDDATEI->palette().brush(QPalette::Base), shell::PROFIL.aFarbPinsel[1]);
  s.SCHALTHILFE();
  EXPECT_EQ(host.help, std::vector<std::string>{"a_steuer"});

  DTADATEIAUSGABE& a = ausgabe();
  EXPECT_EQ(a.windowTitle(), QStringLiteral("Ausgabedatei-Editor"));
  EXPECT_EQ(a.SCHALTGRUPPE_BUTTON, nullptr);
  EXPECT_EQ(a.control("SCHALTGRUPPE"), nullptr);
  EXPECT_EQ(a.TEXT1->width(), s.TEXT1->width() + s.SCHALTGRUPPE_BUTTON->width() + 5);

  s.show();
  const QSize design = s.size();
  const QRect button = s.SCHALTBEENDEN_BUTTON->geometry();
  const QRect field = s.FELDDATEI->geometry();
  const QRect text = s.MEHRFELD->geometry();
  const QRect group = s.SCHALTGRUPPE_BUTTON->geometry();
  s.resize(design + QSize(100, 50));
  EXPECT_EQ(s.SCHALTBEENDEN_BUTTON->geometry(), button.translated(100, 50));
  EXPECT_EQ(s.SCHALTGRUPPE_BUTTON->geometry(), group.translated(100, 50));
  EXPECT_EQ(s.FELDDATEI->geometry(), QRect(field.x(), field.y() + 50, field.width() + 100, field.height()));
  EXPECT_EQ(s.MEHRFELD->geometry(), QRect(0, 0, s.width(), text.height() + 50));
  // Smaller than its form the editor does not become: its buttons would overlap.
  s.resize(design - QSize(60, 30));
  EXPECT_EQ(s.size(), design);
  EXPECT_EQ(s.SCHALTBEENDEN_BUTTON->geometry(), button);
  EXPECT_EQ(s.FELDDATEI->width(), field.width());
}

// On a screen lower and narrower than the editor's form the window fits the screen and its form
// scrolls: the controls keep their places in the form, so the buttons neither overlap the text
// area nor leave the form, and the last button can be scrolled into view.
TEST_F(EditorWindowTest, OnAScreenSmallerThanTheFormTheFormScrollsWithItsLayoutWhole) {
  DTADATEISTEUER& design = steuer();
  const QSize form = design.form_surface().size();
  const QRect button = design.SCHALTBEENDEN_BUTTON->geometry();
  const QRect text = design.MEHRFELD->geometry();
  delete &design;

  test::FakeScreen screen;
  screen.primary = screen.whole = form - QSize(100, 100);
  DTADATEISTEUER& s = steuer();
  s.show();
  QCoreApplication::processEvents();
  EXPECT_LE(s.frameGeometry().width(), screen.primary.width());
  EXPECT_LE(s.frameGeometry().height(), screen.primary.height());
  EXPECT_TRUE(s.scroll_bar(Qt::Vertical).isVisible());
  EXPECT_TRUE(s.scroll_bar(Qt::Horizontal).isVisible());
  EXPECT_EQ(s.form_surface().size(), form);
  EXPECT_EQ(s.SCHALTBEENDEN_BUTTON->geometry(), button);
  EXPECT_EQ(s.MEHRFELD->geometry(), text);

  s.ensure_visible(*s.SCHALTBEENDEN_BUTTON);
  const QRect shown(s.SCHALTBEENDEN_BUTTON->mapTo(&s, QPoint(0, 0)), button.size());
  const QRect view(0, 0, s.width() - s.scroll_bar(Qt::Vertical).width(), s.height() - s.scroll_bar(Qt::Horizontal).height());
  EXPECT_TRUE(view.contains(shown));
}

}  // namespace
}  // namespace bx::batch
