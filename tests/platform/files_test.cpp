#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/files.h"
#include "platform/sys/numbers.h"
#include "support/deadline.h"
#include "support/file_state.h"
#include "support/paths.h"
#include "support/processes.h"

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

// A name counts as a file only where it leads to a regular file through the door: a pipe (never
// opened, so nothing blocks) and a link that another user put into a folder that others may
// write do not; the caller's own link does. A folder behind a refused link is not listed.
TEST(Files, FfileAndTheCaseFreeLookUpCountOnlyRegularFilesReachedThroughTheDoor) {
  bx::test::TempDir dir;
  const std::filesystem::path target = dir.path() / "ziel";
  std::filesystem::create_directory(target);
  std::ofstream(target / "tkmenr.ntx") << "x";
  const std::filesystem::path shared = dir.path() / "gemeinsam";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  ASSERT_EQ(::mkfifo((shared / "pipe.ntx").c_str(), 0600), 0);
  std::filesystem::create_symlink(target / "tkmenr.ntx", shared / "eigen.ntx");
  std::filesystem::create_symlink(target, shared / "eigener-ordner");
  const bool two_users = bx::test::can_switch_user();
  if (two_users) {
    std::filesystem::create_symlink(target / "tkmenr.ntx", shared / "fremd.ntx");
    std::filesystem::create_symlink(target, shared / "fremder-ordner");
    ASSERT_EQ(::lchown((shared / "fremd.ntx").c_str(), 4242, 4242), 0);
    ASSERT_EQ(::lchown((shared / "fremder-ordner").c_str(), 4242, 4242), 0);
  }
  const std::string s = shared.string() + "/";
  struct Case {
    std::string name;
    bool exists;
  };
  std::vector<Case> cases = {{s + "pipe.ntx", false},          {s + "PIPE.NTX", false}, {s + "eigen.ntx", true},
                             {s + "EIGEN.NTX", true},          {s + "pipe.*", false},
                             {s + "eigener-ordner/tkmenr.ntx", true}};
  if (two_users) {
    for (Case c : std::vector<Case>{{s + "fremd.ntx", false},
                                    {s + "FREMD.NTX", false},
                                    {s + "fremd*", false},
                                    {s + "fremder-ordner/tkmenr.ntx", false},
                                    {s + "fremder-ordner/*.ntx", false}})
      cases.push_back(c);
  }
  for (const auto& c : cases) {
    EXPECT_EQ(FFILE(c.name), c.exists) << c.name;
    const std::filesystem::path file(c.name);
    if (c.name.find('*') == std::string::npos) {
      EXPECT_EQ(find_file_nocase(file.parent_path(), file.filename().string()).has_value(), c.exists) << c.name;
    }
  }
  EXPECT_EQ(folder_problem(shared / "eigener-ordner"), std::nullopt);
  if (two_users) {
    EXPECT_NE(folder_problem(shared / "fremder-ordner"), std::nullopt);
  }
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

// A finder lists its folder once, but answers only with what stands: a file found by its listing
// and removed since is not found again, nor resolved to its old spelling; one made since by the
// name as asked is found.
TEST(Files, AFinderAnswersWithWhatStandsNotWithItsListing) {
  bx::test::TempDir dir;
  std::ofstream(dir.path() / "ORT.DBF") << "x";
  std::ofstream(dir.path() / "Land.dbf") << "x";
  std::string error;
  auto folder = open_folder(dir.path(), error);
  ASSERT_TRUE(folder) << error;
  FilesInFolder files(*folder);
  struct stat st {};
  const auto found = files.find("ort.dbf", &st);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "ORT.DBF");
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 1);
  ASSERT_TRUE(files.find("LAND.DBF"));

  std::filesystem::remove(dir.path() / "ORT.DBF");
  EXPECT_FALSE(files.find("ort.dbf"));
  EXPECT_EQ(files.resolve("ort.dbf").name, "ort.dbf");
  std::ofstream(dir.path() / "ort.dbf") << "xy";
  const auto again = files.find("ort.dbf", &st);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "ort.dbf");
  EXPECT_EQ(st.st_size, 2);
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
    const bx::test::Deadline deadline(std::string("reading the ") + c.name);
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

namespace {

namespace fs = std::filesystem;

// The names in a folder other than the given ones: temporary files left behind.
std::vector<std::string> names_besides(const fs::path& folder, std::initializer_list<std::string> known) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
  }
  return names;
}

// A write over an existing file, by the test process or by a second user.
struct ReplaceCase {
  const char* name;
  bool by_other_user;
  bool owned_by_other_user;
  mode_t mode;
  Replace replace;
  const char* refusal;  // nothing: written
};

// A file that the writer may not write is refused, named with the reason, and left as it is
// (same file, owner, mode and bytes; no temporary file beside it). A file that is written keeps
// its mode, and is the writer's: the folder is root's, so a user's file there gives root's new
// file no owner, and a user cannot give away his own.
void expect_replace(const ReplaceCase& c) {
  SCOPED_TRACE(c.name);
  const uid_t other = bx::test::kOtherUser;
  const uid_t owner = c.owned_by_other_user ? other : ::geteuid();
  bx::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  const fs::path file = dir.path() / "blattix.ini";
  std::ofstream(file, std::ios::binary) << "[alt]\r\n";
  ASSERT_EQ(::chown(file.c_str(), owner, c.owned_by_other_user ? other : ::getegid()), 0);
  ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
  const bx::test::FileState before = bx::test::file_state(file);

  // 0 when the write went as expected; the message on stderr otherwise.
  const auto write = [&] {
    const WriteStatus status = write_file_atomically(file, "[neu]\r\n", c.replace);
    const std::string expected =
        c.refusal == nullptr ? "" : file.string() + " kann nicht geschrieben werden: " + c.refusal;
    if (status.ok() == (c.refusal == nullptr) && status.error() == expected) return 0;
    std::fprintf(stderr, "%s\n", status.ok() ? "written" : status.error().c_str());
    return 1;
  };
  EXPECT_EQ(c.by_other_user ? bx::test::run_as_other_user(write) : write(), 0);

  EXPECT_EQ(names_besides(dir.path(), {"blattix.ini"}), std::vector<std::string>{});
  if (c.refusal != nullptr) {
    EXPECT_EQ(bx::test::file_state(file), before);
  } else {
    const bx::test::FileState after = bx::test::file_state(file);
    EXPECT_EQ(after.bytes, "[neu]\r\n");
    EXPECT_EQ(after.mode, c.mode);
    EXPECT_EQ(after.owner, c.by_other_user ? other : ::geteuid());
  }
}

}  // namespace

// What the writer protected: a file without the owner's write permission is refused to its owner
// and to root alike (root, whom the system lets write anything, is held to the owner's
// permission). Index files, which the program renews itself, are replaced all the same.
TEST(WriteFile, AFileMadeReadOnlyIsRefusedAndLeftAsItIs) {
  const ReplaceCase cases[] = {
      {"made read-only", false, false, 0444, Replace::Writable, "schreibgesch\xFCtzt"},
      {"writable", false, false, 0640, Replace::Writable, nullptr},
      {"index file made read-only", false, false, 0444, Replace::AnyInItsFolder, nullptr},
  };
  for (const auto& c : cases) expect_replace(c);
}

// Two users: another user's file is refused where the system would not let the writer write it,
// even in a folder that lets the writer replace it; root keeps the owner of a user's file.
TEST(WriteFile, AnotherUsersFileIsReplacedOnlyWhereTheWriterMayWriteIt) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  const ReplaceCase cases[] = {
      {"root's file in a folder others may write", true, false, 0644, Replace::Writable, "keine Berechtigung"},
      {"root's file that others may write", true, false, 0666, Replace::Writable, nullptr},
      {"the user's own file made read-only", true, true, 0444, Replace::Writable, "schreibgesch\xFCtzt"},
      {"root's index file in a folder others may write", true, false, 0644, Replace::AnyInItsFolder, nullptr},
      {"a user's file, written by root", false, true, 0600, Replace::Writable, nullptr},
      {"a user's read-only file, written by root", false, true, 0400, Replace::Writable, "schreibgesch\xFCtzt"},
  };
  for (const auto& c : cases) expect_replace(c);
}

// In a folder with the sticky bit (such as /tmp) only a file's owner, the folder's owner and root
// may replace the file: another user's write is refused before anything is written, saying why,
// even where that user may write the file itself.
TEST(WriteFile, InAStickyFolderOnlyTheOwnersReplaceAFile) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  const uid_t root = ::geteuid();
  const uid_t other = bx::test::kOtherUser;
  const struct {
    const char* name;
    uid_t file_owner, folder_owner;
    bool by_other_user;
    bool refused;
  } cases[] = {
      {"root's file in root's folder, written by another user", root, root, true, true},
      {"the user's own file in root's folder", other, root, true, false},
      {"root's file in the user's own folder", root, other, true, false},
      {"a user's file, written by root", other, other, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
    fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
    const fs::path file = dir.path() / "blattix.ini";
    std::ofstream(file, std::ios::binary) << "[alt]\r\n";
    ASSERT_EQ(::chown(file.c_str(), c.file_owner, static_cast<gid_t>(-1)), 0);
    fs::permissions(file, fs::perms(0666));
    const bx::test::FileState before = bx::test::file_state(file);
    const auto write = [&] {
      const WriteStatus status = write_file_atomically(file, "[neu]\r\n");
      const std::string expected =
          c.refused ? file.string() + " kann nicht ersetzt werden: Sticky-Bit, die Datei geh\xF6rt Benutzer \x84root\x93"
                    : "";
      if (status.error() == expected) return 0;
      std::fprintf(stderr, "%s\n", status.ok() ? "written" : status.error().c_str());
      return 1;
    };
    EXPECT_EQ(c.by_other_user ? bx::test::run_as_other_user(write) : write(), 0);
    EXPECT_EQ(names_besides(dir.path(), {"blattix.ini"}), std::vector<std::string>{});
    if (c.refused) {
      EXPECT_EQ(bx::test::file_state(file), before);
    } else {
      EXPECT_EQ(bx::test::file_state(file).bytes, "[neu]\r\n");
    }
  }
}

// A symbolic link is written through: the file at the end of its links gets the bytes and keeps
// its mode, the links stay links, and the temporary file is made beside the target, not beside
// the link. A dangling link gets its file; a loop of links is refused.
TEST(WriteFile, ASymbolicLinkIsWrittenThroughAndKept) {
  bx::test::TempDir dir;
  fs::create_directories(dir.path() / "dotfiles");
  fs::create_directories(dir.path() / "home");
  const fs::path target = dir.path() / "dotfiles" / "blattix.ini";
  const fs::path link = dir.path() / "home" / "blattix.ini";
  const fs::path second = dir.path() / "home" / "zweiter.ini";
  fs::create_symlink("../dotfiles/blattix.ini", link);
  fs::create_symlink(link, second);

  // Dangling: the target is made.
  ASSERT_TRUE(write_file_atomically(second, "eins"));
  EXPECT_EQ(bx::test::file_state(target).bytes, "eins");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  for (const fs::path& name : {link, second}) {
    SCOPED_TRACE(name.filename().string());
    ASSERT_TRUE(write_file_atomically(name, name.filename().string()));
    EXPECT_EQ(bx::test::file_state(target).bytes, name.filename().string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(second));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(names_besides(dir.path() / "home", {"blattix.ini", "zweiter.ini"}), std::vector<std::string>{});
  EXPECT_EQ(names_besides(dir.path() / "dotfiles", {"blattix.ini"}), std::vector<std::string>{});

  fs::remove(target);
  fs::create_symlink(second, target);
  const WriteStatus loop = write_file_atomically(link, "x");
  EXPECT_FALSE(loop);
  EXPECT_EQ(loop.error(), link.string() + ": zu viele symbolische Verkn\xFCpfungen");
}

// A name that stands for no regular file is refused as it is, also at the end of a link: a write
// replaces files only (a link to a device would otherwise have the device replaced).
TEST(WriteFile, WhatIsNoRegularFileIsRefused) {
  bx::test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", dir.path() / "link");
  fs::create_directory(dir.path() / "folder");
  const struct {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"pipe", "pipe: keine gew\xF6hnliche Datei"},
      {"link", "pipe: keine gew\xF6hnliche Datei"},
      {"folder", "folder: keine gew\xF6hnliche Datei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bx::test::Deadline deadline(std::string("writing the ") + c.name);
    const WriteStatus status = write_file_atomically(dir.path() / c.name, "x");
    EXPECT_EQ(status.error(), (dir.path() / c.refusal).string());
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
  EXPECT_EQ(names_besides(dir.path(), {"pipe", "link", "folder"}), std::vector<std::string>{});
}

// Only the temporary files of the file itself go: its name + ".tmp" + six letters or digits, as
// regular files; anything else that looks alike stays.
TEST(WriteFile, LeftoverTemporariesOfTheFileAloneAreRemoved) {
  bx::test::TempDir dir;
  const std::vector<std::string> leftovers = {"blattix.ini.tmpAb12Zz", "blattix.ini.tmp000000"};
  const std::vector<std::string> others = {
      "blattix.ini",          "blattix.ini.lock",      "blattix.ini.tmpAb12Z",   "blattix.ini.tmpAb12Zz9",
      "blattix.ini.tmpAb-2Zz", "other.ini.tmpAb12Zz",   "xblattix.ini.tmpAb12Zz", "blattix.ini.tmp\xE4" "b12Zz",
      "blattix.ini.tmpFOLDER", "blattix.ini.tmpLINK00",
  };
  for (const auto& name : leftovers) std::ofstream(dir.path() / name) << "x";
  for (const auto& name : others) std::ofstream(dir.path() / name) << "x";
  fs::remove(dir.path() / "blattix.ini.tmpFOLDER");
  fs::create_directory(dir.path() / "blattix.ini.tmpFOLDER");
  fs::remove(dir.path() / "blattix.ini.tmpLINK00");
  fs::create_symlink("other.ini.tmpAb12Zz", dir.path() / "blattix.ini.tmpLINK00");

  std::string error;
  const auto place = find_place(dir.path() / "blattix.ini", LastLink::Keep, error);
  ASSERT_TRUE(place) << error;
  remove_leftover_temporaries(*place);
  std::vector<std::string> left = names_besides(dir.path(), {});
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = others;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

TEST(Numbers, IntegTruncatesTowardZero) {
  const struct {
    double in, out;
  } cases[] = {{2.7, 2.0}, {-2.7, -2.0}, {0.0, 0.0}, {-0.5, 0.0}, {5.0, 5.0}, {-1e9 - 0.5, -1e9}};
  for (const auto& c : cases) EXPECT_EQ(INTEG(c.in), c.out) << c.in;
}
