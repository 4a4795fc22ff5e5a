// The folder that the program makes for its users to share: the sticky bit, so that no user can
// move another's folder aside, and the group's or everyone's right to write, whatever the umask.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/sys/door.h"
#include "platform/sys/made_file.h"
#include "support/owned_files.h"
#include "support/paths.h"

using namespace bx::platform;
namespace fs = std::filesystem;

namespace {

// Sets the umask for a scope.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

struct SharedCase {
  const char* name;
  mode_t parent;  // the mode of the folder it is made in
  bool stands;    // a folder (0755) stands at the name already
  mode_t expected;
};

class SharedFolder : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedFolder, IsMadeWithTheStickyBitAndTakenAsItStands) {
  const SharedCase& c = GetParam();
  const bx::test::TempDir base;
  const fs::path parent = base.path() / "program";
  bx::test::make_folder(parent, c.parent);
  if (c.stands) bx::test::make_folder(parent / "user", 0755);
  const ScopedUmask umask(077);
  std::string error;
  const auto held = open_folder(parent, error);
  ASSERT_TRUE(held) << error;
  const auto shared = shared_folder_at(*held, "user", error);
  ASSERT_TRUE(shared) << error;
  struct stat st {};
  ASSERT_EQ(::lstat((parent / "user").c_str(), &st), 0);
  EXPECT_EQ(mode_text(st.st_mode), mode_text(c.expected));
  EXPECT_EQ(shared->status().st_ino, st.st_ino);
}

INSTANTIATE_TEST_SUITE_P(MadeFile, SharedFolder,
                         ::testing::Values(SharedCase{"InAFolderOfOneOwner", 0755, false, 01777},
                                           SharedCase{"InAGroupFolder", 02775, false, 03775},
                                           SharedCase{"InAStickyGroupFolder", 03775, false, 03775},
                                           SharedCase{"InAGroupFolderWithoutSetGroupId", 0775, false, 01777},
                                           SharedCase{"StandingAlready", 0755, true, 0755}),
                         [](const ::testing::TestParamInfo<SharedCase>& each) { return std::string(each.param.name); });

// Something that is no folder at the name is named, and left as it is.
TEST(MadeFile, ASharedFolderIsNotMadeOverAFile) {
  const bx::test::TempDir base;
  bx::test::write_bytes(base.path() / "user", "datei");
  std::string error;
  const auto held = open_folder(base.path(), error);
  ASSERT_TRUE(held) << error;
  EXPECT_FALSE(shared_folder_at(*held, "user", error));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(bx::test::file_bytes(base.path() / "user"), "datei");
}

}  // namespace
