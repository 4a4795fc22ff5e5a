#include "platform/sys/atomic_file.h"

#include "platform/sys/access_lists.h"
#include "platform/sys/error_text.h"
#include "platform/sys/flush.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/unique_fd.h"
#include "platform/text/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bx::platform {

using namespace literals;

namespace {

// write_file_atomically's temporary files are the target's name + ".tmp" + six letters or digits.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kUniqueLength = 6;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool is_letter_or_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Six random letters or digits, as mkstemp takes them.
std::string unique_letters() {
  unsigned char random[kUniqueLength] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Without the kernel's random numbers, the clock: a name in the way is only tried again.
    auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned char& c : random) c = static_cast<unsigned char>(seed >>= 5);
  }
  std::string letters;
  for (const unsigned char c : random) letters += kLetters[c % kLetters.size()];
  return letters;
}

// Why an existing file may not be replaced by `caller`; nothing when it may. Root, whom the
// system lets write anything, is held to the owner's write permission; anyone else to what the
// system answers for writing the file in place (mode bits and access lists), as QSaveFile does.
// The answer for the name, which the write replaces by a rename in any case: what came into its
// place since it was judged can change the answer, never what is written where.
std::optional<std::string> write_protection(const Place& place, const struct stat& st, uid_t caller) {
  if ((caller == 0 || caller == st.st_uid) && (st.st_mode & S_IWUSR) == 0)
    return std::string("schreibgeschützt"_cp);
  if (caller != 0 &&
      ::faccessat(place.folder.fd(), place.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
    return error_text(errno);
  return std::nullopt;
}

// Why the folder's sticky bit keeps `caller` from replacing a file of `owner`'s; nothing when it
// does not: in such a folder (/tmp) only the file's owner, the folder's owner and root may.
std::optional<std::string> sticky_refusal(const Folder& folder, uid_t owner, uid_t caller) {
  if (caller == 0 || caller == owner || (folder.status().st_mode & S_ISVTX) == 0 || folder.status().st_uid == caller)
    return std::nullopt;
  return std::string("Sticky-Bit, die Datei gehört "_cp) + user_text(owner);
}

// Permission bits whose group is no longer the group they were given to: that group keeps only
// what everyone got as well.
mode_t for_another_group(mode_t mode) {
  return mode & (~static_cast<mode_t>(S_IRWXG) | ((mode & S_IRWXO) << 3));
}

// Sets the permissions of the staged file `fd` at `place`; false with `error` naming the file.
bool set_mode(int fd, const Place& place, mode_t mode, std::string& error) {
  if (::fchmod(fd, mode) == 0) return true;
  const int e = errno;
  error = path_text(place.path()) + std::string(": die Rechte der neuen Datei ("_cp) + mode_text(mode) +
          ") lassen sich nicht setzen: " + error_text(e);
  errno = e;
  return false;
}

// Gives the staged file `fd` at `place` the owner, group and permissions that it takes from the
// file it replaces (status `old`, judged for `caller`); false with `error` naming the file where
// the system refused a change, which leaves the new file unfit to stand for the old one.
//
// A file of the caller's or of the folder's owner's keeps its owner and group as far as the caller
// may give them (root both, others a group they belong to), and its permissions. Any other user's
// file (one that a member put into a shared folder) gives the new file nothing: that is made as a
// new file is (the caller's, or root's given to the folder's owner), with no more than a new file
// gets and no more for its group and for everyone than the old file gave them. Never a set-ID bit;
// and where the new file's group is another than the old one's, that group gets no more than
// everyone got. So a new file is never opened further than the one it replaces.
bool take_over(int fd, const Place& place, const struct stat& old, uid_t caller, std::string& error) {
  const auto fail = [&] {
    const int e = errno;
    error = path_text(place.path()) + std::string(": der Eigentümer der neuen Datei lässt sich nicht setzen: "_cp) +
            error_text(e);
    errno = e;
    return false;
  };
  mode_t mode = old.st_mode & 0777;
  if (old.st_uid == caller || old.st_uid == place.folder.status().st_uid) {
    if (caller == 0) {
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) return fail();
    } else if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Refused only for a group that the caller does not belong to: the new file keeps the
      // caller's group.
      if (errno != EPERM) return fail();
      mode = for_another_group(mode);
    }
  } else {
    if (!give_to_folder_owner(fd, place.folder)) return fail();
    struct stat made {};
    if (::fstat(fd, &made) != 0) return fail();
    mode = new_file_mode() & (S_IRWXU | mode);
    if (made.st_gid != old.st_gid) mode = for_another_group(mode);
  }
  return set_mode(fd, place, mode, error);
}

}  // namespace

bool find_replaced(const Place& place, Replace replace, Replaced& replaced, std::string& error) {
  replaced = Replaced{};
  const auto fail = [&](int e) {
    error = path_text(place.path()) + ": " + error_text(e);
    errno = e;
    return false;
  };
  if (place.folder_only) {
    // A path that ends in "/" names a folder: no file is written there.
    if (const auto st = look(place)) {
      error = no_regular_file(place.path(), st->st_mode);
      errno = EISDIR;
      return false;
    }
    return fail(EISDIR);
  }
  UniqueFd held(::openat(place.folder.fd(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!held) return errno == ENOENT ? true : fail(errno);
  struct stat st {};
  if (::fstat(held.get(), &st) != 0) return fail(errno);
  // Only files are replaced: a folder, a link, a pipe or a device stays as it is.
  if (!S_ISREG(st.st_mode)) {
    error = no_regular_file(place.path(), st.st_mode);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (auto why = step_refusal(place, st.st_uid)) {
    error = std::move(*why);
    errno = EACCES;
    return false;
  }
  const uid_t caller = ::geteuid();
  if (replace == Replace::Writable)
    if (const auto why = write_protection(place, st, caller)) {
      error = path_text(place.path()) + " kann nicht geschrieben werden: " + *why;
      return false;
    }
  if (const auto why = sticky_refusal(place.folder, st.st_uid, caller)) {
    error = path_text(place.path()) + " kann nicht ersetzt werden: " + *why;
    return false;
  }
  replaced.fd_ = std::move(held);
  replaced.status_ = st;
  replaced.caller_ = caller;
  replaced.place_ = place;
  return true;
}

StagedFile::StagedFile(Place place, std::string temporary, UniqueFd fd, bool replaces)
    : place_(std::move(place)), temporary_(std::move(temporary)), fd_(std::move(fd)), replaces_(replaces) {}

StagedFile::~StagedFile() {
  if (!done_ && !temporary_.empty()) {
    fd_.reset();
    static_cast<void>(::unlinkat(place_.folder.fd(), temporary_.c_str(), 0));
  }
}

std::optional<StagedFile> StagedFile::begin(const Place& place, Replace replace, std::string& error) {
  Replaced replaced;
  if (!find_replaced(place, replace, replaced, error)) return std::nullopt;
  return begin(place, replaced, error);
}

std::optional<StagedFile> StagedFile::begin(const Place& place, const Replaced& replaced, std::string& error) {
  // The path's text only for a message: a write that succeeds makes none.
  const auto shown = [&] { return path_text(place.path()); };
  UniqueFd fd;
  std::string temporary;
  int e = EEXIST;
  for (int round = 0; round < 100 && !fd; ++round) {
    temporary = place.name + std::string(kTemporaryMark) + unique_letters();
    fd = UniqueFd(::openat(place.folder.fd(), temporary.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd) e = errno;
    if (!fd && e != EEXIST) break;
  }
  if (!fd) {
    if (const auto why = folder_not_writable(place.folder, e))
      error = shown() + " kann nicht geschrieben werden: " + *why;
    else
      error = "Neben " + shown() + std::string(" kann keine temporäre Datei angelegt werden: "_cp) + error_text(e);
    errno = e;
    return std::nullopt;
  }
  StagedFile staged(place, std::move(temporary), std::move(fd), replaced.exists());
  // What replaces a file takes its owner and permissions as far as they are the caller's or the
  // folder owner's to give (take_over); a new file gets the usual 0666 & ~umask, and root's new
  // file in another user's folder goes to that user. The mode comes last, since a change of owner
  // clears set-ID bits; before all, the access list that the folder's default list gave the new
  // file goes, so that its mode says all who may use it. A change that fails fails the write: a
  // file left 0600 would lock out every other user who reads it.
  if (!drop_access_lists(staged.fd(), false)) {
    const int list_error = errno;
    error = shown() + std::string(": die Zugriffsliste (ACL) der neuen Datei lässt sich nicht entfernen: "_cp) +
            error_text(list_error);
    errno = list_error;
    return std::nullopt;
  }
  if (replaced.exists()) {
    if (!take_over(staged.fd(), place, replaced.status(), replaced.caller(), error)) return std::nullopt;
  } else {
    if (!give_to_folder_owner(staged.fd(), place.folder)) {
      const int owner_error = errno;
      error = shown() + " kann nicht angelegt werden: " + error_text(owner_error);
      return std::nullopt;
    }
    if (!set_mode(staged.fd(), place, new_file_mode(), error)) return std::nullopt;
  }
  return staged;
}

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

bool StagedFile::write(std::string_view bytes, std::string& error) {
  const int e = write_all(fd_.get(), bytes);
  if (e == 0) return true;
  error = path_text(place_.path()) + " kann nicht geschrieben werden: " + error_text(e);
  errno = e;
  return false;
}

WriteStatus StagedFile::commit() {
  const auto fail = [&](std::string_view what) {
    const int e = errno;
    return WriteStatus::failure(path_text(place_.path()) + std::string(what) + ": " + error_text(e));
  };
  if (const int e = flush_to_disk(fd_.get()); e != 0) {
    errno = e;
    return fail(" kann nicht auf den Datenträger geschrieben werden"_cp);
  }
  if (::close(fd_.release()) != 0) return fail(" kann nicht geschrieben werden");
  if (::renameat(place_.folder.fd(), temporary_.c_str(), place_.folder.fd(), place_.name.c_str()) != 0)
    return fail(replaces_ ? " kann nicht ersetzt werden" : " kann nicht angelegt werden");
  done_ = true;
  return WriteStatus::success();
}

WriteStatus write_file_atomically(const Place& place, const Replaced& replaced, std::string_view bytes) {
  std::string error;
  auto staged = StagedFile::begin(place, replaced, error);
  if (!staged || !staged->write(bytes, error)) return WriteStatus::failure(error);
  return staged->commit();
}

WriteStatus write_file_atomically(const Place& place, std::string_view bytes, Replace replace) {
  Replaced replaced;
  std::string error;
  if (!find_replaced(place, replace, replaced, error)) return WriteStatus::failure(error);
  return write_file_atomically(place, replaced, bytes);
}

WriteStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes, Replace replace) {
  std::string error;
  const auto place = find_place(file, LastLink::Follow, error);
  if (!place) return WriteStatus::failure(error);
  return write_file_atomically(*place, bytes, replace);
}

mode_t new_file_mode(mode_t mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mode & ~mask;
}

bool is_temporary_name(std::string_view file, std::string_view name) {
  const std::size_t prefix = file.size() + kTemporaryMark.size();
  return name.size() == prefix + kUniqueLength && name.substr(0, file.size()) == file &&
         name.substr(file.size(), kTemporaryMark.size()) == kTemporaryMark &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(), is_letter_or_digit);
}

void remove_leftover_temporaries(const Place& place) {
  const auto names = list_folder(place.folder);
  if (!names) return;
  for (const std::string& name : *names) {
    if (!is_temporary_name(place.name, name)) continue;
    // Only regular files that the caller or the folder's owner made: a link of such a name, a
    // folder and another user's file in a shared folder stay.
    const Place leftover{place.folder, name};
    const auto st = look(leftover);
    if (st && S_ISREG(st->st_mode) && made_by_caller_or_owner(*st, place.folder))
      static_cast<void>(remove_file(leftover));
  }
}

ssize_t read_at(int fd, void* to, std::size_t size, std::uint64_t offset) {
  auto* const bytes = static_cast<char*>(to);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

namespace {

// Reads the whole regular file `fd` of status `st` (at most max_bytes); `shown()` names it in
// errors, made only for them.
template <class Shown>
bool read_whole(int fd, const struct stat& st, const Shown& shown, std::string& bytes, std::uint64_t max_bytes,
                std::string& error) {
  const auto fail = [&](const std::string& why, int e) {
    error = path_text(shown()) + ": " + why;
    errno = e;
    return false;
  };
  if (!S_ISREG(st.st_mode)) {
    error = no_regular_file(shown(), st.st_mode);
    errno = EINVAL;
    return false;
  }
  const auto too_large = [&] {
    return fail(std::string("größer als "_cp) + std::to_string(max_bytes) + " Bytes", EFBIG);
  };
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return too_large();
  // A short read of a regular file is its end, so a file of less than a buffer takes one read;
  // one that grew since its status was read is read on, up to the limit.
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(error_text(errno), errno);
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > max_bytes) return too_large();
    data.append(buffer, static_cast<std::size_t>(n));
    at += n;
    if (static_cast<std::size_t>(n) < sizeof buffer) break;
  }
  bytes = std::move(data);
  return true;
}

}  // namespace

bool Replaced::read(std::string& bytes, std::uint64_t max_bytes, std::string& error) const {
  // The path's text only for a message: a read that succeeds makes none.
  const auto shown = [this] { return place_ ? place_->path() : std::filesystem::path(); };
  const auto fail = [&](int e) {
    error = path_text(shown()) + ": " + error_text(e);
    errno = e;
    return false;
  };
  if (!fd_) return fail(ENOENT);
  const UniqueFd fd = reopen_held(fd_.get(), status_, *place_, O_RDONLY);
  if (!fd) return fail(errno == EAGAIN ? ESTALE : errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(errno);
  return read_whole(fd.get(), st, shown, bytes, max_bytes, error);
}

bool read_open_file(int fd, const std::filesystem::path& file, std::string& bytes, std::uint64_t max_bytes,
                    std::string& error) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    error = path_text(file) + ": " + error_text(e);
    errno = e;
    return false;
  }
  return read_whole(fd, st, [&] { return file; }, bytes, max_bytes, error);
}

bool read_file(const Place& place, std::string& bytes, std::uint64_t max_bytes, std::string& error) {
  struct stat st {};
  const UniqueFd fd = open_file(place, O_RDONLY, error, 0666, &st);
  if (!fd) return false;
  return read_whole(fd.get(), st, [&] { return place.path(); }, bytes, max_bytes, error);
}

bool read_file(const std::filesystem::path& file, std::string& bytes, std::uint64_t max_bytes, std::string& error) {
  struct stat st {};
  const UniqueFd fd = open_file(file, O_RDONLY, error, 0666, &st);
  if (!fd) return false;
  return read_whole(fd.get(), st, [&] { return file; }, bytes, max_bytes, error);
}

bool read_file(const std::filesystem::path& file, std::string& bytes) {
  std::string error;
  return read_file(file, bytes, kReadLimit, error);
}

}  // namespace bx::platform
