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

std::string& RecordWriter::begin_cell(const Column& column) {
  column_ = &column;
  ++cells_;
  switch (format_) {
    case Format::columns:
      break;
    case Format::csv:
      *line_ += '"';
      break;
    case Format::rows:
      line_ = &out_.start_line();
      *line_ += column.label;
      if (column.label.size() < kLabelWidth) line_->append(kLabelWidth - column.label.size(), ' ');
      break;
  }
  cell_start_ = line_->size();
  return *line_;
}

void RecordWriter::end_cell() {
  switch (format_) {
    case Format::columns: {
      // Padded with blanks, or cut, to exactly the column's width.
      const std::size_t length = line_->size() - cell_start_;
      if (length >= column_->width) line_->resize(cell_start_ + column_->width);
      else line_->append(column_->width - length, ' ');
      break;
    }
    case Format::csv:
      *line_ += "\";";
      break;
    case Format::rows:
      out_.end_line();
      break;
  }
}

void RecordWriter::finish() {
  switch (format_) {
    case Format::columns:
      if (line_->find_first_not_of(' ', out_.line_start()) == std::string::npos) {
        out_.drop_line();
        return;
      }
      line_->resize(line_->size() - 2);
      out_.end_line();
      break;
    case Format::csv:
      if (cells_ == 0) {
        out_.drop_line();
        return;
      }
      line_->pop_back();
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
    record.begin_cell(*c.column) += c.text;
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
