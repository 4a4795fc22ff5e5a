#include "platform/sys/atomic_file.h"

#include "platform/sys/fs_path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bx::platform {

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
  const auto fail = [&shown](const char* what) {
    const int e = errno;
    return WriteStatus::failure(std::string(what) + " " + shown + ": " + std::strerror(e));
  };
  TempFile tmp(target + ".tmpXXXXXX");
  if (!tmp.opened()) return fail("cannot create a temporary file beside");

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
      return fail("cannot write");
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(tmp.fd()) != 0) return fail("cannot write");
  if (!tmp.close()) return fail("cannot write");
  if (::rename(tmp.name().c_str(), target.c_str()) != 0)
    return fail("cannot replace");
  tmp.committed();
  return WriteStatus::success();
}

bool read_file(const std::filesystem::path& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string data;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;  // a folder or an unreadable file
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (ok) bytes = std::move(data);
  return ok;
}

}  // namespace bx::platform
