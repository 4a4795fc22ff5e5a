/*
 * Turns comma-separated text into a header and records, and stops with a SourceError at the first
 * fault. read_csv loads the file and hands its text to parse_csv, which draws one record after
 * another from a Parser and holds each against the header's field count. The Parser moves a single
 * position forward through the text and counts physical lines as it goes, so at_end() has to be
 * asked before each next().
 */
#include "csv.h"

#include "platform/sys/atomic_file.h"

namespace bx::tools {

namespace {

std::string error_text(std::string_view file, std::size_t line, std::string_view reason) {
  std::string text(file);
  if (line > 0) text += ", line " + std::to_string(line);
  text += ": ";
  text += reason;
  return text;
}

// Walks the text record by record, keeping count of physical lines.
class Parser {
 public:
  Parser(std::string_view text, std::string_view file) : text_(text), file_(file) {
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // a UTF-8 byte-order mark is no data
  }

  bool at_end() const { return pos_ >= text_.size(); }

  CsvRecord next() {
    CsvRecord record;
    // Kept from the start, since quoted fields may move line_ on before a fault is found.
    record.line = line_;
    for (;;) {
      std::string field;
      if (peek() == '"')
        read_quoted(field, record.line);
      else
        read_plain(field, record.line);
      record.fields.push_back(std::move(field));
      // An empty line is a record with one empty field, so parse_csv refuses it where the header
      // has more than one column.
      if (at_end() || end_of_line()) return record;
      if (text_[pos_] != ',')  // only a quoted field can stop before a separator or line end
        throw SourceError(file_, record.line, "text after the closing quote of a field");
      // After a comma another field is read even at the end of the text, so a last line "a," gives
      // two fields, the second empty.
      ++pos_;
    }
  }

 private:
  char peek() const { return at_end() ? '\0' : text_[pos_]; }

  // Consumes CR LF or LF; a lone CR is no line end.
  bool end_of_line() {
    if (text_.compare(pos_, 2, "\r\n") == 0) {
      pos_ += 2;
    } else if (peek() == '\n') {
      ++pos_;
    } else {
      return false;
    }
    ++line_;
    return true;
  }

  void read_plain(std::string& field, std::size_t record_line) {
    while (!at_end()) {
      const char c = text_[pos_];
      if (c == ',' || c == '\n' || text_.compare(pos_, 2, "\r\n") == 0) return;
      if (c == '"') throw SourceError(file_, record_line, "quote inside an unquoted field");
      if (c == '\r') throw SourceError(file_, record_line, "carriage return without line feed");
      field += c;
      ++pos_;
    }
  }

  void read_quoted(std::string& field, std::size_t record_line) {
    ++pos_;  // opening quote
    for (;;) {
      if (at_end()) throw SourceError(file_, record_line, "quoted field not closed");
      const char c = text_[pos_];
      if (c == '"') {
        // A doubled quote is one quote of the value, a single one ends the field: "a""b" in the
        // text gives a"b.
        if (text_.compare(pos_, 2, "\"\"") == 0) {
          field += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return;
      }
      // Line ends inside quotes stay in the value as they are, yet count as physical lines.
      if (c == '\n') ++line_;
      field += c;
      ++pos_;
    }
  }

  std::string_view text_;
  std::string_view file_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

SourceError::SourceError(std::string_view file, std::size_t line, std::string_view reason)
    : std::runtime_error(error_text(file, line, reason)), file_(file), line_(line) {}

std::size_t CsvFile::column(std::string_view header_name) const {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == header_name) return i;
  throw SourceError(name, 1, "column " + std::string(header_name) + " missing in the header");
}

CsvFile parse_csv(std::string_view text, std::string_view file_name) {
  CsvFile csv;
  csv.name = std::string(file_name);
  Parser parser(text, file_name);
  if (parser.at_end()) throw SourceError(file_name, 1, "header row missing");
  csv.header = parser.next().fields;
  while (!parser.at_end()) {
    CsvRecord record = parser.next();
    if (record.fields.size() != csv.header.size())
      throw SourceError(file_name, record.line,
                        std::to_string(record.fields.size()) + " fields where the header has " +
                            std::to_string(csv.header.size()));
    csv.records.push_back(std::move(record));
  }
  return csv;
}

CsvFile read_csv(const std::filesystem::path& path) {
  // Only the file name, without its folder: messages show it, and register_sources.cpp compares it
  // with the names in its table specs.
  const std::string name = path.filename().string();
  std::string text;
  if (!platform::read_file(path, text)) throw SourceError(name, 0, "cannot be read");
  return parse_csv(text, name);
}

}  // namespace bx::tools
