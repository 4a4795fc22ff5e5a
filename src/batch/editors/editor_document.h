#pragma once
// The text of a file in an editor: the file's bytes decoded for display and encoded again for
// saving, in the encoding that the batch reads the file in (text_encoding.h): UTF-16 in its byte
// order (with a byte order mark, or told by the NUL bytes of mostly ASCII text), UTF-8 when the
// file is well-formed UTF-8 holding non-ASCII bytes (as Linux editors write it), else
// Windows-1252. A line ends at CR LF or at LF alone; every line the user leaves as it was keeps
// the bytes and the end it had in the file (also where the display cannot tell two apart, as a
// lone carriage return and the symbol that shows it, or a broken UTF-16 character and U+FFFD),
// and a line the user adds or changes takes the file's usual end (CR LF, unless the file ends its
// lines with LF only) and the file's encoding. A byte order mark is no part of the first line, as
// in the batch (also a UTF-8 mark in front of Windows-1252 text); it is kept apart and written
// back in front of the text, so saving an unchanged text gives the file's bytes back exactly.

#include <string>
#include <string_view>
#include <vector>

#include "batch/control_file/text_encoding.h"

namespace bx::batch {

// A carriage return inside a line (not followed by LF) is shown as this symbol (U+240D), since
// the edit control would take it for a line break.
inline constexpr std::string_view kShownCr = "\xE2\x90\x8D";

class EditorDocument {
 public:
  // A new text: Windows-1252 with CR LF line ends.
  EditorDocument();
  static EditorDocument from_bytes(std::string_view bytes);
  // The same for the bytes just saved from a text of that encoding: it stays the text's encoding.
  static EditorDocument from_bytes(std::string_view bytes, ControlFileEncoding encoding);

  ControlFileEncoding encoding() const { return encoding_; }
  // The file's usual line end (CR LF or LF, as text), given to new lines in the file's encoding.
  const std::string& line_end() const { return line_end_; }
  // The text for display: UTF-8, lines separated by LF.
  const std::string& text() const { return text_; }
  // The bytes of an edited display text (UTF-8, lines separated by LF) in the file's encoding.
  // A character that Windows-1252 cannot hold becomes "?" in a Windows-1252 file.
  std::string to_bytes(std::string_view edited) const;

 private:
  ControlFileEncoding encoding_ = ControlFileEncoding::windows1252;
  std::string bom_;  // the mark in front of the file's first line, kept apart from the text
  std::string line_end_ = "\r\n";
  std::vector<std::string> lines_;  // display lines of the file
  std::vector<std::string> ends_;   // their ends in the file; the last line has none
  std::vector<std::string> raw_;    // their bytes in the file, without the ends
  std::string text_;
};

}  // namespace bx::batch
