/*
 * Brings a register table into service: the constructor opens and checks it, resolves field slots
 * to positions, copies the index definitions, then runs INDEXCHECK, INDEXOPEN and SETORDER(1) in
 * that order. Index n sits at element n - 1 of the stems, keys, definitions and scrambled flags,
 * so these must stay aligned. A table or index that cannot be used leaves a German text in
 * failure_ and a closed server, and the index steps go on only while used() holds. SEEK and
 * clear_key then work on the current order.
 */
#include "core/register/servers.h"

#include "core/register/krypt.h"
#include "core/register/register_folders.h"
#include "core/register/table_check.h"
#include "core/services.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

// These texts must state the same conditions as the lambdas in FILTERTYP; last_filter_again also
// compares them to tell which filter is in force.
constexpr std::string_view kMainPlaces = "_FIELD->TYP <= 4";
constexpr std::string_view kPlaceParts = "_FIELD->TYP >= 5";

using namespace platform::literals;

std::string ntx_name(std::string_view stem) { return std::string(stem) + ".ntx"; }

}  // namespace

DbServer::DbServer(RegisterTable table, RegisterFolders& folders, std::span<const std::string_view> field_names)
    : definition_(&table_definition(table)) {
  const TableDefinition& def = *definition_;
  const std::string cannot_open = "Die Datenbank " + std::string(def.file) + "\n" + std::string("kann nicht geöffnet werden!"_cp);
  if (!open(folders.table_file(def.file), platform::OpenMode::SharedReadOnly))
    failure_ = cannot_open + "\n" + error();
  else if (const std::string why = register_table_refusal(*this, def); !why.empty()) {
    failure_ = cannot_open + "\n" + why;
    close();
  }
  // A field that the table lacks gets a position past the last field, where every record reads empty.
  for (const std::string_view name : field_names) {
    const std::size_t pos = field_pos(name);
    // field_pos counts from 1 and gives 0 for a missing name: 3 becomes 2, and a missing field in
    // a table of six gets 6, one past the last position 5.
    fields_.push_back(pos == 0 ? field_count() : pos - 1);
  }
  for (const IndexDefinition& index : def.indexes) {
    _AINDEXDATEIEN.emplace_back(index.stem);
    _AINDEXSCHLUESSEL.push_back({std::string(index.key_text), index.key_function(), index.unique});
  }
  if (!used()) return;
  INDEXCHECK(folders);
  INDEXOPEN(folders);
  if (used()) SETORDER(1);
}

bool DbServer::build(std::size_t n, const platform::FileAt& file) {
  const std::string& stem = _AINDEXDATEIEN[n];
  services().status(StatusKind::Control, "Index " + stem + " wird erzeugt...");
  // Set before the writing, so it is true even when the build then fails.
  built_index_ = true;
  const IndexKey& k = _AINDEXSCHLUESSEL[n];
  if (write_index(file, k.key_text, k.key, k.unique)) return true;
  // A server without all its indexes would answer from the wrong order: it closes.
  failure_ = "Die Indexdatei " + platform::path_text(file.path()) + "\nkann nicht erzeugt werden!\n" + error();
  close();
  return false;
}

DbServer& DbServer::INDEXCHECK(RegisterFolders& folders) {
  for (std::size_t n = 0; n < _AINDEXDATEIEN.size() && used(); ++n) {
    const std::string name = ntx_name(_AINDEXDATEIEN[n]);
    if (folders.has_index(name)) continue;
    build(n, folders.new_index_file(name));
  }
  scrambled_.clear();
  return *this;
}

DbServer& DbServer::INDEXOPEN(RegisterFolders& folders) {
  for (std::size_t n = 0; n < _AINDEXDATEIEN.size() && used(); ++n) {
    const IndexKey& k = _AINDEXSCHLUESSEL[n];
    const platform::FileAt path = folders.index_file(ntx_name(_AINDEXDATEIEN[n]));
    platform::IndexShape shape = index_shape(k.key_text, k.key, k.unique);
    shape.bound = true;  // an index of an earlier register is rebuilt
    if (open_index(path, shape)) continue;
    // A damaged file, or one of another table or key, is rebuilt like a missing one.
    if (!build(n, path)) break;
    // Going on without this index would shift the later ones: with index 2 left out, index 3 would
    // answer as order 2.
    if (!open_index(path, shape)) {
      failure_ = "Die Indexdatei " + platform::path_text(path.path()) + "\nkann nicht gelesen werden!\n" + error();
      close();
    }
  }
  // Whether an index's keys are scrambled follows from its key text, decided once here.
  scrambled_.clear();
  for (std::size_t n = 1; n <= index_count(); ++n)
    scrambled_.push_back(platform::cp1252_upper(key_text(n)).find("KRYPTS") != std::string::npos);
  return *this;
}

bool DbServer::SEEK(std::string_view uKey, bool lSoft) {
  const std::size_t n = order();
  // Stored order 0 has no flag, so the range is tested before the element is read; order 2 reads
  // scrambled_[1].
  if (n >= 1 && n <= scrambled_.size() && scrambled_[n - 1]) return seek(KRYPTS(uKey), lSoft);
  return seek(uKey, lSoft);
}

std::string DbServer::clear_key() const {
  const std::size_t n = order();
  if (n == 0 || n > definition_->indexes.size() || eof()) return {};
  // Computed from the record by the definition, so a scrambled index needs no decoding here.
  return definition_->indexes[n - 1].clear_key(record());
}

DBLOKAL& DBLOKAL::FILTERTYP(int nTyp) {
  const std::size_t typ = field_at(static_cast<std::size_t>(Field::TYP));
  // The field position is captured by value because the filter is still applied after this call
  // returns.
  auto main_places = [typ](const platform::RecordView& r) { return r.number(typ) <= 4; };
  auto place_parts = [typ](const platform::RecordView& r) { return r.number(typ) >= 5; };
  // The remembered number is static, so a filter set on one DBLOKAL object can be taken up by
  // another.
  if (nTyp == 4) nTyp = nLetzterFilter;  // 0: nothing set yet, nothing happens
  switch (nTyp) {
    case 1:
      set_filter(main_places, std::string(kMainPlaces));
      nLetzterFilter = 1;
      break;
    case 2:
      set_filter(place_parts, std::string(kPlaceParts));
      nLetzterFilter = 2;
      break;
    case 3:
      // nLetzterFilter keeps its value, so that a later 4 can restore the filter.
      clear_filter();
      break;
    default:
      break;
  }
  return *this;
}

DBLOKAL& DBLOKAL::last_filter_again() {
  const std::string_view last = nLetzterFilter == 1 ? kMainPlaces : nLetzterFilter == 2 ? kPlaceParts : "";
  // With nothing remembered, 3 clears whatever other filter is set and 4 then does nothing.
  if (filter_text() != last) {
    FILTERTYP(3);
    FILTERTYP(4);
  }
  return *this;
}

}  // namespace bx::core
