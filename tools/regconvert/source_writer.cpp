/*
 * Turns register sources into DBF files and reports failure as false with a text in error.
 * convert_register checks the sums, converts the rows and hands the tables to write_source_tables,
 * which builds them all through make_table before it saves the first.
 */
#include "source_writer.h"

#include <optional>
#include <system_error>

#include "csv.h"
#include "source_sums.h"
#include "platform/table/dbf.h"

namespace bx::tools {

namespace {

platform::HeldOptional<platform::DbfTable> make_table(const SourceTable& source, std::string& error) {
  std::vector<platform::DbfField> fields;
  // The cast relies on the width check in write_source_tables: a width of 300 would become 44
  // here.
  for (const SourceField& f : source.fields)
    fields.push_back({f.name, f.type, static_cast<std::uint8_t>(f.width), 0});
  auto table = platform::DbfTable::make(std::move(fields), error);
  if (!table) {
    error = source.name + ": " + error;
    return std::nullopt;
  }
  for (const auto& row : source.rows) {
    const std::uint32_t recno = table->append_blank();
    // Values go in by position, so a row may not have more values than the table has fields.
    for (std::size_t f = 0; f < row.size(); ++f)
      if (!table->put(recno, f, row[f])) {
        error = source.name + ": value \"" + row[f] + "\" does not fit field " + source.fields[f].name;
        return std::nullopt;
      }
  }
  return table;
}

}  // namespace

bool write_source_tables(const std::vector<SourceTable>& tables, const std::filesystem::path& folder,
                         std::string& error) {
  std::vector<platform::DbfTable> built;
  for (const SourceTable& t : tables) {
    for (const SourceField& f : t.fields)
      if (f.width == 0 || f.width > 254) {
        error = t.name + ": field " + f.name + " has no valid width";
        return false;
      }
    auto table = make_table(t, error);
    if (!table) return false;
    built.push_back(std::move(*table));
  }
  // built[i] belongs to tables[i], since the loop above adds one table per source in order or
  // returns.
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::filesystem::path dir = folder / tables[i].name;
    std::error_code ec;
    // With ec, a file system error comes back as a code instead of an exception; a folder that
    // already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      error = dir.string() + ": " + ec.message();
      return false;
    }
    if (!built[i].save_as(dir / (tables[i].name + ".DBF"), error)) {
      error = tables[i].name + ".DBF: " + error;
      return false;
    }
  }
  return true;
}

bool convert_register(const std::filesystem::path& sources, const std::filesystem::path& folder,
                      std::vector<SourceTable>& tables, std::string& error) {
  try {
    check_source_sums(sources, register_source_files());
    // tables is assigned only when the conversion succeeds; after a SourceError it keeps its
    // former content.
    tables = convert_register_sources(sources);
  } catch (const SourceError& e) {
    error = e.what();
    return false;
  }
  return write_source_tables(tables, folder, error);
}

}  // namespace bx::tools
