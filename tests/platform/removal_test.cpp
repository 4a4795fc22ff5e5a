// The removal of a folder that the program made: everything in it goes, but a folder of another
// owner's is never entered or removed (and then nothing at all is removed), no link is followed,
// and a held folder's name goes only while it leads to that folder. Cases with a second owner
// need root; they skip otherwise.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/removal.h"
#include "support/owned_files.h"
#include "support/paths.h"

using namespace bx::platform;
namespace fs = std::filesystem;

namespace {

using bx::test::give;
using bx::test::kStranger;
using bx::test::kStrangerGroup;
using bx::test::make_folder;
using bx::test::make_link;
using bx::test::write_bytes;

// Everything below a folder (links not followed), by relative path, sorted.
std::vector<std::string> tree_of(const fs::path& folder) {
  std::vector<std::string> found;
  if (!fs::exists(fs::symlink_status(folder))) return found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    found.push_back(fs::relative(entry.path(), folder).string());
  std::sort(found.begin(), found.end());
  return found;
}

// A folder with a file, an own sub-folder with a file, and links out of it to a folder and a
// file beside it (outside), all of the caller's; what a case adds of another owner's comes on top.
class Removal : public ::testing::Test {
 protected:
  Removal() {
    make_folder(outside(), 0755);
    write_bytes(outside() / "kept", "bleibt");
    make_folder(tree() / "sub", 0755);
    write_bytes(tree() / "TKME.DBF", "neu");
    write_bytes(tree() / "sub" / "file", "weg");
    make_link(outside(), tree() / "to_folder");
    make_link(outside() / "kept", tree() / "sub" / "to_file");
  }
  fs::path tree() const { return base_.path() / "tree"; }
  fs::path outside() const { return base_.path() / "outside"; }
  Folder base_folder() const {
    std::string error;
    auto folder = open_folder(base_.path(), error);
    EXPECT_TRUE(folder) << error;
    return *folder;
  }

  bx::test::TempDir base_;
};

TEST_F(Removal, TakesTheOwnersTreeAndFollowsNoLink) {
  if (::geteuid() == 0) {
    // Names of another owner's in it are names only: they go as well.
    write_bytes(tree() / "sub" / "STRANGER.NTX", "x");
    give(tree() / "sub" / "STRANGER.NTX", kStranger, kStrangerGroup);
    make_link(outside(), tree() / "strangers_link");
    give(tree() / "strangers_link", kStranger, kStrangerGroup);
  }
  std::string error;
  bool refused = true;
  EXPECT_TRUE(remove_own_tree(Place{base_folder(), "tree"}, error, &refused)) << error;
  EXPECT_FALSE(refused);
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree())));
  EXPECT_EQ(tree_of(outside()), std::vector<std::string>{"kept"});
  EXPECT_EQ(bx::test::file_bytes(outside() / "kept"), "bleibt");
  // Nothing there is nothing to do; a link in the folder's place is not entered.
  EXPECT_TRUE(remove_own_tree(Place{base_folder(), "tree"}, error)) << error;
  make_link(outside(), base_.path() / "link");
  EXPECT_FALSE(remove_own_tree(Place{base_folder(), "link"}, error));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(tree_of(outside()), std::vector<std::string>{"kept"});
}

// A folder of another owner's in the tree, each at a place of its own; `tree_owner` owns the rest.
struct ForeignCase {
  const char* name;
  uid_t tree_owner;
  uid_t foreign_owner;
  // The foreign thing's path in the tree.
  const char* foreign;
  std::function<void(const fs::path& foreign)> make;
};

void foreign_folder(const fs::path& at) {
  // A folder that its mover may move but not empty: a private folder with a file in it.
  make_folder(at / "private", 0755);
  write_bytes(at / "private" / "file", "fremd");
}

const ForeignCase kForeignCases[] = {
    {"StrangersFolderInRootsTree", 0, kStranger, "strangers", foreign_folder},
    {"StrangersFolderDeepInRootsTree", 0, kStranger, "sub/strangers", foreign_folder},
    {"StrangersFolderInRootsFolderMovedIn", 0, kStranger, "own/strangers", [](const fs::path& at) {
       make_folder(at.parent_path(), 0755);
       foreign_folder(at);
     }},
    {"RootsFolderInAUsersTree", kStranger, 0, "roots", foreign_folder},
};

void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }

class ForeignInTree : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignInTree, StopsTheRemovalBeforeAnythingGoes) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: files of another owner";
  const ForeignCase& c = GetParam();
  const bx::test::TempDir base;
  const fs::path tree = base.path() / "tree";
  make_folder(tree / "sub", 0755);
  write_bytes(tree / "TKME.DBF", "neu");
  const fs::path foreign = tree / c.foreign;
  ASSERT_NO_FATAL_FAILURE(c.make(foreign));
  // Everything is the tree owner's but the foreign thing and what is in it.
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    const fs::path& p = entry.path();
    const bool of_foreign = p == foreign || p.string().starts_with(foreign.string() + "/");
    ASSERT_NO_FATAL_FAILURE(give(p, of_foreign ? c.foreign_owner : c.tree_owner,
                                 of_foreign ? (c.foreign_owner == 0 ? 0 : kStrangerGroup) : 0));
  }
  ASSERT_NO_FATAL_FAILURE(give(tree, c.tree_owner, 0));
  const auto before = tree_of(tree);

  std::string error;
  const auto folder = open_folder(base.path(), error);
  ASSERT_TRUE(folder) << error;
  const auto held = open_folder(tree, error);
  ASSERT_TRUE(held) << error;
  const auto why = not_own_tree(*held);
  ASSERT_TRUE(why);
  bool refused = false;
  errno = 0;
  EXPECT_FALSE(remove_own_tree(Place{*folder, "tree"}, error, &refused));
  EXPECT_TRUE(refused);
  EXPECT_EQ(errno, EPERM);
  EXPECT_EQ(error, *why);
  // Named with its owner, and the tree's owner.
  EXPECT_NE(error.find(path_text(foreign)), std::string::npos) << error;
  EXPECT_NE(error.find(user_text(c.foreign_owner) + ", nicht " + user_text(c.tree_owner)), std::string::npos) << error;
  EXPECT_EQ(tree_of(tree), before) << "something was removed";
}

INSTANTIATE_TEST_SUITE_P(Owners, ForeignInTree, ::testing::ValuesIn(kForeignCases),
                         [](const ::testing::TestParamInfo<ForeignCase>& each) { return std::string(each.param.name); });

TEST_F(Removal, OwnTreeHasNoForeignThing) {
  std::string error;
  const auto held = open_folder(tree(), error);
  ASSERT_TRUE(held) << error;
  EXPECT_EQ(not_own_tree(*held), std::nullopt);
}

// A held folder is emptied wherever it went; its name goes only while it leads there.
TEST_F(Removal, AHeldFolderIsEmptiedAndWhatTookItsNameStays) {
  std::string error;
  const auto held = open_folder(tree(), error);
  ASSERT_TRUE(held) << error;
  ASSERT_EQ(::rename(tree().c_str(), (base_.path() / "aside").c_str()), 0);
  make_folder(tree(), 0777);
  write_bytes(tree() / "TKME.DBF", "anderer");

  errno = 0;
  EXPECT_FALSE(remove_own_tree(*held, Place{base_folder(), "tree"}, error));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_NE(error.find(path_text(tree())), std::string::npos) << error;
  EXPECT_EQ(tree_of(base_.path() / "aside"), std::vector<std::string>{}) << "the held folder was not emptied";
  EXPECT_EQ(bx::test::file_bytes(tree() / "TKME.DBF"), "anderer");

  // Where the name still leads to it, it goes.
  const auto again = open_folder(tree(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(remove_own_tree(*again, Place{base_folder(), "tree"}, error)) << error;
  EXPECT_FALSE(fs::exists(tree()));
}

// A link that takes a folder's name once the removal has judged the folder leads nowhere: the
// folder judged is the one entered and emptied (wherever it went), the link stays as a name, and
// nothing it leads to is touched. The swap comes at the removal's own hook, when it is about to
// enter "sub" to empty it (the second time: the first is its look at the whole tree).
TEST_F(Removal, ALinkThatTakesAFoldersNameBeforeItIsEnteredLeadsNowhere) {
  std::string error;
  const auto held = open_folder(tree(), error);
  ASSERT_TRUE(held) << error;
  const fs::path moved = base_.path() / "moved";
  int met = 0;
  bool swapped = false;
  const BeforeEnter swap = [&](const Place& at) {
    if (at.name != "sub" || ++met != 2) return;
    fs::rename(tree() / "sub", moved);
    make_link(outside(), tree() / "sub");
    swapped = true;
  };

  const bool removed = remove_own_tree(*held, Place{base_folder(), "tree"}, error, nullptr, {}, swap);
  const int errnum = errno;
  ASSERT_TRUE(swapped) << "the removal did not come to enter the folder to empty it";
  EXPECT_FALSE(removed) << "the removal took the link for the folder it emptied";
  EXPECT_EQ(errnum, EEXIST) << error;
  EXPECT_EQ(tree_of(outside()), std::vector<std::string>{"kept"});
  EXPECT_EQ(bx::test::file_bytes(outside() / "kept"), "bleibt");
  EXPECT_EQ(tree_of(moved), std::vector<std::string>{}) << "the folder judged was not the one emptied";
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(tree() / "sub")));
}

}  // namespace
