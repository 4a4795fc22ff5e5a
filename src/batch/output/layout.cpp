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

void write_record(OutputFile& out, Format format, const std::vector<Cell>& cells) {
  if (cells.empty()) return;
  switch (format) {
    case Format::columns: {
      std::string& line = out.start_line();
      for (const Cell& c : cells) append_fitted(line, c.text, c.column->width);
      if (line.find_first_not_of(' ', out.line_start()) == std::string::npos) {
        out.drop_line();
        return;
      }
      line.resize(line.size() - 2);
      out.end_line();
      break;
    }
    case Format::csv: {
      std::string& line = out.start_line();
      for (const Cell& c : cells) {
        line += '"';
        line += c.text;
        line += "\";";
      }
      line.pop_back();
      out.end_line();
      break;
    }
    case Format::rows:
      for (const Cell& c : cells) {
        std::string& line = out.start_line();
        line += c.column->label;
        if (c.column->label.size() < kLabelWidth) line.append(kLabelWidth - c.column->label.size(), ' ');
        line += c.text;
        out.end_line();
      }
      out.write_line({});
      break;
  }
}

void write_plain(OutputFile& out, std::string_view text) { out.write_line(text); }

void write_error(OutputFile& out, Format format, std::string_view message) {
  out.write_line(message);
  if (format == Format::rows) out.write_line({});
}

}  // namespace bx::batch
