#include "batch/output/layout.h"

#include <algorithm>
#include <string>

namespace bx::batch {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

// A UTMref begins with its zone and band ("32U"): a word that starts with a digit and ends with a
// letter. Its other words are the 100-km square and the two digit groups.
bool begins_utmref(std::string_view word) { return !word.empty() && is_digit(word.front()) && is_letter(word.back()); }

}  // namespace

void compact_utmrefs(ByteBuffer& text, std::size_t start) {
  const std::string cell(text.view(start));
  text.cut(start);
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == ' ' && i > 0 && cell[i - 1] != ' ') {
      const std::size_t next = i + 1;
      const std::size_t end = std::min(cell.find(' ', next), cell.size());
      const std::string_view word = std::string_view(cell).substr(next, end - next);
      if (!word.empty() && !begins_utmref(word)) continue;
    }
    text.put(cell[i]);
  }
}

void write_header(OutputFile& out, Format format, const std::vector<const Column*>& columns) {
  std::string line;
  switch (format) {
    case Format::columns: {
      // A title starts where its column starts, unless the title before it runs that far.
      std::size_t column_start = 0;
      std::size_t earliest = 0;
      for (const Column* c : columns) {
        line.resize(std::max(column_start, earliest), ' ');
        line.append(c->title);
        earliest = line.size() + 1;
        column_start += c->width;
      }
      // The dashes reach as far as the title line padded to its columns, less two.
      const std::size_t length = std::max(line.size(), column_start);
      const std::size_t dashes = length >= 2 ? length - 2 : 0;
      const auto last = line.find_last_not_of(' ');
      out.write_line(std::string_view(line).substr(0, last == std::string::npos ? 0 : last + 1));
      out.write_line(std::string(dashes, '-'));
      break;
    }
    case Format::csv:
      for (const Column* c : columns) {
        line += '"';
        line += c->csv_title.empty() ? c->title : c->csv_title;
        line += "\";";
      }
      if (!line.empty()) line.pop_back();
      out.write_line(line);
      break;
    case Format::rows:
      break;
  }
}

RecordWriter::RecordWriter(OutputFile& out, Format format) : out_(out), format_(format) {
  if (format_ != Format::rows) line_ = &out_.start_line();
}

void RecordWriter::finish() {
  switch (format_) {
    case Format::columns:
      if (line_->view(out_.line_start()).find_first_not_of(' ') == std::string_view::npos) {
        out_.drop_line();
        return;
      }
      line_->cut(line_->size() - 2);
      out_.end_line();
      break;
    case Format::csv:
      if (cells_ == 0) {
        out_.drop_line();
        return;
      }
      line_->cut(line_->size() - 1);
      out_.end_line();
      break;
    case Format::rows:
      if (cells_ > 0) out_.write_line({});
      break;
  }
}

void write_record(OutputFile& out, Format format, const std::vector<Cell>& cells) {
  RecordWriter record(out, format);
  for (const Cell& c : cells) {
    record.begin_cell(*c.column).put(c.text);
    record.end_cell();
  }
  record.finish();
}

void write_plain(OutputFile& out, std::string_view text) { out.write_line(text); }

void write_error(OutputFile& out, Format format, std::string_view message) {
  out.write_line(message);
  if (format == Format::rows) out.write_line({});
}

}  // namespace bx::batch
