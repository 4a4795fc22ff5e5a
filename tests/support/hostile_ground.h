#pragma once
// The ground of the hostile tests: a victim (root or an ordinary user) with a folder that only it
// may enter, holding its secret and files of the names that the program uses; a shared folder
// (sticky 1777, or a group folder 2775 of a group that victim and attacker share) where the
// attacker, another ordinary user, plants; and the checks that nothing of the victim's changed
// or became readable to the attacker. Everything here needs root (files of three users).

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "support/paths.h"

namespace bx::test::hostile {

// The ordinary user who runs the program, the other user who plants, and the group of the
// shared group folder, to which both belong.
inline constexpr uid_t kOrdinaryVictim = 4242;
inline constexpr uid_t kAttacker = 4243;
inline constexpr gid_t kSharedGroup = 4200;

// What every file of the victim's holds, and what must never reach the attacker.
inline constexpr std::string_view kSecret = "geheim";
inline constexpr std::string_view kSecretFile = "[s]\r\nk=geheim\r\n";
// What the attacker's own files hold.
inline constexpr std::string_view kAttackersFile = "[s]\r\nk=angreifer\r\n";

struct Victim {
  const char* name;
  uid_t uid;
  gid_t gid;
};
inline constexpr Victim kRootVictim{"Root", 0, 0};
inline constexpr Victim kOrdinaryUserVictim{"OrdinaryUser", kOrdinaryVictim, kSharedGroup};
inline constexpr Victim kVictims[] = {kRootVictim, kOrdinaryUserVictim};

struct SharedFolder {
  const char* name;
  mode_t mode;
  gid_t group;
};
inline constexpr SharedFolder kStickyFolder{"Sticky1777", 01777, 0};
inline constexpr SharedFolder kGroupFolder{"Group2775", 02775, kSharedGroup};
inline constexpr SharedFolder kSharedFolders[] = {kStickyFolder, kGroupFolder};

// Their names in the tests' names.
inline void PrintTo(const Victim& victim, std::ostream* out) { *out << victim.name; }
inline void PrintTo(const SharedFolder& shared, std::ostream* out) { *out << shared.name; }

// The name of a case of a test whose parameter is a tuple of parts that each have a `name`: those
// names joined with "_" (as the name generator of INSTANTIATE_TEST_SUITE_P).
struct JoinedNames {
  template <typename Info>
  std::string operator()(const Info& each) const {
    return std::apply(
        [](const auto& first, const auto&... rest) {
          // Appended part by part: GCC 12's optimiser takes a text put before a string for an
          // overlapping copy (-Wrestrict).
          std::string name(first.name);
          ((name.append("_").append(rest.name)), ...);
          return name;
        },
        each.param);
  }
};

// The names of the files that the program opens, makes, replaces, locks, reads or removes in a
// folder; the victim's folder holds each of them with the secret.
inline constexpr const char* kProgramsNames[] = {
    "blattix.ini", "blattix.ini.lock", "blattix.lst",   "blattix.lst.lock", "ORT.NTX",  ".makedatabase.lock",
    "BLATTIX.AEF", "ausgabe.txt",      "protokoll.log", "bild.bmp",         "bild.gif"};

// Writes a file with its mode, owner and group (a failed step fails the test).
void write_file(const std::filesystem::path& file, std::string_view bytes, mode_t mode, uid_t uid, gid_t gid);
// Makes a folder with its mode, owner and group.
void make_folder(const std::filesystem::path& folder, mode_t mode, uid_t uid, gid_t gid);
// Makes a folder of `owner`'s that the members of the shared group may move (2775) but not
// empty: it holds the owner's private folder with a file.
void movable_folder(const std::filesystem::path& at, uid_t owner);
// Makes a link with its owner and group.
void make_link(const std::filesystem::path& target, const std::filesystem::path& link, uid_t uid, gid_t gid);
// Makes a new file of the caller's (its file-system ids) with `bytes` and `mode`; 0 when it is
// made, for work run as another user.
int make_own_file(const std::filesystem::path& file, std::string_view bytes, mode_t mode);

// The attacker's side of a race paced by a lock: holds `lock_file` (made 0666), so that the
// victim's change waits for it; writes a byte to `ready`; the moment the victim opens the lock
// file (seen with inotify), renames `from` over `to` and lets the lock go. 0 when it did; 2 where
// it could not hold the lock or watch it, 3 where the victim never came to the lock, 4 where the
// rename failed.
int swap_when_the_lock_is_opened(const std::filesystem::path& lock_file, const std::filesystem::path& from,
                                 const std::filesystem::path& to, int ready);

// Makes the folder `program` (root's, 0755) with the program's own files that every user may
// read, as the start copies them: a help page, the demo control file and the order form.
void make_program_files(const std::filesystem::path& program);

// base (0755, root's) holds the victim's folder (only the victim may enter it) with its secret
// file and a folder of the names the program uses, all holding the secret, and the shared
// folder (root's) with the register folder's marker.
class Ground {
 public:
  Ground(const Victim& victim, const SharedFolder& shared);

  const Victim& victim() const { return victim_; }
  std::filesystem::path victims() const { return base_.path() / "victim"; }
  std::filesystem::path secret() const { return victims() / "secret"; }
  std::filesystem::path victims_folder() const { return victims() / "folder"; }
  std::filesystem::path shared() const { return base_.path() / "shared"; }
  const std::filesystem::path& base() const { return base_.path(); }

 private:
  TempDir base_;
  Victim victim_;
};

// What a file or folder is: its kind, inode, owner, group, mode and bytes (or, for a folder, the
// same of everything in it, by name; a missing folder is empty).
std::map<std::string, std::string> snapshot(const std::filesystem::path& root);

// Whether the attacker can read the secret anywhere under base: every regular file it may open
// is read (nothing followed, nothing blocking). Run as the attacker; 0 when it cannot.
int secret_readable_under(const std::filesystem::path& base);

// Runs file work as the attacker (its files are its own); 0 when it succeeded.
int as_attacker(const std::function<int()>& work);

// Runs work as the victim: root's on this thread, an ordinary user's on a thread that is that
// user. False when the victim's ids could not be taken.
bool as_victim(const Victim& victim, const std::function<void()>& work);

// Whether this process may make files of other users and run work as them.
bool is_root();

}  // namespace bx::test::hostile
