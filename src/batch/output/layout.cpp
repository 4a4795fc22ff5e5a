#include "batch/output/layout.h"

namespace bx::batch {

namespace {

// The text padded with blanks, or cut, to exactly width characters.
void append_fitted(std::string& line, std::string_view text, std::size_t width) {
  if (text.size() >= width) {
    line.append(text.substr(0, width));
  } else {
    line.append(text);
    line.append(width - text.size(), ' ');
  }
}

}  // namespace

void write_header(OutputFile& out, Format format, const std::vector<const Column*>& columns) {
  std::string line;
  switch (format) {
    case Format::columns: {
      for (const Column* c : columns) append_fitted(line, c->title, c->width);
      const std::size_t dashes = line.size() >= 2 ? line.size() - 2 : 0;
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
