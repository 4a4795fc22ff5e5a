// Fuzzes the reading of the register sources: the CSV parser on the fuzzed text, and the
// conversion of a set of sources in which one file is the fuzzed text and the others are small
// valid ones, with all its checks (formats, Windows-1252, control characters, duplicate keys and
// unit names).
//   input: file selector, the file's text

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "core/register/query.h"
#include "csv.h"
#include "platform/text/cp1252.h"
#include "fuzz_files.h"
#include "register_sources.h"

using namespace bx;
using bx::fuzz::require;

namespace {

const std::map<std::string, std::string>& valid_sources() {
  static const std::map<std::string, std::string> files = {
      {"orte.csv",
       "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nKiel,01002000,100818.6,541924.3,,3\r\n"
       "M\xC3\xBCllerstadt,01001000,092619.1,544703.1,24937,1\r\n"},
      {"ortsteile.csv", "ORT,AGS,LAENGE_B,BREITE_B,TYP\r\nSchilksee,01002000,101023.4,542511.9,5\r\n"},
      {"kreise.csv", "AGS,KREIS,KFZ\r\n01001,\"Flensburg, Stadt\",FL\r\n01002,Kiel,KI\r\n"},
      {"regbez.csv", "AGS,REGBEZ\r\n051,D\xC3\xBCsseldorf\r\n"},
      {"laender.csv", "AGS,BUNDESLAND,BEZUG,BEHOERDE,STRASSE,PLZORT,TELEFON,FAX\r\n06,Hessen,HVBG,Amt,Weg 1,65195 Wiesbaden,,\r\n"},
      {"tk25.csv", "TK25NR,TK25NAME,AGSLAND,AGSORT\r\n5025,H\xC3\xB6nebach,06,06632020\r\n5024,Rotenburg,06,06632019\r\n"},
      {"tkkl.csv", "TKKLNR,TKKLNAME,TKKLTYP\r\nL5124,Bad Hersfeld,L \r\nC5122,Bad Hersfeld,C \r\nCC5518,Gie\303\237en,CC\r\n"},
  };
  return files;
}

// The columns that hold keys: each value once per table.
const std::map<std::string, std::string>& key_fields() {
  static const std::map<std::string, std::string> keys = {
      {"ORTREF", "AGS"},  {"KREIS", "AGS"},   {"REGBEZ", "AGS"},  {"LAND", "AGS"},
      {"TK25", "TK25NR"}, {"TK50", "TK50NR"}, {"TK100", "TK100NR"}, {"TK200", "TK200NR"}};
  return keys;
}

// The unit names as the lists find them: states by the whole name, districts and counties by the
// beginning their name index keys, upper-cased.
const std::map<std::string, std::string>& name_fields() {
  static const std::map<std::string, std::string> names = {{"LAND", "BUNDESLAND"}, {"REGBEZ", "REGBEZ"}, {"KREIS", "KREIS"}};
  return names;
}

void check_tables(const std::vector<tools::SourceTable>& tables) {
  for (const tools::SourceTable& t : tables) {
    const auto key = key_fields().find(t.name);
    const auto name = name_fields().find(t.name);
    std::set<std::string> seen;
    std::set<std::string> seen_names;
    for (const auto& row : t.rows) {
      require(row.size() == t.fields.size(), "a row has a value per field");
      for (std::size_t f = 0; f < row.size(); ++f) {
        require(row[f].size() <= t.fields[f].width && t.fields[f].width <= 254, "a value fits its field");
        for (const char c : row[f])
          require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a value holds no control character");
        if (key != key_fields().end() && t.fields[f].name == key->second)
          require(seen.insert(row[f]).second, "a key occurs once");
        if (name != name_fields().end() && t.fields[f].name == name->second) {
          const std::string as_found = t.name == "LAND" ? platform::cp1252_upper(row[f]) : core::name_key(row[f]);
          require(seen_names.insert(as_found).second, "the lists tell every name from the others");
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const std::size_t pick = in.byte() % valid_sources().size();
  const std::string_view text = in.rest();

  try {
    const tools::CsvFile csv = tools::parse_csv(text, "fuzz.csv");
    std::size_t line = 1;
    for (const tools::CsvRecord& r : csv.records) {
      require(r.fields.size() == csv.header.size(), "every record has as many fields as the header");
      require(r.line > line, "records start on later lines");
      line = r.line;
    }
  } catch (const tools::SourceError& e) {
    require(e.file() == "fuzz.csv" && e.line() >= 1, "a faulty text is named with its line");
  }

  static const std::filesystem::path folder = [] {
    const auto f = fuzz::scratch_dir() / "sources";
    std::filesystem::create_directories(f);
    return f;
  }();
  std::string fuzzed_name;
  std::size_t i = 0;
  for (const auto& [name, valid] : valid_sources()) {
    if (i++ == pick) fuzzed_name = name;
    fuzz::write_scratch("sources/" + name, name == fuzzed_name ? text : std::string_view(valid));
  }
  try {
    check_tables(tools::convert_register_sources(folder));
  } catch (const tools::SourceError& e) {
    require(e.file() == fuzzed_name, "a fault is found only in the fuzzed file");
  }
  return 0;
}
