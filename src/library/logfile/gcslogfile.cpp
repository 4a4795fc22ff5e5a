#include "library/logfile/gcslogfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/text/blanks.h"

namespace bx::library {

namespace {

std::tm local_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

GCSLOGFILE::GCSLOGFILE(std::string cFile, bool lCrLf, bool lDate, bool lTime, bool lAppend,
                       std::uint32_t nLineLength)
    : lCrLf_(lCrLf), lDate_(lDate), lTime_(lTime), cFileName_(std::move(cFile)), nLineLength_(nLineLength),
      stamps_(local_now) {
  struct stat st {};
  const bool exists = ::stat(cFileName_.c_str(), &st) == 0;
  if (exists && lAppend)
    pFile_ = ::open(cFileName_.c_str(), O_RDWR | O_CLOEXEC);
  else
    pFile_ = ::open(cFileName_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (pFile_ < 0)
    record_error(errno);
  else
    lOpen_ = true;
}

GCSLOGFILE::~GCSLOGFILE() {
  if (pFile_ >= 0) ::close(pFile_);
}

bool GCSLOGFILE::append(std::string_view bytes) {
  const off_t end = ::lseek(pFile_, 0, SEEK_END);
  if (end < 0) {
    record_error(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(pFile_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      record_error(n < 0 ? errno : ENOSPC);
      if (done > 0 && ::ftruncate(pFile_, end) != 0) record_error(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool GCSLOGFILE::WRITE(std::string_view cText) {
  std::string entry = cBuffer_;
  if (lDate_ || lTime_) {
    const std::tm now = stamps_();
    char stamp[32];
    if (lDate_) {
      std::snprintf(stamp, sizeof stamp, "%04d%02d%02d ", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
      entry += stamp;
    }
    if (lTime_) {
      std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", now.tm_hour, now.tm_min, now.tm_sec);
      entry += stamp;
    }
  }
  entry += cText;
  if (lCrLf_) entry += "\r\n";
  cBuffer_ = std::move(entry);
  if (!append(cBuffer_)) return false;
  cBuffer_.clear();
  return true;
}

bool GCSLOGFILE::WRITELINE(std::string_view cText) {
  std::string line(cText);
  line += "\r\n";
  return append(line);
}

std::string GCSLOGFILE::read_line(std::size_t limit) {
  std::string out;
  const off_t start = ::lseek(pFile_, 0, SEEK_CUR);
  if (start < 0) {
    record_error(errno);
    return out;
  }
  off_t consumed = 0;
  char chunk[512];
  bool done = false;
  while (!done) {
    const ssize_t n = ::read(pFile_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) record_error(errno);
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      const char c = chunk[i];
      if (c == '\n') {
        ++consumed;
        done = true;
        break;
      }
      if (out.size() == limit) {
        done = true;
        break;
      }
      out.push_back(c);
      ++consumed;
    }
  }
  ::lseek(pFile_, start + consumed, SEEK_SET);
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return out;
}

std::string GCSLOGFILE::READLINE() {
  errno = 0;
  nLastError_ = 0;
  return read_line(nLineLength_);
}

long GCSLOGFILE::LINECOUNT() {
  long n = 0;
  while (!EOF_()) {
    read_line(std::numeric_limits<std::size_t>::max());
    ++n;
  }
  return n;
}

void GCSLOGFILE::GOTOP() { ::lseek(pFile_, 0, SEEK_SET); }

void GCSLOGFILE::GOBOTTOM() { ::lseek(pFile_, 0, SEEK_END); }

bool GCSLOGFILE::EOF_() const {
  struct stat st {};
  const off_t pos = ::lseek(pFile_, 0, SEEK_CUR);
  if (pos < 0 || ::fstat(pFile_, &st) != 0) return true;
  return pos >= st.st_size;
}

long long GCSLOGFILE::SIZE() {
  GOTOP();
  return static_cast<long long>(::lseek(pFile_, 0, SEEK_END));
}

bool GCSLOGFILE::SEEK(long long nOffset, int nOrigin) {
  const int whence = nOrigin == 0 ? SEEK_SET : nOrigin == 2 ? SEEK_END : SEEK_CUR;
  ::lseek(pFile_, static_cast<off_t>(nOffset), whence);
  return !EOF_();
}

bool GCSLOGFILE::CLOSE() {
  if (!lOpen_) return true;
  // The pending entry already carries its stamps and line end: it goes out as it is, once.
  if (!platform::is_white_space(cBuffer_)) {
    if (!append(cBuffer_)) return false;
    cBuffer_.clear();
  }
  ::fsync(pFile_);
  // Linux releases the descriptor even when close reports an error: the file is closed, and the
  // caller learns that its last bytes may not have reached the disk.
  const bool closed = ::close(pFile_) == 0;
  if (!closed) record_error(errno);
  pFile_ = -1;
  lOpen_ = false;
  return closed;
}

}  // namespace bx::library
