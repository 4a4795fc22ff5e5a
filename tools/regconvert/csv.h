#pragma once
// Reading comma-separated source files (RFC 4180: header row, fields optionally quoted with
// doubled quotes inside, CR LF line ends; a quoted field may span lines). Every fault is
// reported with the file name and the line on which the faulty record starts.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bx::tools {

// A fault in a source file: what() reads "<file>, line <n>: <reason>".
class SourceError : public std::runtime_error {
 public:
  SourceError(std::string_view file, std::size_t line, std::string_view reason);
  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }

 private:
  std::string file_;
  std::size_t line_;
};

struct CsvRecord {
  std::size_t line = 0;  // line on which the record starts (the header is line 1)
  std::vector<std::string> fields;
};

struct CsvFile {
  std::string name;  // the file name used in messages
  std::vector<std::string> header;
  std::vector<CsvRecord> records;

  // Position of a header column; throws SourceError (line 1) when the header lacks it.
  std::size_t column(std::string_view header_name) const;
};

// Parses text; every record must have as many fields as the header.
CsvFile parse_csv(std::string_view text, std::string_view file_name);
// Reads and parses a file; a file that cannot be read is a SourceError at line 0.
CsvFile read_csv(const std::filesystem::path& path);

}  // namespace bx::tools
