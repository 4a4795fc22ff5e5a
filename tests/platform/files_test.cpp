#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "platform/sys/atomic_file.h"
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

// Reads take in only regular files within their limit; anything else is refused with the file's
// name and the reason, without reading on (a device or a pipe would never end or never start).
TEST(ReadFile, TakesOnlyRegularFilesWithinTheLimit) {
  bx::test::TempDir dir;
  const auto path = [&](const char* name) { return dir.path() / name; };
  std::ofstream(path("ten")) << "0123456789";
  std::filesystem::create_symlink("/dev/zero", path("zero"));
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder"));
  const struct {
    const char* name;
    std::uint64_t limit;
    const char* reason;  // nothing: read
  } cases[] = {
      {"ten", 10, nullptr},
      {"ten", 9, "gr\xF6\xDF" "er als 9 Bytes"},
      {"zero", kReadLimit, "keine gew\xF6hnliche Datei"},
      {"pipe", kReadLimit, "keine gew\xF6hnliche Datei"},
      {"folder", kReadLimit, "keine gew\xF6hnliche Datei"},
      {"missing", kReadLimit, "Datei oder Ordner nicht vorhanden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "before", error;
    const bool read = read_file(path(c.name), bytes, c.limit, error);
    EXPECT_EQ(read, c.reason == nullptr);
    if (c.reason == nullptr) {
      EXPECT_EQ(bytes, "0123456789");
    } else {
      EXPECT_EQ(bytes, "before");
      EXPECT_EQ(error, path(c.name).string() + ": " + c.reason);
    }
  }
  // Files whose size is not known beforehand are read to their end.
  std::string meminfo;
  EXPECT_TRUE(read_file("/proc/self/status", meminfo));
  EXPECT_NE(meminfo.find("Name:"), std::string::npos);
}

TEST(Numbers, IntegTruncatesTowardZero) {
  const struct {
    double in, out;
  } cases[] = {{2.7, 2.0}, {-2.7, -2.0}, {0.0, 0.0}, {-0.5, 0.0}, {5.0, 5.0}, {-1e9 - 0.5, -1e9}};
  for (const auto& c : cases) EXPECT_EQ(INTEG(c.in), c.out) << c.in;
}
