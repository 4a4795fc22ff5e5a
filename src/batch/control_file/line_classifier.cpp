#include "batch/control_file/line_classifier.h"

#include <algorithm>
#include <array>

#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

using namespace platform::literals;

namespace {

constexpr std::size_t kDescriptionWidth = 30;
constexpr std::string_view kDelimiter = "//";
// A first "." at this index (position 5) or later marks the graduated notation ggmmss.z.
constexpr std::size_t kGraduatedPointIndex = 4;

ClassifiedLine error(std::string message) {
  ClassifiedLine r;
  r.kind = LineKind::error;
  r.text = std::move(message);
  return r;
}

ClassifiedLine object(ObjectType type, std::string first, std::string second = {}) {
  ClassifiedLine r;
  r.kind = LineKind::object;
  r.type = type;
  r.first = std::move(first);
  r.second = std::move(second);
  return r;
}

ClassifiedLine syntax_error() { return error("Syntaxfehler"); }

bool is_digit(char c) { return platform::cp1252_is_digit(static_cast<unsigned char>(c)); }

// A prefix followed by a digit, as in "L4316" or "CC5502".
bool prefix_then_digit(std::string_view line, std::string_view prefix) {
  return line.size() > prefix.size() && line.starts_with(prefix) && is_digit(line[prefix.size()]);
}

bool graduated(std::string_view value) {
  const auto point = value.find('.');
  return point != std::string_view::npos && point >= kGraduatedPointIndex;
}

// A line that begins with a digit: a coordinate pair when it holds a blank, else a TK25 number.
ClassifiedLine classify_numeric(std::string line) {
  const auto blank = line.find(' ');
  if (blank == std::string::npos)
    return line.size() == 4 ? object(ObjectType::BLATTNUMMER_TK25, std::move(line)) : syntax_error();

  std::replace(line.begin(), line.end(), ',', '.');
  std::string first = line.substr(0, blank);
  const auto rest = line.find_first_not_of(' ', blank);
  std::string second = rest == std::string::npos ? std::string() : line.substr(rest);
  const bool decimals = first.find('.') != std::string::npos || second.find('.') != std::string::npos;
  if (decimals) {
    if (graduated(first)) {
      if (!graduated(second)) return error("Syntax der Geogr. Breite in gradueller Notation falsch!");
      return object(ObjectType::GEOLANGGR, std::move(first), std::move(second));
    }
    if (graduated(second)) return error("Syntax der Geogr. Breite in dezimaler Notation falsch!");
    return object(ObjectType::GEOLANGDEZ, std::move(first), std::move(second));
  }
  if (first.size() == 7) {
    if (second.size() != 7) return error(std::string("Der Gauß-Krüger-Hochwert muß 7-stellig eingegeben werden!"_cp));
    return object(ObjectType::GKRECHTS, std::move(first), std::move(second));
  }
  if (first.size() == 8) {
    if (second.size() != 7) return error(std::string("Der UTM-Nordwert muß 7-stellig eingegeben werden!"_cp));
    return object(ObjectType::UTMOST, std::move(first), std::move(second));
  }
  return syntax_error();
}

// A line that begins with anything but a digit: sheet numbers and names of the larger series,
// places, and otherwise a TK25 sheet name.
ClassifiedLine classify_named(std::string line) {
  struct Numbered {
    // The texts are string literals: the table is static.
    std::string_view prefix;
    std::size_t length;
    ObjectType type;
  };
  struct Named {
    // The texts are string literals: the table is static.
    std::string_view prefix;
    ObjectType type;
  };
  // Tested in this order: "L" + digit, "L_", "C" + digit, "C_", "CC" + digit, "CC_".
  static constexpr std::array<std::pair<Numbered, Named>, 3> kSeries = {{
      {{"L", 5, ObjectType::BLATTNUMMER_TK50}, {"L_", ObjectType::BLATTNAME_TK50}},
      {{"C", 5, ObjectType::BLATTNUMMER_TK100}, {"C_", ObjectType::BLATTNAME_TK100}},
      {{"CC", 6, ObjectType::BLATTNUMMER_TK200}, {"CC_", ObjectType::BLATTNAME_TK200}},
  }};
  for (const auto& [numbered, named] : kSeries) {
    if (prefix_then_digit(line, numbered.prefix))
      return line.size() == numbered.length ? object(numbered.type, std::move(line)) : syntax_error();
    if (line.starts_with(named.prefix)) return object(named.type, std::move(line));
  }
  if (line.starts_with('#')) {
    std::string place = line.substr(1);
    const bool id = !place.empty() && is_digit(place.front());
    return object(id ? ObjectType::ORTSID : ObjectType::ORTSNAME, std::move(place));
  }
  return object(ObjectType::BLATTNAME_TK25, std::move(line));
}

}  // namespace

std::string_view input_name(ObjectType type) {
  switch (type) {
    case ObjectType::GKRECHTS: return "GKRECHTS";
    case ObjectType::UTMOST: return "UTMOST";
    case ObjectType::GEOLANGGR: return "GEOLANGGR";
    case ObjectType::GEOLANGDEZ: return "GEOLANGDEZ";
    case ObjectType::BLATTNUMMER_TK25: return "BLATTNUMMER_TK25";
    case ObjectType::BLATTNUMMER_TK50: return "BLATTNUMMER_TK50";
    case ObjectType::BLATTNUMMER_TK100: return "BLATTNUMMER_TK100";
    case ObjectType::BLATTNUMMER_TK200: return "BLATTNUMMER_TK200";
    case ObjectType::BLATTNAME_TK25: return "BLATTNAME_TK25";
    case ObjectType::BLATTNAME_TK50: return "BLATTNAME_TK50";
    case ObjectType::BLATTNAME_TK100: return "BLATTNAME_TK100";
    case ObjectType::BLATTNAME_TK200: return "BLATTNAME_TK200";
    case ObjectType::ORTSNAME: return "ORTSNAME";
    case ObjectType::ORTSID: return "ORTSID";
  }
  return {};
}

ClassifiedLine classify_control_line(std::string_view line) {
  if (line.starts_with('*')) {
    ClassifiedLine r;
    r.kind = LineKind::comment;
    r.text = std::string(line);
    return r;
  }

  // One description may stand anywhere between two "//". A "//" directly behind the opening one
  // closes an empty description; one directly behind the closing one is a second description.
  std::string description;
  std::string joined;  // the data around a description
  std::string_view data = line;
  if (const auto open = line.find(kDelimiter); open != std::string_view::npos) {
    const auto close = line.find(kDelimiter, open + kDelimiter.size());
    if (close == std::string_view::npos) return error("Syntaxfehler in der Objektbeschreibung!");
    const auto behind = close + kDelimiter.size();
    if (line.find(kDelimiter, behind) != std::string_view::npos)
      return error(std::string("Es ist nur eine Objektbeschreibung zulässig!"_cp));
    const auto inside = line.substr(open + kDelimiter.size(), close - open - kDelimiter.size());
    description = platform::all_trim(inside.substr(0, kDescriptionWidth));
    joined = platform::all_trim(std::string(line.substr(0, open)) + std::string(line.substr(behind)));
    data = joined;
    if (data.empty()) return error("Die das Objekt <" + description + "> beschreibenden Daten fehlen!");
  }
  if (data.empty()) return ClassifiedLine{};

  std::string upper = platform::cp1252_upper(data);
  ClassifiedLine r = is_digit(upper.front()) ? classify_numeric(std::move(upper)) : classify_named(std::move(upper));
  if (r.kind == LineKind::object) r.description = std::move(description);
  return r;
}

}  // namespace bx::batch
