#include "library/logfile/gcslogfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/sys/door.h"
#include "platform/sys/flush.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/made_file.h"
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
    : _LCRLF(lCrLf), _LDATE(lDate), _LTIME(lTime), _CFILENAME(std::move(cFile)), _NLINELENGTH(nLineLength),
      stamps_(local_now) {
  record_error(errno);
  // Through the door: its links judged, and a pipe, device or folder in its place refused (EINVAL
  // or EISDIR) without being opened. A new log goes to its folder's owner (root's log in a user's
  // folder is the user's, and opens again).
  std::string error;
  const auto place = platform::find_place(platform::fs_path(_CFILENAME), platform::LastLink::Follow, error);
  platform::UniqueFd fd;
  if (place) fd = platform::open_or_make(*place, O_RDWR | (lAppend ? 0 : O_TRUNC), error);
  if (!fd) {
    record_error(errno);
    return;
  }
  _PFILE = fd.release();
  _LOPEN = true;
}

GCSLOGFILE::~GCSLOGFILE() {
  if (_PFILE >= 0) ::close(_PFILE);
}

bool GCSLOGFILE::append(std::string_view bytes) {
  const off_t end = ::lseek(_PFILE, 0, SEEK_END);
  if (end < 0) {
    record_error(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(_PFILE, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      record_error(n < 0 ? errno : ENOSPC);
      if (done > 0 && ::ftruncate(_PFILE, end) != 0) record_error(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool GCSLOGFILE::WRITE(std::string_view cText) {
  std::string entry = _CBUFFER;
  if (_LDATE || _LTIME) {
    const std::tm now = stamps_();
    char stamp[32];
    if (_LDATE) {
      std::snprintf(stamp, sizeof stamp, "%04d%02d%02d ", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
      entry += stamp;
    }
    if (_LTIME) {
      std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", now.tm_hour, now.tm_min, now.tm_sec);
      entry += stamp;
    }
  }
  entry += cText;
  if (_LCRLF) entry += "\r\n";
  _CBUFFER = std::move(entry);
  if (!append(_CBUFFER)) return false;
  _CBUFFER.clear();
  return true;
}

bool GCSLOGFILE::WRITELINE(std::string_view cText) {
  std::string line(cText);
  line += "\r\n";
  return append(line);
}

std::string GCSLOGFILE::read_line(std::size_t limit) {
  std::string out;
  const off_t start = ::lseek(_PFILE, 0, SEEK_CUR);
  if (start < 0) {
    record_error(errno);
    return out;
  }
  off_t consumed = 0;
  bool at_limit = false;
  char chunk[512];
  bool done = false;
  while (!done) {
    const ssize_t n = ::read(_PFILE, chunk, sizeof chunk);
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
        at_limit = true;
        done = true;
        break;
      }
      out.push_back(c);
      ++consumed;
    }
  }
  // A line exactly as long as the limit: its line end belongs to it, not to a next line.
  if (at_limit) {
    char end[2] = {};
    const ssize_t n = ::pread(_PFILE, end, sizeof end, start + consumed);
    if (n >= 1 && end[0] == '\n')
      consumed += 1;
    else if (n == 2 && end[0] == '\r' && end[1] == '\n')
      consumed += 2;
  }
  ::lseek(_PFILE, start + consumed, SEEK_SET);
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return out;
}

std::string GCSLOGFILE::READLINE() {
  errno = 0;
  _NLASTERROR = 0;
  return read_line(_NLINELENGTH);
}

long GCSLOGFILE::LINECOUNT() {
  long n = 0;
  while (!EOF_()) {
    read_line(std::numeric_limits<std::size_t>::max());
    ++n;
  }
  return n;
}

void GCSLOGFILE::GOTOP() { ::lseek(_PFILE, 0, SEEK_SET); }

void GCSLOGFILE::GOBOTTOM() { ::lseek(_PFILE, 0, SEEK_END); }

bool GCSLOGFILE::EOF_() const {
  struct stat st {};
  const off_t pos = ::lseek(_PFILE, 0, SEEK_CUR);
  if (pos < 0 || ::fstat(_PFILE, &st) != 0) return true;
  return pos >= st.st_size;
}

long long GCSLOGFILE::SIZE() {
  GOTOP();
  return static_cast<long long>(::lseek(_PFILE, 0, SEEK_END));
}

bool GCSLOGFILE::SEEK(long long nOffset, int nOrigin) {
  const int whence = nOrigin == 0 ? SEEK_SET : nOrigin == 2 ? SEEK_END : SEEK_CUR;
  ::lseek(_PFILE, static_cast<off_t>(nOffset), whence);
  return !EOF_();
}

bool GCSLOGFILE::CLOSE() {
  if (!_LOPEN) return true;
  // The pending entry already carries its stamps and line end: it goes out as it is, once.
  if (!platform::is_white_space(_CBUFFER)) {
    if (!append(_CBUFFER)) return false;
    _CBUFFER.clear();
  }
  // Linux releases the descriptor even when close reports an error: the file is closed, and the
  // caller learns that its last bytes may not have reached the disk, as where the flush failed.
  const int unflushed = platform::flush_to_disk(_PFILE);
  const bool closed = ::close(_PFILE) == 0;
  if (!closed) record_error(errno);
  if (unflushed != 0) record_error(unflushed);
  _PFILE = -1;
  _LOPEN = false;
  return closed && unflushed == 0;
}

}  // namespace bx::library
