#include "batch/control_file/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <utility>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "platform/text/utf8_check.h"

namespace bx::batch {

using namespace platform::literals;

namespace {

// One block holds a line of the longest allowed length with its CR LF; in UTF-8 a character
// takes up to four bytes.
constexpr std::size_t kCp1252Block = kMaxLineLength + 2;
constexpr std::size_t kUtf8Block = kMaxLineLength * 4 + 2;
// The bytes read from the file at once; the blocks of the following lines are taken from them.
constexpr std::size_t kReadAhead = 64 * 1024;

// Reads up to size bytes at offset; the number read, or -1 on an error.
ssize_t read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

std::string_view line_too_long_error() {
  return "Fehler in der Steuerdatei!\nDie maximale Zeilenlänge geträgt 150 Zeichen!"_cp;
}

std::string_view line_too_long_hint() {
  return "Die maximale Zeilenlänge in der Steuerdatei geträgt 150 Zeichen!"_cp;
}

ControlFileReader::~ControlFileReader() { close(); }

ControlFileReader::ControlFileReader(ControlFileReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      shown_(std::move(other.shown_)),
      utf8_(other.utf8_),
      size_(other.size_),
      offset_(other.offset_),
      line_number_(other.line_number_),
      block_(std::move(other.block_)),
      cache_offset_(other.cache_offset_),
      cache_at_end_(other.cache_at_end_) {}

ControlFileReader& ControlFileReader::operator=(ControlFileReader&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    shown_ = std::move(other.shown_);
    utf8_ = other.utf8_;
    size_ = other.size_;
    offset_ = other.offset_;
    line_number_ = other.line_number_;
    block_ = std::move(other.block_);
    cache_offset_ = other.cache_offset_;
    cache_at_end_ = other.cache_at_end_;
  }
  return *this;
}

void ControlFileReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool ControlFileReader::open(const std::filesystem::path& file, std::string& error) {
  close();
  shown_ = platform::path_text(file);
  utf8_ = false;
  size_ = 0;
  offset_ = 0;
  line_number_ = 0;
  block_.clear();
  cache_offset_ = 0;
  cache_at_end_ = false;
  const auto fail = [&](std::string_view why) {
    error = shown_ + ": " + std::string(why);
    close();
    return false;
  };
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return fail(platform::error_text(errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(platform::error_text(errno));
  if (!S_ISREG(st.st_mode)) return fail("keine gewöhnliche Datei"_cp);
  size_ = static_cast<std::uint64_t>(st.st_size);

  // The encoding is decided once for the whole file.
  platform::Utf8Check check;
  std::string head;  // the file's first bytes, for a byte order mark
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(platform::error_text(errno));
    if (n == 0) break;
    const std::string_view got(buffer, static_cast<std::size_t>(n));
    const std::size_t mark = platform::kUtf8ByteOrderMark.size();
    if (head.size() < mark) head.append(got.substr(0, mark - head.size()));
    check.feed(got);
  }
  utf8_ = check.valid() && check.has_non_ascii();
  // A byte order mark is no part of the first line, whatever the rest of the file holds: an
  // editor may have put it in front of a file whose later lines it then saved in Windows-1252.
  if (head == platform::kUtf8ByteOrderMark) offset_ = platform::kUtf8ByteOrderMark.size();
  return true;
}

LineRead ControlFileReader::next() {
  ++line_number_;
  if (fd_ < 0) return {ReadStatus::failed, shown_ + ": nicht offen"};
  const std::size_t size = utf8_ ? kUtf8Block : kCp1252Block;
  // The block of this line starts at the recorded offset. It comes from the read-ahead when that
  // holds the whole block (or reaches the file's end), else the file is read again from there.
  const std::uint64_t cache_end = cache_offset_ + block_.size();
  const bool cached = offset_ >= cache_offset_ && (offset_ + size <= cache_end || (cache_at_end_ && offset_ <= cache_end));
  if (!cached) {
    block_.resize(kReadAhead);
    const ssize_t got = read_at(fd_, block_.data(), kReadAhead, offset_);
    if (got < 0) {
      block_.clear();
      return {ReadStatus::failed, shown_ + ": " + platform::error_text(errno)};
    }
    // The size is known from the opening: a file that yields fewer bytes was shortened while
    // it was read, and its end is no end of the control file.
    const std::uint64_t expected = offset_ < size_ ? std::min<std::uint64_t>(kReadAhead, size_ - offset_) : 0;
    if (static_cast<std::uint64_t>(got) < expected) {
      block_.clear();
      cache_at_end_ = false;
      return {ReadStatus::failed, shown_ + std::string(": beim Lesen gekürzt"_cp)};
    }
    block_.resize(static_cast<std::size_t>(got));
    cache_offset_ = offset_;
    cache_at_end_ = block_.size() < kReadAhead;
  }
  const std::size_t start = static_cast<std::size_t>(offset_ - cache_offset_);
  const std::size_t n = std::min(size, block_.size() - start);
  // Fewer than two bytes left count as the end of the file.
  if (n < 2) return {ReadStatus::end, {}};

  const std::string_view block(block_.data() + start, n);
  std::string_view raw;
  std::size_t advance = 0;
  if (const auto lf = block.find('\n'); lf != std::string_view::npos) {
    raw = block.substr(0, lf);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    advance = lf + 1;
  } else if (n == size) {
    // A full block without a line end: the line is longer than any allowed one.
    return {ReadStatus::too_long, {}};
  } else {
    raw = block;
    advance = n;
  }
  std::string line = utf8_ ? platform::utf8_to_cp1252(raw) : std::string(raw);
  if (line.size() > kMaxLineLength) return {ReadStatus::too_long, {}};
  offset_ += advance;
  return {ReadStatus::line, platform::all_trim(std::move(line))};
}

}  // namespace bx::batch
