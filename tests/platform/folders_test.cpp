#include <gtest/gtest.h>

#include <fstream>

#include "platform/sys/folders.h"
#include "support/paths.h"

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
