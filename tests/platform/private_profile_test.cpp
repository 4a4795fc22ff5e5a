#include <gtest/gtest.h>

#include "platform/ini/private_profile.h"
#include "support/paths.h"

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

}  // namespace
