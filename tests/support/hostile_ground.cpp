/*
 * Lays out files of several users, runs work under their ids, and records or searches what is
 * there afterwards. Ground fills its scratch folder through the make and write helpers, whose
 * assertions fail the test but only return from the helper itself, so the caller runs on. Work for
 * another user goes through as_attacker or as_victim and reports by return code. Two snapshots,
 * taken before and after such work, show by comparison whether anything changed.
 */
#include "support/hostile_ground.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "core/maintenance/makedatabase.h"
#include "platform/sys/file_lock.h"
#include "support/processes.h"

namespace bx::test::hostile {

namespace fs = std::filesystem;

void write_file(const fs::path& file, std::string_view bytes, mode_t mode, uid_t uid, gid_t gid) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  // Set explicitly because the umask cuts the mode a new file gets.
  ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
  ASSERT_EQ(::chown(file.c_str(), uid, gid), 0) << file;
}

void make_folder(const fs::path& folder, mode_t mode, uid_t uid, gid_t gid) {
  // Starts closed to others and gets its final mode last, through chmod, which the umask does not
  // touch: under 022, mkdir alone would lose the group's write bit of 2775.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder;
  ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0) << folder;
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
}

void movable_folder(const fs::path& at, uid_t owner) {
  make_folder(at, 02775, owner, kSharedGroup);
  // Without write permission here the group cannot remove the file inside, so the tree can be
  // renamed but not emptied.
  make_folder(at / "privat", 0755, owner, kSharedGroup);
  write_file(at / "privat" / "datei", kSecretFile, 0644, owner, kSharedGroup);
}

void make_link(const fs::path& target, const fs::path& link, uid_t uid, gid_t gid) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
  // lchown changes the link itself; chown would change the owner of its target.
  ASSERT_EQ(::lchown(link.c_str(), uid, gid), 0) << link;
}

int make_own_file(const fs::path& file, std::string_view bytes, mode_t mode) {
  // O_EXCL makes a name that already exists a failure, even if it is a dangling link. The fchmod
  // below then restores the bits that the umask took.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return 1;
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fchmod(fd, mode) == 0;
  ::close(fd);
  return written ? 0 : 1;
}

// The order carries the race: the lock is held and the watch is in place before `ready` gets its
// byte, so an open that waits for that byte cannot be missed.
int swap_when_the_lock_is_opened(const fs::path& lock_file, const fs::path& from, const fs::path& to, int ready) {
  using namespace std::chrono_literals;
  const int lock = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  platform::FileLock::Failure failure;
  if (lock < 0 || ::fchmod(lock, 0666) != 0 ||
      !platform::lock_descriptor(lock, platform::FileLock::Mode::Exclusive, 0ms, lock_file, failure)) {
    if (lock >= 0) ::close(lock);
    return 2;
  }
  const int watch = ::inotify_init1(IN_CLOEXEC);
  const bool watched = watch >= 0 && ::inotify_add_watch(watch, lock_file.c_str(), IN_OPEN) >= 0;
  bool seen = false;
  // When this write fails, `seen` stays false and the result is 3, as for a wait that ran out.
  if (watched && ::write(ready, "r", 1) == 1) {
    pollfd event{watch, POLLIN, 0};
    seen = ::poll(&event, 1, 4000) == 1;  // a bound only: the victim comes to the lock at once
  }
  // Comes before the lock is closed, so whoever waits for the lock goes on only after the swap.
  const int swapped = seen ? ::rename(from.c_str(), to.c_str()) : -1;
  if (watch >= 0) ::close(watch);
  ::close(lock);
  return !watched ? 2 : !seen ? 3 : swapped == 0 ? 0 : 4;
}

void make_program_files(const fs::path& program) {
  make_folder(program, 0755, 0, 0);
  for (const char* folder : {"help", "UserData", "info"}) make_folder(program / folder, 0755, 0, 0);
  write_file(program / "help" / "index.html", "<html></html>", 0644, 0, 0);
  write_file(program / "UserData" / "demo.dat", "5818\r\n", 0644, 0, 0);
  write_file(program / "info" / "bestellen.pdf", "%PDF-1.4\n", 0644, 0, 0);
}

Ground::Ground(const Victim& victim, const SharedFolder& shared) : victim_(victim) {
  make_folder(victims(), 0700, victim.uid, victim.gid);
  write_file(secret(), kSecretFile, 0600, victim.uid, victim.gid);
  make_folder(victims_folder(), 0700, victim.uid, victim.gid);
  for (const char* name : kProgramsNames) write_file(victims_folder() / name, kSecretFile, 0600, victim.uid, victim.gid);
  // The parameter hides the method of the same name, hence `this->`.
  make_folder(this->shared(), shared.mode, 0, shared.group);
  write_file(this->shared() / std::string(core::kTargetMarker), "", 0644, 0, 0);
}

// The inode in each state shows a file that was replaced by one with equal bytes. Errors end the
// walk instead of throwing, so a missing root gives an empty map.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> seen;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st {};
    // lstat records a link as itself, not as its target.
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    std::string state = std::to_string(st.st_ino) + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_gid) +
                        " " + std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      // Appended in two steps: GCC 12's optimiser misreads " " + a temporary as overlapping copies.
      state += ' ';
      state += file_bytes(it->path());
    }
    seen[it->path().string()] = state;
  }
  return seen;
}

int secret_readable_under(const fs::path& base) {
  std::error_code ec;
  // Folders closed to the caller are passed over; without this option the first one would end the
  // walk.
  for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // O_NONBLOCK keeps a pipe without a writer from hanging the open. The fstat on the descriptor
    // then judges the very file that was opened, whatever its name stands for by then.
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      char buffer[4096];
      // The whole file is gathered before the search, so a match across the edge of two 4096-byte
      // reads is found.
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (bytes.find(kSecret) != std::string::npos) {
      std::fprintf(stderr, "the attacker reads the secret in %s\n", it->path().c_str());
      return 1;
    }
  }
  return 0;
}

int as_attacker(const std::function<int()>& work) { return with_files_as(kAttacker, kSharedGroup, work); }

bool as_victim(const Victim& victim, const std::function<void()>& work) {
  if (victim.uid == 0) {
    work();
    return true;
  }
  // The work itself yields 0, so another value can only come from taking the ids or running the
  // thread.
  return run_on_thread_as(victim.uid, victim.gid, [&] {
           work();
           return 0;
         }) == 0;
}

bool is_root() { return ::geteuid() == 0; }

}  // namespace bx::test::hostile
