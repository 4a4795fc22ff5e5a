#pragma once
// The three layouts of a batch output file, shared by the geodata and the corner run: columns
// (fixed widths under a title line and a dash line), rows (one labelled line per value, an empty
// line after each record) and CSV (quoted values separated by ";" under a line of quoted titles).
// The runs name their columns and fill the cells; this file lays them out. Texts are CP1252.

#include <string>
#include <string_view>
#include <vector>

#include "batch/output/output_file.h"

namespace bx::batch {

// The format radio buttons: FORMAT1 columns, FORMAT2 rows, FORMAT3 CSV.
enum class Format { columns = 1, rows = 2, csv = 3 };

// One value group of an output record.
struct Column {
  // The texts are string literals: the table is static.
  std::string_view title;      // title of the columns header (and of the CSV header)
  std::size_t width;           // column width, the two separating blanks included
  std::string_view label;      // label of the rows layout, padded to kLabelWidth
  std::string_view csv_title;  // title of the CSV header where it differs, else empty
  bool utmref = false;         // the cell holds UTMref texts, written compact in columns
};

inline constexpr std::size_t kLabelWidth = 29;

// One value of a record in the form of the record's layout: padded or cut to the column width
// (columns), after the padded label (rows), between the quotes (CSV).
//
// A UTMref reads "32U NB 58518 38896" (18 characters) in rows and CSV; in columns it is written
// in its compact form "32UNB5851838896" (15 characters), which fits the UTMref columns.
struct Cell {
  const Column* column = nullptr;  // one of the static column tables
  std::string text;
};

// The header of the chosen columns: the title line and the dash line (columns), the line of
// quoted titles (CSV), nothing (rows). In columns each title stands over its column, or one blank
// behind a title before it that runs past its own column: a title is never cut or glued to the
// next.
void write_header(OutputFile& out, Format format, const std::vector<const Column*>& columns);

// One record written cell by cell straight into the output file's buffer: the text of a cell is
// appended to what begin_cell returns, behind cell_start(), and end_cell() lays it out; finish()
// ends the record as write_record does.
class RecordWriter {
 public:
  RecordWriter(OutputFile& out, Format format);
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  ByteBuffer& begin_cell(const Column& column);
  std::size_t cell_start() const { return cell_start_; }
  void end_cell();
  void finish();

 private:
  OutputFile& out_;  // not owned: the run's output file, which outlives the record written
  Format format_;
  ByteBuffer* line_ = nullptr;  // not owned: the output file's line of the record being written
  const Column* column_ = nullptr;  // one of the static column tables
  std::size_t cell_start_ = 0;
  std::size_t cells_ = 0;
};

// The UTMrefs of the text from start on in their compact form: the blanks inside each UTMref
// are dropped, those between two UTMrefs (or around an empty one) stay.
void compact_utmrefs(ByteBuffer& text, std::size_t start);

// A record is written a few dozen cells per line, thousands of lines per second: the cell steps
// are inline.
inline ByteBuffer& RecordWriter::begin_cell(const Column& column) {
  column_ = &column;
  ++cells_;
  switch (format_) {
    case Format::columns:
      break;
    case Format::csv:
      line_->put('"');
      break;
    case Format::rows:
      line_ = &out_.start_line();
      line_->put(column.label);
      if (column.label.size() < kLabelWidth) line_->put(kLabelWidth - column.label.size(), ' ');
      break;
  }
  cell_start_ = line_->size();
  return *line_;
}

inline void RecordWriter::end_cell() {
  switch (format_) {
    case Format::columns: {
      // Padded with blanks, or cut, to exactly the column's width.
      if (column_->utmref) compact_utmrefs(*line_, cell_start_);
      const std::size_t length = line_->size() - cell_start_;
      if (length >= column_->width) line_->cut(cell_start_ + column_->width);
      else line_->put(column_->width - length, ' ');
      break;
    }
    case Format::csv:
      line_->put("\";");
      break;
    case Format::rows:
      out_.end_line();
      break;
  }
}

// One record. Columns: the cells padded or cut and joined, written less its last two characters
// unless it holds only blanks. CSV: quoted and joined by ";". Rows: one labelled line per cell
// and an empty line after them.
void write_record(OutputFile& out, Format format, const std::vector<Cell>& cells);

// A line that is no record: a copied comment line or empty line, written as it is.
void write_plain(OutputFile& out, std::string_view text);
// The message of a faulty line or refused object; in rows followed by an empty line.
void write_error(OutputFile& out, Format format, std::string_view message);

}  // namespace bx::batch
