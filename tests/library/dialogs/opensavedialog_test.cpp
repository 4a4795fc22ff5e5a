/*
 * Checks what OPENSAVEDIALOG passes to the file dialog and what it makes of the reply. The fake
 * keeps a request for each SHOW and returns the prepared answer, which counts as a cancel until a
 * test calls answer. The path given to the constructor is both the first FILENAME and the source
 * of the starting folder and name; SHOW then replaces it with the chosen files or empties it.
 */
#include "library/dialogs/opensavedialog.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/text/cp1252.h"
#include "support/fake_ui.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using namespace platform::literals;

class OpenSaveTest : public ::testing::Test {
 protected:
  void answer(QStringList files, int filter_index = 1) {
    dialogs.answer.accepted = true;
    dialogs.answer.files = std::move(files);
    dialogs.answer.filter_index = filter_index;
  }

  QApplication& app = test::qt_app();
  test::FakeFileDialogs dialogs;
};

TEST_F(OpenSaveTest, OptionsFixedByModeReachTheDialog) {
  const OPENSAVEDIALOG missing(nullptr, "steuer.dat");
  EXPECT_TRUE(missing.open_mode());
  // Without a third argument the object opens files, and this mode insists on an existing file;
  // the save mode starts with OFN_HIDEREADONLY in its place.
  EXPECT_EQ(missing.FLAGS(), OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST);

  OPENSAVEDIALOG save(nullptr, "ausgabe.bxa", false);
  EXPECT_EQ(save.FLAGS(), OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY);
  save.CAPTION("BLATTIX -- Ausgabedatei speichern");
  // Patterns come first and names second, and the preselected filter counts from 1.
  save.SETFILTER({"*.bxa", "*.*"}, {"Ausgabedateien", "Alle Dateien"}, 1);
  save.INITIALDIRECTORY("/home/nutzer/UserData/");
  save.SETSTYLE(OFN_OVERWRITEPROMPT);
  save.SHOW();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const auto& r = dialogs.requests[0];
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.title, QStringLiteral("BLATTIX -- Ausgabedatei speichern"));
  EXPECT_EQ(r.folder, QStringLiteral("/home/nutzer/UserData/"));
  EXPECT_EQ(r.file_name, QStringLiteral("ausgabe.bxa"));
  ASSERT_EQ(r.filters.size(), 2);
  EXPECT_EQ(r.filters[1].name, QStringLiteral("Alle Dateien"));
  EXPECT_EQ(r.filters[1].pattern, QStringLiteral("*.*"));
  EXPECT_TRUE(r.overwrite_prompt);
  EXPECT_FALSE(r.file_must_exist);

  OPENSAVEDIALOG open(nullptr, "", true);
  open.SETSTYLE(OFN_NOCHANGEDIR);
  // With false as second argument, SETSTYLE takes away an option that the mode had set.
  open.SETSTYLE(OFN_FILEMUSTEXIST, false);
  open.SHOW();
  EXPECT_FALSE(dialogs.requests.back().file_must_exist);
  EXPECT_TRUE(dialogs.requests.back().open);
}

// The dialog refuses a name in a missing folder while the option is set: in both modes from the
// start, until the caller switches it off.
TEST_F(OpenSaveTest, PathMustExistReachesTheDialogUntilSwitchedOff) {
  for (const bool open : {true, false}) {
    OPENSAVEDIALOG d(nullptr, "ausgabe.bxa", open);
    d.SHOW();
    EXPECT_TRUE(dialogs.requests.back().path_must_exist) << open;
    d.SETSTYLE(OFN_PATHMUSTEXIST, false);
    d.SHOW();
    EXPECT_FALSE(dialogs.requests.back().path_must_exist) << open;
  }
}

TEST_F(OpenSaveTest, InitialPathGivesFolderAndName) {
  struct Case {
    std::string path;
    QString folder;
    QString name;
  };
  // A folder in the path wins over INITIALDIRECTORY, which steps in when the path has none. A
  // wildcard such as *.* still selects its folder but is not offered as a file name.
  const std::vector<Case> cases = {
      {"/daten/UserData/*.*", "/daten/UserData/", ""},
      {"/daten/UserData/demo.dat", "/daten/UserData/", "demo.dat"},
      {"demo.dat", "/start/", "demo.dat"},
      {"", "/start/", ""},
  };
  for (const auto& c : cases) {
    OPENSAVEDIALOG d(nullptr, c.path);
    d.INITIALDIRECTORY("/start/");
    d.SHOW();
    EXPECT_EQ(dialogs.requests.back().folder, c.folder) << c.path;
    EXPECT_EQ(dialogs.requests.back().file_name, c.name) << c.path;
  }
}

TEST_F(OpenSaveTest, CancelEmptiesTheFileName) {
  OPENSAVEDIALOG d(nullptr, "/daten/UserData/demo.dat");
  EXPECT_EQ(d.FILENAME(), "/daten/UserData/demo.dat");
  EXPECT_FALSE(d.SHOW());
  EXPECT_EQ(d.FILENAME(), "");
  EXPECT_TRUE(d.FILENAMES().empty());
}

TEST_F(OpenSaveTest, ChoiceGivesThePathAndTheFilterLeftSelected) {
  answer({QStringLiteral("/daten/UserData/Gebiet Süd.txt")}, 2);
  OPENSAVEDIALOG d(nullptr, "*.*");
  d.SETFILTER({"*.dat;*.txt", "*.*"}, {"Steuerdateien", "Alle Dateien"}, 1);
  ASSERT_TRUE(d.SHOW());
  // FILENAME returns Windows-1252 text, where ü is a single byte, so the expected literal goes
  // through _cp.
  EXPECT_EQ(d.FILENAME(), "/daten/UserData/Gebiet Süd.txt"_cp);
  EXPECT_EQ(d.FILTERINDEX(), 2);
  // The request carries the filter set before opening, 1, while FILTERINDEX has moved on to the 2
  // from the answer.
  EXPECT_EQ(dialogs.requests.back().filter_index, 1);
}

TEST_F(OpenSaveTest, MultipleSelectionGivesEveryPathInOrder) {
  answer({QStringLiteral("/d/a.dat"), QStringLiteral("/d/b.dat")});
  OPENSAVEDIALOG d(nullptr);
  d.SETSTYLE(OFN_ALLOWMULTISELECT);
  ASSERT_TRUE(d.SHOW());
  EXPECT_TRUE(dialogs.requests.back().multi_select);
  EXPECT_EQ(d.FILENAMES(), (std::vector<std::string>{"/d/a.dat", "/d/b.dat"}));
  EXPECT_EQ(d.FILENAME(), "/d/a.dat");
}

TEST_F(OpenSaveTest, PathTheProgramTextCannotHoldIsNoChoice) {
  // Ł and ź do not exist in Windows-1252. The dialog was confirmed, yet SHOW reports a cancel and
  // also drops the earlier alt.dat, instead of returning a path with replaced characters.
  answer({QString::fromUtf8("/daten/Łódź.dat")});
  OPENSAVEDIALOG d(nullptr, "alt.dat");
  EXPECT_FALSE(d.SHOW());
  EXPECT_EQ(d.FILENAME(), "");
}

}  // namespace
}  // namespace bx::library
