#include "platform/sys/atomic_file.h"

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

#include <cerrno>
#include <cstdint>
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

}  // namespace

WriteStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::string target = file.string();
  const std::string shown = path_text(file);
  // errno is taken first, before building the message can touch it.
  const auto fail = [&shown](std::string_view before, std::string_view after) {
    const int e = errno;
    return WriteStatus::failure(std::string(before) + shown + std::string(after) + ": " + error_text(e));
  };
  const auto cannot_write = [&] { return fail("", " kann nicht geschrieben werden"); };
  TempFile tmp(target + ".tmpXXXXXX");
  if (!tmp.opened()) return fail("Neben ", " kann keine temporäre Datei angelegt werden"_cp);

  // Keep the permissions of a file that is replaced; a new file gets the usual 0666 & ~umask.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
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
