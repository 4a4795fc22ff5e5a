/*
 * Exercises writing and reading INI entries down to the exact bytes. Tests plant raw file content
 * in a temporary folder or let WRITEINISTRING create the file, then compare the bytes on disk or
 * what GETINISTRING returns. Line ends and CP1252 characters are part of the comparison, so
 * content is planted in binary mode. Failed writes must leave the disk as it was, and the texts
 * recorded by the fixture's FakeServices show whether they were reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/functions/ini_func.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "support/fake_services.h"
#include "support/paths.h"

using namespace bx::library;
using namespace bx::platform::literals;

namespace {

class IniFunc : public ::testing::Test {
 protected:
  std::string file() const { return bx::platform::path_text(dir_.path() / "blattix.ini"); }
  // Replaces the whole file, since an ofstream truncates on opening. Binary mode keeps CR LF and
  // lone LF as given, and the temporary stream closes at the end of the statement, so the bytes
  // are on disk before the next call.
  void put(std::string_view bytes) const {
    std::ofstream(dir_.path() / "blattix.ini", std::ios::binary) << bytes;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; an unreadable
  // file is recorded as a failure and the caller's comparison still runs.
  std::string bytes() const {
    std::string b;
    EXPECT_TRUE(bx::platform::read_file(dir_.path() / "blattix.ini", b));
    return b;
  }
  // GoogleTest constructs a new fixture for every test, so files and recorded texts do not carry
  // over from one test to the next.
  bx::test::TempDir dir_;
  bx::test::FakeServices services_;
};

TEST_F(IniFunc, WritesProduceExactlyTheseBytes) {
  struct Case {
    const char* name;
    std::string before;  // "" = no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // The empty line before a new section depends on the section names already there. "Fenster" is
  // no part of "[Config]", so it gets one; "Maske" is found inside "[KoordMaske]", so it gets
  // none, yet a section of its own is still added.
  const Case cases[] = {
      {"new file: section is the first line", "", "Config", "Farbe", "12", "[Config]\r\nFarbe=12\r\n"},
      {"new section beside another: empty line before it", "[Config]\r\nA=1\r\n", "Fenster", "Ansicht",
       "00010000200040000300", "[Config]\r\nA=1\r\n\r\n[Fenster]\r\nAnsicht=00010000200040000300\r\n"},
      {"part of an existing name counts as present", "[KoordMaske]\r\nA=1\r\n", "Maske", "X", "1",
       "[KoordMaske]\r\nA=1\r\n[Maske]\r\nX=1\r\n"},
      {"new key goes after the section's last key, not after the empty line",
       "[Config]\r\nA=1\r\n\r\n[Maske]\r\nB=2\r\n", "Config", "C", "3",
       "[Config]\r\nA=1\r\nC=3\r\n\r\n[Maske]\r\nB=2\r\n"},
      {"existing key replaced, names match without regard to case", "[config]\r\nfarbe = 1\r\nz=9\r\n", "Config",
       "Farbe", "2", "[config]\r\nFarbe=2\r\nz=9\r\n"},
      {"section differing only in case is written into, not duplicated",
       "[Config]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n", "CONFIG", "A", "5", "[Config]\r\nA=5\r\n\r\n[Other]\r\nB=2\r\n"},
      {"LF-only file comes back with CR LF", "[Config]\nA=1\n", "Config", "B", "2", "[Config]\r\nA=1\r\nB=2\r\n"},
      {"file without sections: no empty line", "; Kommentar\r\n", "Config", "A", "1",
       "; Kommentar\r\n[Config]\r\nA=1\r\n"},
      {"umlauts stay CP1252 bytes", "", "Maske", "Ort", "M\xFCnchen", "[Maske]\r\nOrt=M\xFCnchen\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the previous case's result would be the next one's starting content. Removing a
    // file that does not exist is no error, which the first case relies on.
    std::filesystem::remove(dir_.path() / "blattix.ini");
    if (!c.before.empty()) put(c.before);
    EXPECT_TRUE(WRITEINISTRING(c.section, c.key, c.value, file()));
    EXPECT_EQ(bytes(), c.after);
  }
  // No temporary files are left beside the INI file and the lock file of its writes.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
  // A directory iterator returns entries in no fixed order, so the names are sorted before they
  // are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"blattix.ini", "blattix.ini.lock"}));
  EXPECT_TRUE(services_.control_texts.empty());
}

TEST_F(IniFunc, SeveralWritesBuildAFileThatReadsBack) {
  ASSERT_TRUE(WRITEINISTRING("Config", "FensOffen", "WEITERETK25 KOORDMASKE", file()));
  ASSERT_TRUE(WRITEINISTRING("KoordMaske", "Ansicht", "00010000200040000300", file()));
  ASSERT_TRUE(WRITEINISTRING("Config", "Sprache", "de", file()));
  // Sprache was written last but lands in [Config], after that section's last key. The word
  // KOORDMASKE inside the FensOffen value does not count as an existing section: the empty line
  // before [KoordMaske] is still written.
  EXPECT_EQ(bytes(),
            "[Config]\r\nFensOffen=WEITERETK25 KOORDMASKE\r\nSprache=de\r\n\r\n"
            "[KoordMaske]\r\nAnsicht=00010000200040000300\r\n");
  EXPECT_EQ(GETINISTRING("config", "fensoffen", file()), "WEITERETK25 KOORDMASKE");
  EXPECT_EQ(GETINISTRING("KOORDMASKE", "Ansicht", file()), "00010000200040000300");
}

TEST_F(IniFunc, ReadsAreTrimmedAndCutToTheBuffer) {
  const std::string long_value(300, 'x');
  // Cut holds 254 letters, two blanks and "zz", 258 characters in all. Reading 255 of them keeps
  // the letters and one blank, and trimming that blank leaves 254.
  put("[Config]\r\nBlank =   mit Blanks   \r\nLang=" + long_value + "\r\nCut=" + std::string(254, 'y') +
      "  zz\r\n[Leer]\r\n");
  EXPECT_EQ(GETINISTRING("Config", "Blank", file()), "mit Blanks");
  EXPECT_EQ(GETINISTRING("Config", "Lang", file()), long_value.substr(0, 255));
  EXPECT_EQ(GETINISTRING("Config", "Lang", file(), 512), long_value);
  // A cut that ends in a blank is trimmed again.
  EXPECT_EQ(GETINISTRING("Config", "Cut", file()), std::string(254, 'y'));
  // A missing key, a missing section, a section without keys and a missing file all read as an
  // empty string, so a caller cannot tell them apart.
  EXPECT_EQ(GETINISTRING("Config", "Fehlt", file()), "");
  EXPECT_EQ(GETINISTRING("Fehlt", "Blank", file()), "");
  EXPECT_EQ(GETINISTRING("Leer", "Blank", file()), "");
  EXPECT_EQ(GETINISTRING("Config", "Blank", bx::platform::path_text(dir_.path() / "nicht.ini")), "");
}

TEST_F(IniFunc, KeysOfOneSectionDoNotLeakIntoTheNext) {
  put("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  // The search for a key has to end at the next section header; running on would find y=2 under
  // [B].
  EXPECT_EQ(GETINISTRING("A", "y", file()), "");
  EXPECT_EQ(GETINISTRING("B", "y", file()), "2");
}

TEST_F(IniFunc, FailedWritesLeaveTheFileAndAreReported) {
  const std::string original = "[Config]\r\nA=1\r\n";
  put(original);
  // A line break in the value would add lines of its own to the file.
  EXPECT_FALSE(WRITEINISTRING("Config", "A", "1\r\n[Neu]\r\nB=2", file()));
  EXPECT_EQ(bytes(), original);
  // Reported as an error text, which the descriptions of menu entries and controls do not hide.
  ASSERT_EQ(services_.error_texts.size(), 1u);
  EXPECT_TRUE(services_.control_texts.empty());

  const std::string missing_folder = bx::platform::path_text(dir_.path() / "fehlt" / "x.ini");
  EXPECT_FALSE(WRITEINISTRING("Config", "A", "1", missing_folder));
  // The write must fail without creating the missing parent folder.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "fehlt"));
  // The texts accumulate over the test: one from the refused line break, one from this write. The
  // second has to name the file concerned.
  ASSERT_EQ(services_.error_texts.size(), 2u);
  EXPECT_NE(services_.error_texts[1].find("x.ini"), std::string::npos);
}

TEST_F(IniFunc, AFileThatCannotBeReadIsNotOverwritten) {
  // A folder in place of the file: it cannot be read, so nothing may replace it.
  std::filesystem::create_directory(dir_.path() / "blattix.ini");
  EXPECT_FALSE(WRITEINISTRING("Config", "A", "1", file()));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "blattix.ini"));
}

}  // namespace
