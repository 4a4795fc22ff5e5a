// Fuzzes the control-file reader and the line classifier: a fuzzed file read line by line to its
// end, every line classified, and the classifier on the whole input as one line.

#include <cstdint>
#include <string>

#include "batch/control_file/line_classifier.h"
#include "batch/control_file/line_reader.h"
#include "fuzz_files.h"
#include "platform/text/blanks.h"

using namespace bx;
using bx::fuzz::require;

namespace {

// Looks at a to z only, so a lower-case umlaut in the text does not count.
bool has_lower_ascii(std::string_view s) {
  for (const char c : s)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

bool is_pair(batch::ObjectType t) {
  using enum batch::ObjectType;
  return t == GKRECHTS || t == UTMOST || t == GEOLANGGR || t == GEOLANGDEZ;
}

// Checks what the classifier promises for each kind of line. A type outside is_pair must leave the
// second value empty.
void check_classified(std::string_view line) {
  const batch::ClassifiedLine c = batch::classify_control_line(line);
  switch (c.kind) {
    case batch::LineKind::comment:
      require(line.starts_with('*') && c.text == line, "a comment is the line as it stands");
      break;
    case batch::LineKind::empty:
      require(line.empty(), "only an empty line is empty");
      break;
    case batch::LineKind::error:
      require(!c.text.empty(), "an error has a message");
      break;
    case batch::LineKind::object:
      require(!line.empty() && !line.starts_with('*'), "an object line is neither empty nor a comment");
      require(c.description.size() <= 30, "a description holds at most 30 characters");
      require(!has_lower_ascii(c.first) && !has_lower_ascii(c.second), "values are upper case");
      require(is_pair(c.type) || c.second.empty(), "only coordinate pairs have a second value");
      require(c.type != batch::ObjectType::BLATTNUMMER_TK25 || c.first.size() == 4, "a TK25 number has 4 digits");
      require(!batch::input_name(c.type).empty(), "every object type has its input name");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The reader opens a file by its path, so the input is first written to a scratch file.
  const auto file = fuzz::write_scratch("steuer.dat", bytes);

  batch::ControlFileReader reader;
  std::string error;
  require(reader.open(file, error), "a regular file opens");
  require(reader.size() == size, "the reader knows the file's size");
  // lines counts from 0, so after the first read line_number() must be 1. The read that reports
  // the end counts too.
  for (int lines = 0;; ++lines) {
    const std::uint64_t before = reader.offset();
    const batch::LineRead read = reader.next();
    require(reader.line_number() == lines + 1, "every read counts as a line");
    if (read.status == batch::ReadStatus::end) {
      // Fewer than two characters left; an odd last byte of UTF-16 text is read, never left out.
      const std::uint64_t unit = batch::unit_bytes(reader.encoding());
      // With one-byte characters 0 or 1 bytes may be left, with two-byte characters 0 or 2. A
      // remainder of 1 or 3 would mean that an odd byte was dropped.
      require(size - before < 2 * unit && (size - before) % unit == 0,
              "the end comes only with fewer than two characters left");
      break;
    }
    require(read.status != batch::ReadStatus::failed, "an unchanged file is read without failure");
    // A line that is too long ends the reading, and the rest of the file is not looked at.
    if (read.status == batch::ReadStatus::too_long) break;
    // Each turn uses up at least one byte, which guarantees that the loop ends.
    require(reader.offset() > before && reader.offset() <= size, "a line moves the offset forward within the file");
    require(read.text.size() <= batch::kMaxLineLength, "a line holds at most 150 characters");
    require(read.text.find('\n') == std::string::npos, "a line holds no line feed");
    require(platform::all_trim(read.text) == read.text, "a line is trimmed");
    check_classified(read.text);
  }
  // Runs however the loop ended. The input is trimmed as the reader's lines are, but may hold line
  // feeds or exceed the length limit, which no line from the reader does.
  check_classified(platform::all_trim(bytes));
  return 0;
}
