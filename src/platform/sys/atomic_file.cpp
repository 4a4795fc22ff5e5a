#include "platform/sys/atomic_file.h"

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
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
    fd_ = ::mkstemp(name_.data());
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

// The most links a chain may have, as the system allows in a path (SYMLOOP_MAX on Linux).
constexpr int kMostLinks = 40;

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

// Gives a new file the owner and group of the file it replaces, as far as the caller may: root
// both, others at most a group they belong to. What cannot be kept is the caller's.
void keep_owner(int fd, const struct stat& st) {
  if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Neither could be kept: the new file is the caller's, in the caller's group.
  }
}

}  // namespace

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool link_target(const std::filesystem::path& file, std::filesystem::path& target, std::string& error) {
  std::filesystem::path at = file;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    // A missing name, or one that cannot be looked at, is the end of the chain; what writes it
    // then meets the reason.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = std::move(at);
      return true;
    }
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) {
      error = path_text(at) + ": " + error_text(ec.value());
      return false;
    }
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  error = path_text(file) + ": " + error_text(ELOOP);
  return false;
}

WriteStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes, Replace replace) {
  std::filesystem::path resolved;
  std::string error;
  if (!link_target(file, resolved, error)) return WriteStatus::failure(error);
  const std::string target = resolved.string();
  const std::string shown = path_text(resolved);
  // errno is taken first, before building the message can touch it.
  const auto fail = [&shown](std::string_view before, std::string_view after) {
    const int e = errno;
    return WriteStatus::failure(std::string(before) + shown + std::string(after) + ": " + error_text(e));
  };
  const auto cannot_write = [&] { return fail("", " kann nicht geschrieben werden"); };

  struct stat st {};
  const bool replaces = ::stat(target.c_str(), &st) == 0;
  // Only files are replaced: a folder, or a device at the end of a link, stays as it is.
  if (replaces && !S_ISREG(st.st_mode))
    return WriteStatus::failure(shown + " kann nicht ersetzt werden: " +
                                (S_ISDIR(st.st_mode) ? error_text(EISDIR) : std::string("keine gewöhnliche Datei"_cp)));
  if (replaces && replace == Replace::Writable)
    if (const auto why = write_protection(resolved, st))
      return WriteStatus::failure(shown + " kann nicht geschrieben werden: " + *why);

  TempFile tmp(target + std::string(kTemporaryMark) + std::string(kUnique));
  if (!tmp.opened()) return fail("Neben ", " kann keine temporäre Datei angelegt werden"_cp);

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

void remove_leftover_temporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
  const std::size_t length = prefix.size() + kUnique.size();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_of(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != length || !name.starts_with(prefix) ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), is_letter_or_digit))
      continue;
    std::error_code kind;
    if (it->symlink_status(kind).type() == std::filesystem::file_type::regular)
      std::filesystem::remove(it->path(), kind);
  }
}

void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

bool read_file(const std::filesystem::path& file, std::string& bytes, std::uint64_t max_bytes, std::string& error) {
  const std::string shown = path_text(file);
  const auto fail = [&](const std::string& why) {
    error = shown + ": " + why;
    return false;
  };
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(error_text(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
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
