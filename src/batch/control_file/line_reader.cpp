#include "batch/control_file/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <utility>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

using namespace platform::literals;

namespace {

// One block holds a line of the longest allowed length with its CR LF.
std::size_t block_bytes(ControlFileEncoding encoding) {
  return kMaxLineLength * max_character_bytes(encoding) + 2 * unit_bytes(encoding);
}
// The bytes read from the file at once; the blocks of the following lines are taken from them.
constexpr std::size_t kReadAhead = 64 * 1024;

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
      encoding_(other.encoding_),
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
    encoding_ = other.encoding_;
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
  encoding_ = ControlFileEncoding::windows1252;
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
  // Through the door: its links judged, and a pipe, device or folder refused by name without
  // being opened for reading (a pipe would wait for a writer).
  platform::UniqueFd fd = platform::open_file(file, O_RDONLY, error);
  if (!fd) {
    const int e = errno;
    close();
    errno = e;
    return false;
  }
  fd_ = fd.release();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(platform::error_text(errno));
  size_ = static_cast<std::uint64_t>(st.st_size);

  // The encoding is decided once for the whole file.
  EncodingGuess guess;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(platform::error_text(errno));
    if (n == 0) break;
    guess.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  encoding_ = guess.encoding();
  offset_ = guess.text_start();
  return true;
}

LineRead ControlFileReader::next() {
  ++line_number_;
  if (fd_ < 0) return {ReadStatus::failed, shown_ + ": nicht offen"};
  const std::size_t size = block_bytes(encoding_);
  // The block of this line starts at the recorded offset. It comes from the read-ahead when that
  // holds the whole block (or reaches the file's end), else the file is read again from there.
  const std::uint64_t cache_end = cache_offset_ + block_.size();
  const bool cached = offset_ >= cache_offset_ && (offset_ + size <= cache_end || (cache_at_end_ && offset_ <= cache_end));
  if (!cached) {
    block_.resize(kReadAhead);
    const ssize_t got = platform::read_at(fd_, block_.data(), kReadAhead, offset_);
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
  // Fewer than two characters left count as the end of the file; an odd last byte of a UTF-16
  // file is read, so that it shows.
  const std::size_t unit = unit_bytes(encoding_);
  if (n < 2 * unit && n % unit == 0) return {ReadStatus::end, {}};

  const std::string_view block(block_.data() + start, n);
  std::string_view raw;
  std::size_t advance = 0;
  if (const auto end = find_line_end(block, encoding_)) {
    raw = block.substr(0, end->length);
    advance = end->next;
  } else if (n == size) {
    // A full block without a line end: the line is longer than any allowed one.
    return {ReadStatus::too_long, {}};
  } else {
    raw = block;
    advance = n;
  }
  std::string line = line_to_cp1252(raw, encoding_);
  if (line.size() > kMaxLineLength) return {ReadStatus::too_long, {}};
  offset_ += advance;
  return {ReadStatus::line, platform::all_trim(std::move(line))};
}

}  // namespace bx::batch
