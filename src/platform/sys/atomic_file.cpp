#include "platform/sys/atomic_file.h"

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/unique_fd.h"
#include "platform/text/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bx::platform {

using namespace literals;

namespace {

// Closes a file descriptor and removes the temporary file unless it was committed.
class TempFile {
 public:
  explicit TempFile(std::string pattern) : name_(std::move(pattern)) {
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    created_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !committed_) ::unlink(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  bool close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
  }
  void committed() { committed_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
  bool committed_ = false;
};

// write_file_atomically's temporary files are the target's name + ".tmp" + the six letters or
// digits with which mkstemp replaces its "XXXXXX".
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::string_view kUnique = "XXXXXX";

bool is_letter_or_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Why an existing file may not be replaced by the caller; nothing when it may. Root, whom the
// system lets write anything, is held to the owner's write permission; anyone else to what the
// system answers for writing the file in place (mode bits and access lists), as QSaveFile does.
std::optional<std::string> write_protection(const std::filesystem::path& file, const struct stat& st) {
  const uid_t caller = ::geteuid();
  if ((caller == 0 || caller == st.st_uid) && (st.st_mode & S_IWUSR) == 0)
    return std::string("schreibgeschützt"_cp);
  if (caller != 0 && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return error_text(errno);
  return std::nullopt;
}

// What stands in the place of a file that is no regular file.
std::string no_regular_file(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? error_text(EISDIR) : std::string("keine gewöhnliche Datei"_cp);
}

// Gives a new file the owner and group of the file it replaces, as far as the caller may: root
// both, others at most a group they belong to. What cannot be kept is the caller's.
void keep_owner(int fd, const struct stat& st) {
  if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Neither could be kept: the new file is the caller's, in the caller's group.
  }
}

}  // namespace

WriteStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes, Replace replace) {
  std::string error;
  const auto target = write_target(file, error);
  if (!target) return WriteStatus::failure(error);
  return write_file_atomically(*target, bytes, replace);
}

WriteStatus write_file_atomically(const WriteTarget& to, std::string_view bytes, Replace replace) {
  const std::filesystem::path& resolved = to.file();
  const std::string target = resolved.string();
  const std::string shown = path_text(resolved);
  // errno is taken first, before building the message can touch it.
  const auto fail = [&shown](std::string_view before, std::string_view after) {
    const int e = errno;
    return WriteStatus::failure(std::string(before) + shown + std::string(after) + ": " + error_text(e));
  };
  const auto cannot_write = [&] { return fail("", " kann nicht geschrieben werden"); };

  // The name is looked at as it stands: a link that took the place of the resolved file since is
  // no regular file and refused, not followed.
  struct stat st {};
  const bool replaces = ::lstat(target.c_str(), &st) == 0;
  // Only files are replaced: a folder, or a device at the end of a link, stays as it is.
  if (replaces && !S_ISREG(st.st_mode))
    return WriteStatus::failure(shown + " kann nicht ersetzt werden: " + no_regular_file(st));
  if (replaces && replace == Replace::Writable)
    if (const auto why = write_protection(resolved, st))
      return WriteStatus::failure(shown + " kann nicht geschrieben werden: " + *why);
  if (replaces)
    if (auto why = sticky_refusal(resolved, st.st_uid)) return WriteStatus::failure(std::move(*why));

  TempFile tmp(target + std::string(kTemporaryMark) + std::string(kUnique));
  if (!tmp.opened()) {
    const int e = errno;
    if (const auto why = folder_not_writable(folder_of(resolved), e))
      return WriteStatus::failure(shown + " kann nicht geschrieben werden: " + *why);
    errno = e;
    return fail("Neben ", " kann keine temporäre Datei angelegt werden"_cp);
  }

  // Keep the owner, group and permissions of a file that is replaced (the owner only where the
  // caller may give it, as root may); a new file gets the usual 0666 & ~umask. The mode comes
  // last, since a change of owner clears set-id bits.
  if (replaces) {
    keep_owner(tmp.fd(), st);
    ::fchmod(tmp.fd(), st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(tmp.fd(), 0666 & ~mask);
  }

  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(tmp.fd(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return cannot_write();
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(tmp.fd()) != 0) return cannot_write();
  if (!tmp.close()) return cannot_write();
  if (::rename(tmp.name().c_str(), target.c_str()) != 0) return fail("", " kann nicht ersetzt werden");
  tmp.committed();
  return WriteStatus::success();
}

std::optional<std::string> replace_refusal(const WriteTarget& target, Replace replace) {
  struct stat st {};
  if (::lstat(target.file().c_str(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return no_regular_file(st);
  return replace == Replace::Writable ? write_protection(target.file(), st) : std::nullopt;
}

void remove_leftover_temporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
  const std::size_t length = prefix.size() + kUnique.size();
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folder_of(file).c_str()), ::closedir);
  if (!folder) return;
  const int at = ::dirfd(folder.get());
  while (const dirent* entry = ::readdir(folder.get())) {
    const char* name = entry->d_name;
    if (std::strlen(name) != length || std::strncmp(name, prefix.data(), prefix.size()) != 0 ||
        !std::all_of(name + prefix.size(), name + length, is_letter_or_digit))
      continue;
    // Only regular files: a link of such a name (which would be followed nowhere) and a folder stay.
    struct stat st {};
    if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      static_cast<void>(::unlinkat(at, name, 0));
  }
}

void sync_folder(const std::filesystem::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) static_cast<void>(::fsync(fd.get()));
}

bool read_file(const std::filesystem::path& file, std::string& bytes, std::uint64_t max_bytes, std::string& error) {
  const std::string shown = path_text(file);
  const auto fail = [&](const std::string& why) {
    error = shown + ": " + why;
    return false;
  };
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  const UniqueFd opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!opened) return fail(error_text(errno));
  const int fd = opened.get();
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(error_text(errno));
  if (!S_ISREG(st.st_mode)) return fail(std::string("keine gewöhnliche Datei"_cp));
  const auto too_large = [&] { return fail(std::string("größer als "_cp) + std::to_string(max_bytes) + " Bytes"); };
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return too_large();
  // Files whose size the system does not know beforehand (such as those under /proc) are
  // read up to the limit all the same.
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(error_text(errno));
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > max_bytes) return too_large();
    data.append(buffer, static_cast<std::size_t>(n));
  }
  bytes = std::move(data);
  return true;
}

bool read_file(const std::filesystem::path& file, std::string& bytes) {
  std::string error;
  return read_file(file, bytes, kReadLimit, error);
}

}  // namespace bx::platform
