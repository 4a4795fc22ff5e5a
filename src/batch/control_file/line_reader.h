#pragma once
// Reads a control file line by line. Each line is taken from the block that starts at its recorded
// byte offset (served from a read-ahead of the following bytes), so the reader depends on no file
// position between reads.
//
// A line ends at CR LF or at LF alone (a lone CR belongs to the line) and may hold at most 150
// characters without its line end; the last line may lack its line end. A file in UTF-16 or
// UTF-8 (text_encoding.h says which files are) is turned into Windows-1252, and the 150
// characters count after that conversion; any other file is Windows-1252.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "batch/control_file/text_encoding.h"

namespace bx::batch {

inline constexpr std::size_t kMaxLineLength = 150;

// The messages for a line that is too long: an error of the geodata run, a hint of the corner
// run. CP1252.
std::string_view line_too_long_error();
std::string_view line_too_long_hint();

enum class ReadStatus {
  line,      // text holds the line, trimmed of blanks
  end,       // no further line
  too_long,  // the line holds more than kMaxLineLength characters
  failed,    // the file could not be read, or it holds fewer bytes than when it was opened; text
             // holds the reason, naming the file
};

struct LineRead {
  ReadStatus status = ReadStatus::end;
  std::string text;
};

class ControlFileReader {
 public:
  ControlFileReader() = default;
  ~ControlFileReader();
  ControlFileReader(ControlFileReader&& other) noexcept;
  ControlFileReader& operator=(ControlFileReader&& other) noexcept;
  ControlFileReader(const ControlFileReader&) = delete;
  ControlFileReader& operator=(const ControlFileReader&) = delete;

  // Opens a regular file for reading (through the door, platform/sys/door.h) and decides its
  // encoding. False when it cannot be opened or read; error then says why, naming the file
  // (CP1252; something else in its place with door.h's no_regular_file wording), errno is set.
  bool open(const std::filesystem::path& file, std::string& error);
  bool is_open() const { return fd_ >= 0; }
  void close();

  // Reads the next line and raises the line number before it.
  LineRead next();

  // The number of the line last read: 0 before the first read; every line counts.
  int line_number() const { return line_number_; }
  // Byte offset of the next line in the file.
  std::uint64_t offset() const { return offset_; }
  // The encoding the file is read in.
  ControlFileEncoding encoding() const { return encoding_; }
  // The file's size in bytes when it was opened.
  std::uint64_t size() const { return size_; }

 private:
  int fd_ = -1;
  std::string shown_;  // the file's name for messages
  ControlFileEncoding encoding_ = ControlFileEncoding::windows1252;
  std::uint64_t size_ = 0;
  std::uint64_t offset_ = 0;
  int line_number_ = 0;
  std::string block_;              // read-ahead: the file's bytes from cache_offset_ on
  std::uint64_t cache_offset_ = 0;
  bool cache_at_end_ = false;      // block_ reaches the end of the file
};

}  // namespace bx::batch
