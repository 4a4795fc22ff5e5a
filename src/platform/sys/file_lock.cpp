#include "platform/sys/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/unique_fd.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using std::chrono::milliseconds;

namespace {

// The longest pause between two tries of a bounded wait: the wait ends at most this late after
// the holder lets go, and the waiting process stays asleep in between.
constexpr milliseconds kLongestPause{50};

// The mode of a lock file in `folder`: its writers are its owner and each class that may replace
// files in the folder (write permission without the sticky bit); they alone may read it too.
mode_t lock_file_mode(const Folder& folder) {
  const mode_t folder_mode = folder.status().st_mode;
  mode_t mode = S_IRUSR | S_IWUSR;
  if ((folder_mode & S_ISVTX) == 0) {
    if (folder_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
    if (folder_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
  }
  return mode;
}

// Whether users besides the folder's owner may replace files in `folder`: its group or everyone
// may write it, and no sticky bit keeps them to their own files.
bool others_replace_in(const Folder& folder) {
  const mode_t folder_mode = folder.status().st_mode;
  return (folder_mode & S_ISVTX) == 0 && (folder_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// How every lock file is opened: a pipe in its place must not block an open by name, and a
// terminal does not become the program's (the door opens only regular files, without following
// a link, close-on-exec).
constexpr int kLockFileFlags = O_NONBLOCK | O_NOCTTY;

// Why the existing lock file at `file` cannot be locked exclusively by the caller, who may not
// open it for writing (`errnum`): its owner and mode, and what to do.
std::string not_writable(const Place& file, int errnum) {
  const auto st = look(file);
  if (!st || errnum == EROFS) return path_text(file.path()) + ": " + error_text(errnum);
  return path_text(file.path()) + std::string(": die Sperrdatei gehört "_cp) + user_text(st->st_uid) + " (Rechte " +
         mode_text(st->st_mode) + std::string(") und ist für "_cp) + user_text(::geteuid()) +
         std::string(" nicht beschreibbar; sperren kann sie nur, wer sie schreiben darf. Abhilfe: ihr Eigentümer "
                     "entfernt sie oder gibt allen, die die Datei daneben ändern, Schreibrecht auf sie (chmod)"_cp);
}

// Whether `mode` lets some class read without letting it write.
bool reader_not_writer(mode_t mode) {
  return ((mode & S_IRUSR) && !(mode & S_IWUSR)) || ((mode & S_IRGRP) && !(mode & S_IWGRP)) ||
         ((mode & S_IROTH) && !(mode & S_IWOTH));
}

// Sets the mode and owner of a lock file right: a new one (`made`) gets the mode of its folder;
// an existing one of the caller's that gives more than that mode, or lets someone read it who may
// not write it, gets that mode too; one that root makes in a folder of
// another user goes to that user and the folder's group (root's older one there the door does not
// open: no walk steps from a user's folder into root's file), and one in a folder that its group
// may write goes to that group. Nothing that the lock relies on depends on these steps, so
// a failure of one is not reported.
void set_right(int fd, const Place& file, bool made) {
  struct stat st {};
  if (!status_of(fd, st)) return;
  const struct stat& folder = file.folder.status();
  const uid_t caller = ::geteuid();
  const mode_t wanted = lock_file_mode(file.folder);
  const mode_t mode = st.st_mode & 07777;
  const bool lax = (mode & ~wanted) != 0 || reader_not_writer(mode);
  if (st.st_uid != caller) return;
  if (made || (lax && mode != wanted)) static_cast<void>(::fchmod(fd, wanted));
  static_cast<void>(give_to_folder_owner(fd, file.folder));
  if (((wanted & S_IWGRP) != 0 || (caller == 0 && folder.st_uid != 0)) && st.st_gid != folder.st_gid)
    // The folder's group shares the lock (a folder without the set-group-ID bit gives a new file
    // the maker's group), and root's lock file in a user's folder takes that folder's group as
    // well; a maker outside that group keeps its own.
    static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), folder.st_gid));
}

// Why the opened lock file at `file` (of status `st`, set right as far as the caller may) is not
// taken in `mode`: another user than the caller and the folder's owner made it first where that
// user may not replace the guarded file (a sticky folder above all), or, for an exclusive lock,
// it is another user's that lets someone read it who may not write it. Nothing when it is taken.
std::optional<std::string> not_taken(const struct stat& st, const Place& file, FileLock::Mode mode) {
  const std::string named =
      path_text(file.path()) + std::string(": die Sperrdatei gehört "_cp) + user_text(st.st_uid) + " (Rechte " +
      mode_text(st.st_mode) + ")";
  if (!made_by_caller_or_owner(st, file.folder) && !others_replace_in(file.folder))
    return named + ", weder " + user_text(::geteuid()) +
           std::string(" noch dem Eigentümer des Ordners (Rechte "_cp) + mode_text(file.folder.status().st_mode) +
           std::string("), und ihr Eigentümer darf die Datei daneben nicht ersetzen; wer in einem Ordner, in den "
                       "andere schreiben dürfen, ihren Namen zuerst belegt, hielte so die Sperre gegen alle. Abhilfe: "
                       "der Eigentümer des Ordners oder root entfernt sie, oder ein Ordner, in den kein anderer "
                       "schreiben darf"_cp);
  if (mode == FileLock::Mode::Exclusive && reader_not_writer(st.st_mode))
    return named + std::string(" und ist auch für Benutzer lesbar, die sie nicht schreiben dürfen: ein Leser könnte "
                               "jede ausschließende Sperre auf ihr aufhalten. Abhilfe: ihr Eigentümer entfernt sie oder "
                               "nimmt ihnen das Leserecht (chmod)"_cp);
  return std::nullopt;
}

// Sets an opened lock file right and judges it (not_taken): the descriptor, or nothing with the
// reason.
UniqueFd judged(UniqueFd fd, const Place& file, FileLock::Mode mode, bool made, std::string& reason) {
  set_right(fd.get(), file, made);
  struct stat st {};
  if (!status_of(fd.get(), st)) {
    reason = path_text(file.path()) + ": " + error_text(errno);
    return {};
  }
  if (const auto why = not_taken(st, file, mode)) {
    reason = *why;
    return {};
  }
  return fd;
}

// Opens a lock file in its held folder through the door, a regular file only (anyone's): for a
// shared lock for reading, for an exclusive one for reading and writing, making a missing one.
// Nothing, with the reason naming the file, when it cannot be opened or is not taken (not_taken).
UniqueFd open_lock_file(const Place& file, FileLock::Mode mode, std::string& reason) {
  const int access = mode == FileLock::Mode::Exclusive ? O_RDWR : O_RDONLY;
  // Another process may make or remove the file between the two opens; a few rounds settle that.
  for (int round = 0; round < 8; ++round) {
    if (UniqueFd fd = open_file(file, access | kLockFileFlags, reason))
      return judged(std::move(fd), file, mode, false, reason);
    const int err = errno;
    if (err == EINTR) continue;
    if (mode == FileLock::Mode::Exclusive && (err == EACCES || err == EPERM || err == EROFS)) {
      // Where the door's owner rule refused the step into the lock file, its reason stands.
      const auto st = look(file);
      if (!st || !step_refusal(file, st->st_uid)) reason = not_writable(file, err);
      return {};
    }
    if (err != ENOENT || mode == FileLock::Mode::Shared) return {};
    if (UniqueFd fd = open_file(file, O_RDWR | O_CREAT | O_EXCL | kLockFileFlags, reason, S_IRUSR | S_IWUSR))
      return judged(std::move(fd), file, mode, true, reason);
    if (errno != EEXIST && errno != EINTR) return {};
  }
  return {};
}

}  // namespace

bool lock_descriptor(int fd, FileLock::Mode mode, std::optional<milliseconds> wait, const std::filesystem::path& file,
                     FileLock::Failure& failure) {
  struct flock whole {};
  whole.l_type = mode == FileLock::Mode::Shared ? F_RDLCK : F_WRLCK;
  whole.l_whence = SEEK_SET;
  const auto deadline = std::chrono::steady_clock::now() + wait.value_or(milliseconds{0});
  milliseconds pause{1};
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLK : F_OFD_SETLKW, &whole) == 0) return true;
    const int err = errno;
    if (err == EINTR) continue;
    if (err == EBADF && fd >= 0) {
      failure.reason = path_text(file) + (mode == FileLock::Mode::Exclusive
                                              ? std::string(": nicht zum Schreiben geöffnet, eine ausschließende "
                                                            "Sperre braucht Schreibrecht"_cp)
                                              : std::string(": nicht zum Lesen geöffnet"_cp));
      return false;
    }
    if (err != EAGAIN && err != EACCES) {
      failure.reason = path_text(file) + ": " + error_text(err);
      return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      failure.busy = true;
      failure.reason = path_text(file) + std::string(": ein anderes Programm hält die Sperre"_cp);
      return false;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

bool unlock_descriptor(int fd) {
  struct flock whole {};
  whole.l_type = F_UNLCK;
  whole.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

bool only_writers_read(int fd) {
  struct stat st {};
  if (!status_of(fd, st) || reader_not_writer(st.st_mode)) return false;
  return ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) < 0 && (errno == ENODATA || errno == ENOTSUP);
}

FileLock FileLock::take(const Place& file, Mode mode, std::optional<milliseconds> wait, Failure& failure) {
  failure = {};
  FileLock lock;
  UniqueFd fd = open_lock_file(file, mode, failure.reason);
  if (fd && lock_descriptor(fd.get(), mode, wait, file.path(), failure)) lock.fd_ = fd.release();
  return lock;
}

FileLock FileLock::take(const std::filesystem::path& file, Mode mode, std::optional<milliseconds> wait,
                        Failure& failure) {
  failure = {};
  // The lock file's own name is never followed: a link in its place is refused.
  const auto place = find_place(file, LastLink::Keep, failure.reason);
  if (!place) return FileLock{};
  return take(*place, mode, wait, failure);
}

FileLock FileLock::lock(const Place& file, Mode mode, Failure& failure) {
  return take(file, mode, std::nullopt, failure);
}

FileLock FileLock::lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, std::nullopt, failure);
}

FileLock FileLock::lock(const Place& file, Mode mode, Failure& failure, milliseconds wait) {
  return take(file, mode, wait, failure);
}

FileLock FileLock::lock(const std::filesystem::path& file, Mode mode, Failure& failure, milliseconds wait) {
  return take(file, mode, wait, failure);
}

FileLock FileLock::try_lock(const Place& file, Mode mode, Failure& failure) {
  return take(file, mode, milliseconds{0}, failure);
}

FileLock FileLock::try_lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, milliseconds{0}, failure);
}

FileLock FileLock::lock_open_file(int fd, const std::filesystem::path& file, milliseconds wait, Failure& failure) {
  failure = {};
  FileLock lock;
  // A second descriptor of the same open file: the lock is the open file's, and this object lets
  // go of it without closing the caller's descriptor.
  UniqueFd second(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!second) {
    failure.reason = path_text(file) + ": " + error_text(errno);
    return lock;
  }
  if (lock_descriptor(second.get(), Mode::Exclusive, wait, file, failure)) lock.fd_ = second.release();
  return lock;
}

FileLock FileLock::lock_for_change(const Place& file, Failure& failure, milliseconds wait) {
  failure = {};
  // The file's own name as it stands: a device, a folder or a link in its place gets no lock file.
  if (const auto st = look(file); st && !S_ISREG(st->st_mode)) {
    failure.reason = no_regular_file(file.path(), st->st_mode);
    return FileLock{};
  }
  FileLock lock = FileLock::lock(lock_file_of(file), Mode::Exclusive, failure, wait);
  if (!lock) failure.reason = "Sperrfehler " + failure.reason;
  return lock;
}

FileLock FileLock::lock_for_change(const Place& file, std::string& error, milliseconds wait) {
  Failure failure;
  FileLock lock = lock_for_change(file, failure, wait);
  if (!lock) error = failure.reason;
  return lock;
}

Place lock_file_of(const Place& file) { return Place{file.folder, file.name + ".lock"}; }

bool FileLock::set_size(std::int64_t size) const {
  for (;;) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() noexcept {
  // Unlocking first lets go of a lock taken through a second descriptor of a file that stays
  // open elsewhere; for a lock file of its own, closing it would do.
  if (fd_ >= 0) {
    unlock_descriptor(fd_);
    ::close(fd_);
  }
  fd_ = -1;
}

}  // namespace bx::platform
