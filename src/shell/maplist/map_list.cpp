#include "shell/maplist/map_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/error_text.h"

namespace bx::shell {

namespace {

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string map_list_record(std::string_view series, std::string_view number, std::string_view name,
                            std::string_view source) {
  return padded(series, 9) + padded(number, 9) + padded(name, 38) + "[" + std::string(source) + "]\r\n";
}

bool MapListFile::BESTELLOEFFNEN() {
  BESTELLSCHLIESSEN();
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) error_ = platform::error_text(errno);
  return fd_ >= 0;
}

void MapListFile::BESTELLSCHLIESSEN() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool MapListFile::append(std::string_view record) {
  if (fd_ < 0) {
    error_ = "die Datei ist nicht offen";
    return false;
  }
  const off_t before = ::lseek(fd_, 0, SEEK_END);
  if (before < 0) {
    error_ = platform::error_text(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < record.size()) {
    const ssize_t n = ::write(fd_, record.data() + written, record.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? platform::error_text(errno) : platform::error_text(EIO);
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (written == record.size()) return true;
  if (::ftruncate(fd_, before) == 0) ::lseek(fd_, before, SEEK_SET);
  return false;
}

}  // namespace bx::shell
