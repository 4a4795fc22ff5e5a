/*
 * Holds the layouts and key rules of the register tables as static data and computes index keys
 * from them. table_definition() builds the whole list on its first call and hands out references
 * into it. An IndexDefinition turns a record into a key by unscrambling and joining its parts,
 * then scrambling the result. build_index() passes that computation, together with the key text,
 * to the table that writes the index file.
 */
#include "core/register/definitions.h"

#include "core/register/krypt.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::core {

// For ORTLAND, a record with AGS 16067029 and ORT Gotha gives a clear key that starts with 16,
// followed by GOTHA. No separator is put between the parts.
std::string IndexDefinition::clear_key(const platform::RecordView& record) const {
  std::string clear;
  for (const KeyPart& part : parts) {
    std::string value = KRYPT(record.get(part.field));
    // The cut counts characters of the clear value, so it comes after KRYPT; a shorter value is
    // left as it is, not padded.
    if (part.left != 0 && value.size() > part.left) value.resize(part.left);
    clear += part.upper ? platform::cp1252_upper(value) : value;
  }
  return clear;
}

std::string IndexDefinition::key(const platform::RecordView& record) const { return KRYPTS(clear_key(record)); }

platform::KeyFunction IndexDefinition::key_function() const {
  // Captures the address of this definition, not a copy. Definitions from table_definition() meet
  // the lifetime rule because their list is static and const.
  return [this](const platform::RecordView& r) { return key(r); };
}

std::vector<std::string> field_names(const std::vector<platform::DbfField>& fields) {
  std::vector<std::string> names;
  for (const platform::DbfField& f : fields) names.push_back(f.name);
  return names;
}

// For the ORT.DBF fields this gives five names, leaving out the numeric TYP.
std::vector<std::string> character_field_names(const std::vector<platform::DbfField>& fields) {
  std::vector<std::string> names;
  for (const platform::DbfField& f : fields)
    if (f.type == 'C') names.push_back(f.name);
  return names;
}

namespace {

// A field of the width the register relies on, and a character field that keeps the width of
// its source table (here its usual width).
RegisterField sized(std::string name, char type, std::size_t width) {
  // Leaves width_from_source false, so the width given here is binding. The cast to eight bits
  // limits widths to 255.
  return {{std::move(name), type, static_cast<std::uint8_t>(width)}};
}
RegisterField free_width(std::string name, std::size_t usual_width) {
  return {{std::move(name), 'C', static_cast<std::uint8_t>(usual_width)}, true};
}

// Fields of the stored tables; every character field holds KRYPT of its clear value.
std::vector<TableDefinition> make_definitions() {
  // The tables must stand in the order of the RegisterTable enumerators, which serve as positions
  // in this list. Each key text describes the same key as the parts beside it, so change both
  // together; nothing here derives one from the other.
  return {
      {"TKME.DBF",
       {sized("TK25NR", 'C', 4), free_width("TK25NAME", 30), sized("AGSLAND", 'C', kLandIdWidth),
        sized("AGSORT", 'C', kAgsWidth)},
       {{"TKMENAME", "kryptS(Upper(krypt(left(TK25NAME,20))))", {{"TK25NAME", kNameKeyWidth, true}}},
        {"TKMENR", "kryptS(krypt(TK25NR))", {{"TK25NR"}}},
        {"TKMELAND", "kryptS(krypt(AGSLAND) + upper(krypt(left(TK25NAME,8))))",
         {{"AGSLAND"}, {"TK25NAME", kSheetNameLandWidth, true}}},
        {"TKMEORT", "kryptS(krypt(AGSORT))", {{"AGSORT"}}}}},
      {"LAND.DBF",
       {free_width("BUNDESLAND", 30), sized("AGS", 'C', kLandIdWidth), free_width("BEZUG", 30),
        free_width("BEHOERDE", 40), free_width("PLZORT", 30), free_width("STRASSE", 30), free_width("TELEFON", 20),
        free_width("FAX", 20)},
       {{"LAND", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"LANDNAME", "kryptS(upper(krypt(BUNDESLAND)))", {{"BUNDESLAND", 0, true}}}}},
      {"ORT.DBF",
       {free_width("ORT", 40), sized("AGS", 'C', kAgsWidth), sized("LAENGE_B", 'C', 8), sized("BREITE_B", 'C', 8),
        free_width("PLZZUS", 10), sized("TYP", 'N', 1)},
       {{"ORTORT", "kryptS(upper(krypt(left(ORT,20))))", {{"ORT", kNameKeyWidth, true}}},
        {"ORTBREIT", "kryptS(krypt(BREITE_B))", {{"BREITE_B"}}},
        {"ORTLAND", "kryptS(krypt(left(AGS,2)) + upper(krypt(left(ORT,20))))", {{"AGS", kLandIdWidth}, {"ORT", kNameKeyWidth, true}}},
        {"ORTAGS", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"ORTREGBZ", "kryptS(krypt(left(AGS,3)) + Upper(krypt(left(ORT,20))))", {{"AGS", kRegBezIdWidth}, {"ORT", kNameKeyWidth, true}}},
        {"ORTKREIS", "kryptS(krypt(left(AGS,5)) + Upper(krypt(left(ORT,20))))", {{"AGS", kKreisIdWidth}, {"ORT", kNameKeyWidth, true}}}}},
      {"TKKL.DBF",
       {sized("TKKLNR", 'C', 6), sized("TKKLNAME", 'C', 30), sized("TKKLTYP", 'C', 2)},
       {{"TKKLNR", "kryptS(krypt(TKKLNR))", {{"TKKLNR"}}},
        {"TKKLNAME", "kryptS(krypt(TKKLTYP) + Upper(krypt(left(TKKLNAME,20))))",
         {{"TKKLTYP"}, {"TKKLNAME", kNameKeyWidth, true}}}}},
      {"KREIS.DBF",
       {free_width("KREIS", 40), sized("AGS", 'C', kKreisIdWidth), free_width("KFZ", 3)},
       {{"KRAGS", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"KRKREIS", "kryptS(Upper(krypt(left(KREIS,20))))", {{"KREIS", kNameKeyWidth, true}}}}},
      {"REGBEZ.DBF",
       {free_width("REGBEZ", 30), sized("AGS", 'C', kRegBezIdWidth)},
       {{"RBAGS", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"RBREGBEZ", "kryptS(Upper(krypt(left(REGBEZ,20))))", {{"REGBEZ", kNameKeyWidth, true}}}}},
  };
}

}  // namespace

const TableDefinition& table_definition(RegisterTable table) {
  static const std::vector<TableDefinition> definitions = make_definitions();
  // The enumerator is the position: Lokal is 2 and gives ORT.DBF. The access is unchecked, so only
  // the six enumerators may be passed.
  return definitions[static_cast<std::size_t>(table)];
}

const std::array<std::string_view, 18>& index_check_order() {
  // Not the order of the definitions: ortags follows tkklnr, and tkklname comes last. The stems
  // are lower case here but upper case in the definitions, so matching the two must ignore case.
  static constexpr std::array<std::string_view, 18> order = {
      "tkmenr", "tkmename", "tkmeland", "tkmeort", "land",  "landname", "ortort", "ortbreit", "ortland",
      "ortregbz", "ortkreis", "tkklnr", "ortags", "krags", "krkreis", "rbags", "rbregbez", "tkklname"};
  return order;
}

bool build_index(platform::Table& table, const IndexDefinition& index, const std::string& index_folder) {
  // Looking the name up without regard to case reuses an existing tkmenr.ntx for the stem TKMENR,
  // where a case-sensitive file system would otherwise hold both.
  const auto path = platform::resolve_file_nocase(platform::fs_path(index_folder), std::string(index.stem) + ".ntx");
  return table.create_index(path, std::string(index.key_text), index.key_function(), index.unique);
}

}  // namespace bx::core
