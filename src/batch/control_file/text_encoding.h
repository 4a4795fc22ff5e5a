#pragma once
// The text encoding of a control file or of a file opened in an editor, decided once from all its
// bytes, and its lines turned into Windows-1252 for the batch, into UTF-8 for display and back.
//
// A file that opens with a UTF-16 byte order mark is UTF-16 in that byte order. Without a mark,
// a file is UTF-16 when its NUL bytes show the pattern of mostly ASCII UTF-16 text: more than
// half of its 16-bit units hold a NUL in their high byte, and at most one in ten a NUL in their
// low byte. Otherwise a file that is well-formed UTF-8 holding non-ASCII bytes is UTF-8, and any
// other file Windows-1252. A byte order mark is no part of the first line.
//
// A character that Windows-1252 cannot hold becomes "?", and so in UTF-16 do a surrogate
// without its partner and an odd last byte of the file; for display these two become U+FFFD.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/utf8_check.h"

namespace bx::batch {

enum class ControlFileEncoding { windows1252, utf8, utf16_le, utf16_be };

// Learns a file's encoding from its bytes, fed piece by piece from the start.
class EncodingGuess {
 public:
  void feed(std::string_view bytes);
  ControlFileEncoding encoding() const;
  // The bytes in front of the first line: the length of a byte order mark, or 0.
  std::size_t text_start() const;

 private:
  std::optional<ControlFileEncoding> utf16_by_mark() const;

  std::string head_;  // the file's first bytes, for a byte order mark
  platform::Utf8Check utf8_;
  std::uint64_t size_ = 0;
  std::array<std::uint64_t, 2> nul_{};  // NUL bytes at even and at odd offsets
};

// The byte order mark of an encoding (UTF-8 or UTF-16 in its byte order); none for Windows-1252.
std::string_view byte_order_mark(ControlFileEncoding encoding);
// The mark in front of the first line of a file of that encoding that opens with these bytes:
// the encoding's own mark, or a UTF-8 mark in front of Windows-1252 text (as an editor may put it
// in front of a file whose later lines it then saved in Windows-1252); empty when there is none.
std::string_view leading_mark(std::string_view bytes, ControlFileEncoding encoding);
// The bytes of one character unit: 2 in UTF-16, else 1.
std::size_t unit_bytes(ControlFileEncoding encoding);
// The most bytes that one character takes.
std::size_t max_character_bytes(ControlFileEncoding encoding);

// The first line end (LF, or CR LF) in a block of bytes that starts at a line: the length of the
// line before it and the bytes up to the start of the next line. A lone CR belongs to the line.
struct LineEnd {
  std::size_t length = 0;
  std::size_t next = 0;
};
std::optional<LineEnd> find_line_end(std::string_view block, ControlFileEncoding encoding);

// The bytes of one line, without its end, as Windows-1252.
std::string line_to_cp1252(std::string_view bytes, ControlFileEncoding encoding);
// The bytes of one line as UTF-8 (the bytes of a UTF-8 file as they are).
std::string line_to_utf8(std::string_view bytes, ControlFileEncoding encoding);
// A UTF-8 text in the encoding; a character that Windows-1252 cannot hold becomes "?" there.
std::string line_from_utf8(std::string_view utf8, ControlFileEncoding encoding);

}  // namespace bx::batch
