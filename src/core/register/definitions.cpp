#include "core/register/definitions.h"

#include "core/register/krypt.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::core {

std::string IndexDefinition::clear_key(const platform::RecordView& record) const {
  std::string clear;
  for (const KeyPart& part : parts) {
    std::string value = KRYPT(record.get(part.field));
    if (part.left != 0 && value.size() > part.left) value.resize(part.left);
    clear += part.upper ? platform::cp1252_upper(value) : value;
  }
  return clear;
}

std::string IndexDefinition::key(const platform::RecordView& record) const { return KRYPTS(clear_key(record)); }

platform::KeyFunction IndexDefinition::key_function() const {
  return [this](const platform::RecordView& r) { return key(r); };
}

std::vector<std::string> field_names(const std::vector<platform::DbfField>& fields) {
  std::vector<std::string> names;
  for (const platform::DbfField& f : fields) names.push_back(f.name);
  return names;
}

std::vector<std::string> character_field_names(const std::vector<platform::DbfField>& fields) {
  std::vector<std::string> names;
  for (const platform::DbfField& f : fields)
    if (f.type == 'C') names.push_back(f.name);
  return names;
}

namespace {

// Fields of the stored tables; every character field holds KRYPT of its clear value.
std::vector<TableDefinition> make_definitions() {
  return {
      {"TKME.DBF",
       {{"TK25NR", 'C', 4}, {"TK25NAME", 'C', 30}, {"AGSLAND", 'C', kLandIdWidth}, {"AGSORT", 'C', kAgsWidth}},
       {{"TKMENAME", "kryptS(Upper(krypt(left(TK25NAME,20))))", {{"TK25NAME", kNameKeyWidth, true}}},
        {"TKMENR", "kryptS(krypt(TK25NR))", {{"TK25NR"}}},
        {"TKMELAND", "kryptS(krypt(AGSLAND) + upper(krypt(left(TK25NAME,8))))",
         {{"AGSLAND"}, {"TK25NAME", kSheetNameLandWidth, true}}},
        {"TKMEORT", "kryptS(krypt(AGSORT))", {{"AGSORT"}}}}},
      {"LAND.DBF",
       {{"BUNDESLAND", 'C', 30}, {"AGS", 'C', kLandIdWidth}, {"BEZUG", 'C', 30}, {"BEHOERDE", 'C', 40}, {"PLZORT", 'C', 30},
        {"STRASSE", 'C', 30}, {"TELEFON", 'C', 20}, {"FAX", 'C', 20}},
       {{"LAND", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"LANDNAME", "kryptS(upper(krypt(BUNDESLAND)))", {{"BUNDESLAND", 0, true}}}}},
      {"ORT.DBF",
       {{"ORT", 'C', 40}, {"AGS", 'C', kAgsWidth}, {"LAENGE_B", 'C', 8}, {"BREITE_B", 'C', 8}, {"PLZZUS", 'C', 10},
        {"TYP", 'N', 1}},
       {{"ORTORT", "kryptS(upper(krypt(left(ORT,20))))", {{"ORT", kNameKeyWidth, true}}},
        {"ORTBREIT", "kryptS(krypt(BREITE_B))", {{"BREITE_B"}}},
        {"ORTLAND", "kryptS(krypt(left(AGS,2)) + upper(krypt(left(ORT,20))))", {{"AGS", kLandIdWidth}, {"ORT", kNameKeyWidth, true}}},
        {"ORTAGS", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"ORTREGBZ", "kryptS(krypt(left(AGS,3)) + Upper(krypt(left(ORT,20))))", {{"AGS", kRegBezIdWidth}, {"ORT", kNameKeyWidth, true}}},
        {"ORTKREIS", "kryptS(krypt(left(AGS,5)) + Upper(krypt(left(ORT,20))))", {{"AGS", kKreisIdWidth}, {"ORT", kNameKeyWidth, true}}}}},
      {"TKKL.DBF",
       {{"TKKLNR", 'C', 6}, {"TKKLNAME", 'C', 30}, {"TKKLTYP", 'C', 2}},
       {{"TKKLNR", "kryptS(krypt(TKKLNR))", {{"TKKLNR"}}},
        {"TKKLNAME", "kryptS(krypt(TKKLTYP) + Upper(krypt(left(TKKLNAME,20))))",
         {{"TKKLTYP"}, {"TKKLNAME", kNameKeyWidth, true}}}}},
      {"KREIS.DBF",
       {{"KREIS", 'C', 40}, {"AGS", 'C', kKreisIdWidth}, {"KFZ", 'C', 3}},
       {{"KRAGS", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"KRKREIS", "kryptS(Upper(krypt(left(KREIS,20))))", {{"KREIS", kNameKeyWidth, true}}}}},
      {"REGBEZ.DBF",
       {{"REGBEZ", 'C', 30}, {"AGS", 'C', kRegBezIdWidth}},
       {{"RBAGS", "kryptS(krypt(AGS))", {{"AGS"}}},
        {"RBREGBEZ", "kryptS(Upper(krypt(left(REGBEZ,20))))", {{"REGBEZ", kNameKeyWidth, true}}}}},
  };
}

}  // namespace

const TableDefinition& table_definition(RegisterTable table) {
  static const std::vector<TableDefinition> definitions = make_definitions();
  return definitions[static_cast<std::size_t>(table)];
}

const std::array<std::string_view, 18>& index_check_order() {
  static constexpr std::array<std::string_view, 18> order = {
      "tkmenr", "tkmename", "tkmeland", "tkmeort", "land",  "landname", "ortort", "ortbreit", "ortland",
      "ortregbz", "ortkreis", "tkklnr", "ortags", "krags", "krkreis", "rbags", "rbregbez", "tkklname"};
  return order;
}

bool build_index(platform::Table& table, const IndexDefinition& index, const std::string& index_folder) {
  const auto path = platform::resolve_file_nocase(platform::fs_path(index_folder), std::string(index.stem) + ".ntx");
  return table.create_index(path, std::string(index.key_text), index.key_function(), index.unique);
}

}  // namespace bx::core
