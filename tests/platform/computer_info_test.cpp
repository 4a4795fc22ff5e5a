#include <gtest/gtest.h>

#include <fstream>

#include "platform/sys/arrays.h"
#include "platform/sys/computer_info.h"
#include "support/paths.h"

using namespace bx::platform;

namespace {

TEST(ComputerInfo, UserNameIsKnown) { EXPECT_FALSE(GETNETUSERNAME().empty()); }

TEST(ComputerInfo, ProgramFoldersEndInASlash) {
  for (const auto& f : GETINSTPATH()) EXPECT_EQ(f.back(), '/') << f;
}

class AppPath : public ::testing::Test {
 protected:
  void program(const std::filesystem::path& rel) {
    std::filesystem::create_directories((dir_.path() / rel).parent_path());
    std::ofstream(dir_.path() / rel) << "x";
  }
  std::string folder(const char* sub) const { return dir_.folder() + sub + "/"; }
  bx::test::TempDir dir_;
};

TEST_F(AppPath, FoundDirectlyInTheNamedFolder) {
  program("p1/Google Earth/googleearth.exe");
  program("p2/Google Earth/googleearth.exe");
  // Every program folder is tried; the last hit wins.
  EXPECT_EQ(GETAPPPATH(" googleearth.exe ", "Google Earth", {folder("p1"), folder("p2")}),
            folder("p2") + "Google Earth/");
}

TEST_F(AppPath, FoundOneAndTwoLevelsBelowTheProgramFolders) {
  program("p1/Vendor/Product/tool");
  EXPECT_EQ(GETAPPPATH("tool", "Anders", {folder("p1")}), folder("p1") + "Vendor/Product/");
  // The program folders are searched in turn: a hit two levels below the first ends the search
  // before the second is listed.
  program("p2/Flach/tool");
  EXPECT_EQ(GETAPPPATH("tool", "", {folder("p1"), folder("p2")}), folder("p1") + "Vendor/Product/");
  EXPECT_EQ(GETAPPPATH("tool", "", {folder("p2"), folder("p1")}), folder("p2") + "Flach/");
  // Within one program folder a hit one level below wins over a deeper one, and after it the
  // later program folders are searched one level deep only, a later hit replacing it.
  program("p3/A/B/werk");
  program("p3/Z/werk");
  EXPECT_EQ(GETAPPPATH("werk", "", {folder("p3")}), folder("p3") + "Z/");
  program("p4/C/D/werk");
  EXPECT_EQ(GETAPPPATH("werk", "", {folder("p3"), folder("p4")}), folder("p3") + "Z/");
  program("p5/Y/werk");
  EXPECT_EQ(GETAPPPATH("werk", "", {folder("p3"), folder("p4"), folder("p5")}), folder("p5") + "Y/");
  // Hidden folders are passed over.
  program("p6/.versteckt/geheim");
  EXPECT_EQ(GETAPPPATH("geheim", "", {folder("p6")}), "");
}

TEST_F(AppPath, NothingFound) {
  program("p1/a/b/c/tief");  // three levels down is too deep
  EXPECT_EQ(GETAPPPATH("tief", "a", {folder("p1")}), "");
  EXPECT_EQ(GETAPPPATH("", "a", {folder("p1")}), "");
  EXPECT_EQ(GETAPPPATH("x", "a", {folder("fehlt")}), "");
}

TEST(ComputerInfo, MemoryFiguresFromMeminfo) {
  const std::string meminfo =
      "MemTotal:       16303428 kB\n"
      "MemFree:         1234567 kB\n"
      "MemAvailable:    4075857 kB\n"
      "Buffers:          100000 kB\n";
  EXPECT_EQ(memory_figure(meminfo, 0), 16303428.0 * 1024);  // beyond 32 bits, exact
  EXPECT_EQ(memory_figure(meminfo, 1), 4075857.0 * 1024);
  EXPECT_EQ(memory_figure(meminfo, 100), 75);
  EXPECT_EQ(memory_figure(meminfo, 7), 0);
  EXPECT_EQ(memory_figure("MemTotal: 1000 kB\nMemFree: 500 kB\n", 1), 500.0 * 1024);
  EXPECT_EQ(memory_figure("", 0), 0);
  EXPECT_EQ(memory_figure("", 100), 0);

  EXPECT_GT(MEMORYEX(0), MEMORYEX(1));
  EXPECT_GT(MEMORYEX(1), 0);
  EXPECT_LE(MEMORYEX(100), 100);
}

TEST(Aclone2, CopiesEveryArrayAndKeepsTheSharing) {
  EXPECT_EQ(ACLONE2(nullptr), nullptr);
  const auto empty = std::make_shared<Array>();
  const auto empty_copy = ACLONE2(empty);
  ASSERT_NE(empty_copy, nullptr);
  EXPECT_NE(empty_copy, empty);
  EXPECT_TRUE(empty_copy->items.empty());

  const auto shared = std::make_shared<Array>(Array{{1.0, std::string("rot")}});
  const auto source = std::make_shared<Array>(Array{{shared, shared, ArrayRef{}, true}});
  const auto copy = ACLONE2(source);
  ASSERT_EQ(copy->items.size(), 4u);
  const auto& first = std::get<ArrayRef>(copy->items[0]);
  EXPECT_NE(first, shared);
  EXPECT_EQ(first, std::get<ArrayRef>(copy->items[1]));  // one copy in both places
  EXPECT_EQ(std::get<ArrayRef>(copy->items[2]), nullptr);
  EXPECT_EQ(std::get<bool>(copy->items[3]), true);
  first->items[0] = 2.0;
  EXPECT_EQ(std::get<double>(shared->items[0]), 1.0);
  EXPECT_EQ(std::get<std::string>(first->items[1]), "rot");
}

TEST(Aclone2, ArrayContainingItself) {
  const auto self = std::make_shared<Array>();
  self->items = {5.0, ArrayRef{}};
  self->items[1] = self;
  const auto copy = ACLONE2(self);
  EXPECT_EQ(std::get<ArrayRef>(copy->items[1]), copy);
  EXPECT_EQ(std::get<double>(copy->items[0]), 5.0);
  // Break both cycles so that the arrays are freed.
  self->items.clear();
  copy->items.clear();
}

}  // namespace
