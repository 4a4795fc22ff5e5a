#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/ini/private_profile.h"
#include "platform/sys/file_lock.h"
#include "support/paths.h"
#include "support/processes.h"

using namespace bx::platform;

namespace {

TEST(PrivateProfile, LookUpsInMemory) {
  const std::string_view ini =
      "; Kommentar\r\n"
      "vorab=1\r\n"
      "  [ Config ]  \r\n"
      "Farbe = rot \r\n"
      "leer=\r\n"
      "ohne Gleichheitszeichen\r\n"
      "[Maske]\n"
      "Farbe=blau\n"
      "[config]\r\n"
      "Farbe=gruen\r\n";
  EXPECT_EQ(ini::find_section_names(ini), (std::vector<std::string>{"Config", "Maske", "config"}));
  EXPECT_EQ(ini::find_value(ini, "CONFIG", "farbe"), "rot");  // the first of two equal names
  EXPECT_EQ(ini::find_value(ini, "Config", "leer"), "");
  EXPECT_EQ(ini::find_value(ini, "Config", "ohne Gleichheitszeichen"), std::nullopt);
  EXPECT_EQ(ini::find_value(ini, "Maske", "Farbe"), "blau");
  EXPECT_EQ(ini::find_value(ini, "", "vorab"), std::nullopt);  // lines before any section belong to none
  EXPECT_EQ(ini::find_value("", "Config", "Farbe"), std::nullopt);
  EXPECT_EQ(ini::find_value("[Config", "Config", "x"), std::nullopt);
  EXPECT_EQ(ini::find_value("[Config\r\nx=1", "Config", "x"), "1");
}

TEST(PrivateProfile, NamesThatWouldBreakTheLinesAreRefused) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "x.ini";
  const struct {
    const char* section;
    const char* key;
    std::string_view value;
  } cases[] = {
      {"", "k", "v"},      {"  ", "k", "v"},        {"a]b", "k", "v"},    {"a\nb", "k", "v"},
      {"s", "", "v"},      {"s", "a=b", "v"},       {"s", "[k", "v"},     {"s", "k\r", "v"},
      {"s", "k", "v\r\nx"}, {"s", "k", std::string_view("v\0w", 3)},
  };
  for (const auto& c : cases) {
    const auto status = ini::write_value(file, c.section, c.key, c.value);
    EXPECT_FALSE(status.ok()) << c.section << "|" << c.key;
    EXPECT_FALSE(status.error().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(ini::write_value(file, "s", "k", "v = w; [x]").ok());
  EXPECT_EQ(ini::read_value(file, "s", "k"), "v = w; [x]");
}

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Several keys in one pass land where single writes one after another put them; a key that
// would break the lines is left out and named, and the others are written all the same.
TEST(PrivateProfile, SeveralKeysInOnePass) {
  bx::test::TempDir dir;
  const auto one_by_one = dir.path() / "einzeln.ini";
  const auto batch = dir.path() / "zusammen.ini";
  for (const auto& file : {one_by_one, batch}) std::ofstream(file, std::ios::binary) << "[Config]\r\nb=alt\r\n\r\n[Maske]\r\nx=1\r\n";
  const std::vector<ini::Entry> entries = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"a", "4"}};
  for (const auto& e : entries) ASSERT_TRUE(ini::write_value(one_by_one, "Config", e.key, e.value).ok());
  ASSERT_TRUE(ini::write_values(batch, "Config", entries).ok());
  EXPECT_EQ(read_all(batch), read_all(one_by_one));
  EXPECT_EQ(read_all(batch), "[Config]\r\nb=2\r\na=4\r\nc=3\r\n\r\n[Maske]\r\nx=1\r\n");

  const auto status = ini::write_values(batch, "Config", {{"d", "5"}, {"e", "zwei\nZeilen"}, {"f", "6"}});
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find("zusammen.ini"), std::string::npos) << status.error();
  EXPECT_EQ(ini::read_value(batch, "Config", "d"), "5");
  EXPECT_EQ(ini::read_value(batch, "Config", "e"), std::nullopt);
  EXPECT_EQ(ini::read_value(batch, "Config", "f"), "6");
}

// The Windows placement of a new section: set off by an empty line unless the file has no
// section yet or a section whose name contains the new one.
TEST(PrivateProfile, ANewSectionIsSetOffUnlessItsNameIsContainedInAnother) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[Config]\r\nk=v\r\n"},
      {"; nur ein Kommentar\r\n", "; nur ein Kommentar\r\n[Config]\r\nk=v\r\n"},
      {"[Maske]\r\nx=1\r\n", "[Maske]\r\nx=1\r\n\r\n[Config]\r\nk=v\r\n"},
      {"[Config2]\r\nx=1\r\n", "[Config2]\r\nx=1\r\n[Config]\r\nk=v\r\n"},
      {"[config]\r\nx=1\r\n", "[config]\r\nx=1\r\nk=v\r\n"},  // present: names compare without case
      {"[Maske]\r\nx=1\r\n\r\n", "[Maske]\r\nx=1\r\n\r\n[Config]\r\nk=v\r\n"},
  };
  bx::test::TempDir dir;
  const auto file = dir.path() / "x.ini";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    std::ofstream(file, std::ios::binary) << c.before;
    ASSERT_TRUE(ini::write_value(file, "Config", "k", "v", ini::NewSection::AfterBlankLineUnlessNamed).ok());
    EXPECT_EQ(read_all(file), c.after);
  }
}

// Programs writing one file at once, each its own keys, key by key or all in one pass: no key of
// any of them is lost.
TEST(PrivateProfile, ProgramsWritingAtOnceLoseNoKey) {
  constexpr int kPrograms = 4;
  constexpr int kKeys = 12;
  constexpr int kRounds = 5;
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  const auto key = [](int program, int k) { return "P" + std::to_string(program) + "K" + std::to_string(k); };
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove(file);
    std::vector<std::function<int()>> programs;
    for (int p = 0; p < kPrograms; ++p) {
      programs.push_back([&, p] {
        // Even programs write key by key, odd ones all keys in one pass, into sections of their own
        // and into one they share.
        std::vector<ini::Entry> entries;
        for (int k = 0; k < kKeys; ++k) entries.push_back({key(p, k), std::to_string(round)});
        const std::string own = "Programm" + std::to_string(p);
        for (const char* section : {"Config", own.c_str()}) {
          if (p % 2 == 1) {
            if (!ini::write_values(file, section, entries).ok()) return 1;
            continue;
          }
          for (const auto& e : entries)
            if (!ini::write_value(file, section, e.key, e.value).ok()) return 1;
        }
        return 0;
      });
    }
    ASSERT_TRUE(bx::test::run_together(programs));
    for (int p = 0; p < kPrograms; ++p)
      for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(ini::read_value(file, "Config", key(p, k)), std::to_string(round)) << key(p, k);
        EXPECT_EQ(ini::read_value(file, "Programm" + std::to_string(p), key(p, k)), std::to_string(round)) << key(p, k);
      }
    EXPECT_EQ(ini::section_names(file).size(), std::size_t{kPrograms + 1});
  }
  // Only the file and its lock file remain: no temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"blattix.ini", "blattix.ini.lock"}));
}

// Deleting a file that is missing is no failure; a lock file that cannot be made stops a write
// with its name.
TEST(PrivateProfile, RemovingAndTheLockFile) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  ASSERT_TRUE(ini::write_value(file, "Copyright", "Version", "BLATTIX 22.10").ok());
  EXPECT_EQ(bx::platform::lock_file_of(file), dir.path() / "blattix.ini.lock");
  EXPECT_TRUE(ini::remove_file(file).ok());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(ini::remove_file(file).ok());

  const auto nowhere = dir.path() / "fehlt" / "blattix.ini";
  const auto status = ini::write_value(nowhere, "Copyright", "Version", "x");
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find("blattix.ini.lock"), std::string::npos) << status.error();
}

}  // namespace
