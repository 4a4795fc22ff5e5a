#include <gtest/gtest.h>

#include <fstream>

#include "platform/sys/files.h"
#include "platform/sys/numbers.h"
#include "support/paths.h"

using namespace bx::platform;

TEST(Files, FfileFindsNamesWithoutRegardToCaseAndMatchesMasks) {
  bx::test::TempDir dir;
  std::ofstream(dir.path() / "tkmenr.ntx") << "x";
  std::ofstream(dir.path() / "Land.DBF") << "x";
  std::filesystem::create_directory(dir.path() / "sub.ntx");
  const std::string d = dir.folder();
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {d + "tkmenr.ntx", true},  {d + "TKMENR.NTX", true}, {d + "land.dbf", true},
      {d + "land.db", false},    {d + "*.NTX", true},      {d + "t?menr.*", true},
      {d + "*.shp", false},      {d + "sub.ntx", false},   {d + "nothing", false},
      {d, false},                {d + "missing/x.ntx", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FFILE(c.name), c.exists) << c.name;
}

TEST(Files, WildcardMatching) {
  EXPECT_TRUE(wildcard_match_nocase("*.ntx", "TKMENR.NTX"));
  EXPECT_TRUE(wildcard_match_nocase("a*b*c", "aXXbYYc"));
  EXPECT_TRUE(wildcard_match_nocase("*", ""));
  EXPECT_FALSE(wildcard_match_nocase("a*b", "aXXbY"));
  EXPECT_FALSE(wildcard_match_nocase("?", ""));
  EXPECT_TRUE(wildcard_match_nocase("\xE4*", "\xC4rger"));  // ä matches Ä
}

TEST(Files, ResolveKeepsAnExactMatchAndOtherwiseFindsAnyCase) {
  bx::test::TempDir dir;
  std::ofstream(dir.path() / "ORT.DBF") << "x";
  EXPECT_EQ(resolve_file_nocase(dir.path(), "ort.dbf"), dir.path() / "ORT.DBF");
  EXPECT_EQ(resolve_file_nocase(dir.path(), "new.ntx"), dir.path() / "new.ntx");
}

TEST(Numbers, IntegTruncatesTowardZero) {
  const struct {
    double in, out;
  } cases[] = {{2.7, 2.0}, {-2.7, -2.0}, {0.0, 0.0}, {-0.5, 0.0}, {5.0, 5.0}, {-1e9 - 0.5, -1e9}};
  for (const auto& c : cases) EXPECT_EQ(INTEG(c.in), c.out) << c.in;
}
