#pragma once
// The six register tables: file names, field layouts, and their eighteen index definitions (index
// stems in each server's order, the key texts stored in the index files and the key computations).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/table.h"

namespace bx::core {

// How many characters of a field an index key takes, where it takes only the first ones. The
// shorter ids are the leading characters of a municipality id (AGS): state, district, county.
inline constexpr std::size_t kNameKeyWidth = 20;       // a name in the name indexes
inline constexpr std::size_t kSheetNameLandWidth = 8;  // a sheet name after the state id
inline constexpr std::size_t kLandIdWidth = 2;
inline constexpr std::size_t kRegBezIdWidth = 3;
inline constexpr std::size_t kKreisIdWidth = 5;
inline constexpr std::size_t kAgsWidth = 8;  // a whole municipality id

// One part of an index key: a stored field, unscrambled, cut to its first `left` characters
// (all when 0) and upper-cased when `upper` is set.
struct KeyPart {
  // The texts are string literals: the table is static.
  std::string_view field;
  std::size_t left = 0;
  bool upper = false;
};

struct IndexDefinition {
  // The texts are string literals: the table is static.
  std::string_view stem;      // file stem in upper case, e.g. "TKMENAME"
  std::string_view key_text;  // the key expression stored in the index file
  std::vector<KeyPart> parts; // joined in order and scrambled once with KRYPTS
  bool unique = false;

  // The clear key of a record: the joined clear parts.
  std::string clear_key(const platform::RecordView& record) const;
  // The key of a record: KRYPTS of the clear key.
  std::string key(const platform::RecordView& record) const;
  // key() as a callable; it refers to this definition, which must outlive it.
  platform::KeyFunction key_function() const;
};

// A field of a register table: its name, type and width. The type holds for every table; the width
// for the fields whose width the register relies on (ids, sheet numbers, coordinate texts, the
// place type, every field of TKKL.DBF, which the maintenance mode makes itself). The maintenance
// mode copies the others (names and other free texts) as wide as their source table holds them,
// so any width serves there; the width given is the usual one.
struct RegisterField : platform::DbfField {
  bool width_from_source = false;
};

struct TableDefinition {
  // The texts are string literals: the table is static.
  std::string_view file;             // e.g. "TKME.DBF"
  std::vector<RegisterField> fields;  // in stored order
  std::vector<IndexDefinition> indexes;

  // The table's name: its file name without the extension, e.g. "TKME".
  std::string_view name() const { return file.substr(0, file.find('.')); }
  // The fields as a table of this kind holds them, each of its usual width.
  std::vector<platform::DbfField> dbf_fields() const { return {fields.begin(), fields.end()}; }
};

// The names of a field list in its order, and those of its character fields.
std::vector<std::string> field_names(const std::vector<platform::DbfField>& fields);
std::vector<std::string> character_field_names(const std::vector<platform::DbfField>& fields);

enum class RegisterTable { Tk25, Land, Lokal, TkKl, Kreis, RegBez };

// The definition of one register table; tables are listed in opening order.
const TableDefinition& table_definition(RegisterTable table);
inline constexpr std::array<RegisterTable, 6> kRegisterTables = {
    RegisterTable::Tk25, RegisterTable::Land, RegisterTable::Lokal,
    RegisterTable::TkKl, RegisterTable::Kreis, RegisterTable::RegBez};

// The index stems in the order in which the start-up checks them (lower case).
const std::array<std::string_view, 18>& index_check_order();

// Builds the index file `index_folder` + stem + ".ntx" (an existing file of that name in any
// case is replaced) over the open table; it becomes the table's only open index.
bool build_index(platform::Table& table, const IndexDefinition& index, const std::string& index_folder);

}  // namespace bx::core
