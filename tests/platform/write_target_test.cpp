#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/sys/write_target.h"
#include "support/paths.h"
#include "support/processes.h"

using namespace bx::platform;
namespace fs = std::filesystem;

namespace {

// A user that the user database does not know.
constexpr uid_t kNamelessUser = 54321;

// Why write_target refuses the link `link` of the user named `owner` (CP1252).
std::string refusal(const fs::path& link, const std::string& owner) {
  return link.string() + ": die symbolische Verkn\xFCpfung geh\xF6rt dem Benutzer " + owner +
         ", und in ihren Ordner d\xFCrfen auch andere schreiben; das Programm folgt ihr deshalb nicht";
}

// A link is followed only where no one but the caller or the folder's owner can have put it
// there. The links lead into a folder that only root may read; each one is given its owner and
// its folder's owner and mode as the case says.
TEST(WriteTarget, ALinkIsFollowedOnlyWhereNoOtherUserCanHavePutIt) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "links of another user need a test run as root";
  ASSERT_EQ(::getpwuid(kNamelessUser), nullptr) << "the test needs a user number without a name";
  const uid_t me = ::geteuid();
  const uid_t other = bx::test::kOtherUser;
  const struct {
    const char* name;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    const char* refused_owner;  // nothing: followed
  } cases[] = {
      {"the caller's link in a folder everyone may write", 01777, me, me, nullptr},
      {"another's link in a folder with the sticky bit that everyone may write", 01777, me, other, "\x84nobody\x93"},
      {"another's link in a folder everyone may write", 0777, me, other, "\x84nobody\x93"},
      {"another's link in a folder its group may write", 0775, me, other, "\x84nobody\x93"},
      {"another's link in a folder only its owner may write", 0755, me, other, nullptr},
      {"another's link in that user's own folder that everyone may write", 01777, other, other, nullptr},
      {"a third user's link in another's folder that everyone may write", 0777, other, kNamelessUser,
       "mit der Kennung 54321"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    fs::create_directory(dir.path() / "geheim");
    fs::permissions(dir.path() / "geheim", fs::perms::owner_all);
    const fs::path secret = dir.path() / "geheim" / "blattix.ini";
    const fs::path shared = dir.path() / "gemeinsam";
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);
    const fs::path link = shared / "blattix.ini";
    fs::create_symlink(secret, link);
    ASSERT_EQ(::lchown(link.c_str(), c.link_owner, static_cast<gid_t>(-1)), 0);

    std::string error;
    const auto target = write_target(link, error);
    if (c.refused_owner == nullptr) {
      ASSERT_TRUE(target) << error;
      EXPECT_EQ(target->file(), secret);
    } else {
      EXPECT_FALSE(target);
      EXPECT_EQ(error, refusal(link, c.refused_owner));
    }
  }
}

// Every link of a chain is judged: the caller's own link into a shared folder leads on only as
// far as the link that another user put there, which is named.
TEST(WriteTarget, EveryLinkOfAChainIsJudged) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "links of another user need a test run as root";
  bx::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  const fs::path shared = dir.path() / "gemeinsam";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path mine = dir.path() / "blattix.ini";
  const fs::path planted = shared / "blattix.ini";
  fs::create_symlink("gemeinsam/blattix.ini", mine);
  const fs::path secret = dir.path() / "geheim.ini";
  ASSERT_EQ(bx::test::run_as_other_user([&] { return ::symlink(secret.c_str(), planted.c_str()) == 0 ? 0 : 1; }), 0);
  std::string error;
  EXPECT_FALSE(write_target(mine, error));
  EXPECT_EQ(error, refusal(planted, "\x84nobody\x93"));
}

// A chain of the caller's own links is followed to its end, relative links from their own
// folder; a loop is refused.
TEST(WriteTarget, TheCallersOwnChainIsFollowedToItsEnd) {
  bx::test::TempDir dir;
  fs::create_directory(dir.path() / "dotfiles");
  fs::create_symlink("dotfiles/zwei.ini", dir.path() / "eins.ini");
  fs::create_symlink("../drei.ini", dir.path() / "dotfiles" / "zwei.ini");
  std::string error;
  const auto target = write_target(dir.path() / "eins.ini", error);
  ASSERT_TRUE(target) << error;
  EXPECT_EQ(target->file(), dir.path() / "dotfiles" / ".." / "drei.ini");
  const auto plain = write_target(dir.path() / "drei.ini", error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->file(), dir.path() / "drei.ini");

  fs::create_symlink("eins.ini", dir.path() / "drei.ini");
  EXPECT_FALSE(write_target(dir.path() / "eins.ini", error));
  EXPECT_EQ(error, (dir.path() / "eins.ini").string() + ": zu viele symbolische Verkn\xFCpfungen");
}

}  // namespace
