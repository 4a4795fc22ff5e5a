#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/folders.h"
#include "support/paths.h"
#include "support/processes.h"

using namespace bx::platform;

namespace {

TEST(Folders, IsdirWithAndWithoutClosingSlash) {
  bx::test::TempDir dir;
  std::ofstream(dir.path() / "datei.dat") << "x";
  EXPECT_TRUE(ISDIR(dir.folder()));
  EXPECT_TRUE(ISDIR(dir.path().string()));
  EXPECT_FALSE(ISDIR(dir.folder() + "fehlt/"));
  EXPECT_FALSE(ISDIR(dir.folder() + "datei.dat"));
  EXPECT_FALSE(ISDIR(""));
  EXPECT_TRUE(ISDIR("/"));
}

TEST(Folders, DirmakepathCreatesMissingLevelsShortestFirst) {
  bx::test::TempDir dir;
  const std::string deep = dir.folder() + "Daten/Karten/Blatt/";
  EXPECT_TRUE(DIRMAKEPATH(deep));
  EXPECT_TRUE(ISDIR(deep));
  // Existing path: nothing to do.
  EXPECT_TRUE(DIRMAKEPATH(dir.folder() + "Daten/Karten"));
  // Only the last level is missing.
  EXPECT_TRUE(DIRMAKEPATH(dir.folder() + "Daten/Neu"));
  EXPECT_TRUE(ISDIR(dir.folder() + "Daten/Neu"));
}

TEST(Folders, CreationBelowAFileFailsAndKeepsWhatWasMade) {
  bx::test::TempDir dir;
  std::ofstream(dir.path() / "datei") << "x";
  EXPECT_FALSE(DIRMAKEPATH(dir.folder() + "datei/unter/tief"));
  EXPECT_FALSE(DIRMAKEEX(dir.folder() + "datei/unter"));
  EXPECT_TRUE(DIRMAKEEX(dir.folder() + "eins/"));
  EXPECT_FALSE(DIRMAKEEX(dir.folder() + "zwei/drei"));  // one level only
  EXPECT_FALSE(ISDIR(dir.folder() + "zwei"));
}

TEST(Folders, DirectoryaListsAllMasksWithTheirFolders) {
  bx::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "ProgData");
  std::filesystem::create_directories(dir.path() / "Info");
  std::ofstream(dir.path() / "ProgData" / "blattix.chm") << "12345";
  std::ofstream(dir.path() / "ProgData" / "other.txt") << "x";
  std::ofstream(dir.path() / "Info" / "Bestellen.PDF") << "1";
  std::ofstream(dir.path() / "Info" / "agb.pdf") << "12";
  const auto entries = DIRECTORYA({dir.folder() + "ProgData/blattix.chm", dir.folder() + "Info/*.pdf",
                                   dir.folder() + "Fehlt/*.pdf"});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "blattix.chm");
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_EQ(entries[0].folder, dir.folder() + "ProgData/");
  EXPECT_EQ(entries[1].name, "Bestellen.PDF");
  EXPECT_EQ(entries[2].name, "agb.pdf");
  EXPECT_EQ(entries[2].folder, dir.folder() + "Info/");
  EXPECT_EQ(entries[2].attributes, "A");
  EXPECT_EQ(entries[2].time.size(), 8u);
  EXPECT_TRUE(entries[2].date.ok());
  EXPECT_TRUE(DIRECTORYA({}).empty());
}

// A link on the way is followed where the door's rules let it: the caller's own link is; a link
// that another user put into a folder that others may write (no sticky bit) is not, nor one of
// another user's that leads to what is not that user's (here the caller's folder): no folder is
// made where it points, nothing behind it is listed or counts as a folder.
TEST(Folders, MakingTestingAndListingFollowALinkOnlyWhereTheDoorLetsIt) {
  struct Case {
    const char* name;
    bool shared;             // the link lies in a folder that others may write
    bool another_users;      // the link belongs to another user (root only)
    bool followed;
  };
  std::vector<Case> cases = {{"the caller's own link", false, false, true},
                             {"the caller's own link in a shared folder", true, false, true}};
  if (bx::test::can_switch_user()) {
    cases.push_back({"another user's link in a shared folder", true, true, false});
    cases.push_back({"another user's link in the caller's own folder", false, true, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::TempDir dir;
    const std::filesystem::path target = dir.path() / "ziel";
    std::filesystem::create_directory(target);
    std::ofstream(target / "karte.dat") << "x";
    const std::filesystem::path folder = dir.path() / "ordner";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), c.shared ? 0777 : 0755), 0);
    const std::filesystem::path link = folder / "daten";
    std::filesystem::create_symlink(target, link);
    if (c.another_users) {
      ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
    }
    const std::string l = link.string() + "/";
    EXPECT_EQ(ISDIR(l), c.followed);
    EXPECT_EQ(DIRECTORYA({l + "*.dat"}).size(), c.followed ? 1u : 0u);
    EXPECT_EQ(DIRMAKEEX(l + "eins"), c.followed);
    EXPECT_EQ(DIRMAKEPATH(l + "zwei/drei"), c.followed);
    EXPECT_EQ(std::filesystem::exists(target / "eins"), c.followed);
    EXPECT_EQ(std::filesystem::exists(target / "zwei" / "drei"), c.followed);
  }
}

// Only regular files are listed: a pipe or a folder matching the mask is not (nor opened).
TEST(Folders, DirectoryaListsRegularFilesOnly) {
  bx::test::TempDir dir;
  std::ofstream(dir.path() / "a.dat") << "x";
  ASSERT_EQ(::mkfifo((dir.path() / "b.dat").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "c.dat");
  std::filesystem::create_symlink(dir.path() / "a.dat", dir.path() / "d.dat");
  const auto entries = DIRECTORYA({dir.folder() + "*.dat"});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "a.dat");
  EXPECT_EQ(entries[1].name, "d.dat");  // the caller's own link to a file
}

TEST(Folders, PathComponents) {
  std::string dir_part = "-", drive = "-", folder = "-", name = "-", ext = "-";
  EXPECT_EQ(GETPATHCOMPONENTS("/daten/Karten/blatt.dat", &dir_part, &drive, &folder, &name, &ext), "blatt.dat");
  EXPECT_EQ(dir_part, "/daten/Karten/");
  EXPECT_EQ(drive, "");
  EXPECT_EQ(folder, "/daten/Karten/");
  EXPECT_EQ(name, "blatt");
  EXPECT_EQ(ext, ".dat");

  const struct {
    const char* path;
    const char* alone;
    const char* file;
  } cases[] = {
      {"/daten/Karten/blatt.dat", "/daten/Karten/", "blatt.dat"},
      {"blatt.dat", "", "blatt.dat"},
      {"/daten/Karten/", "/daten/Karten/", ""},
      {"/a.b/datei", "/a.b/", "datei"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GETPATHALONE(c.path), c.alone) << c.path;
    EXPECT_EQ(GETPATHCOMPONENTS(c.path), c.file) << c.path;
  }
  GETPATHCOMPONENTS("/x/archiv.tar.gz", nullptr, nullptr, nullptr, &name, &ext);
  EXPECT_EQ(name, "archiv.tar");
  EXPECT_EQ(ext, ".gz");
}

TEST(Folders, DriveTypesFromTheFileSystemType) {
  const struct {
    std::uint64_t fs;
    int type;
  } cases[] = {
      {0x6969, kDriveRemote},        {0xFF534D42, kDriveRemote}, {0xFE534D42, kDriveRemote},
      {0x9660, kDriveCdRom},         {0x01021994, kDriveRamDisk}, {0x4D44, kDriveRemovable},
      {0xEF53, kDriveFixed} /*ext4*/, {0x9123683E, kDriveFixed} /*btrfs*/,
  };
  for (const auto& c : cases) EXPECT_EQ(drive_type_of_file_system(c.fs), c.type) << std::hex << c.fs;

  bx::test::TempDir dir;
  const int here = GETDRIVETYPDATEI(dir.folder());
  EXPECT_GE(here, kDriveRemovable);
  // A path that does not exist yet has the type of the folder that would hold it.
  EXPECT_EQ(GETDRIVETYPDATEI(dir.folder() + "noch/nicht/da/"), here);
  EXPECT_EQ(GETDRIVETYPDATEI(""), kDriveNoRoot);
}

}  // namespace
