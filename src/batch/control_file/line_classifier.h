#pragma once
// Classification of one trimmed control-file line: a comment, an empty line, a faulty line with
// its message, or an object of one of the fourteen object types with its one or two values and
// its optional description. Only the form is checked here (lengths, place of the decimal point,
// prefixes); whether the values exist or lie in range is left to the computations.

#include <string>
#include <string_view>

namespace bx::batch {

enum class ObjectType {
  GKRECHTS,
  UTMOST,
  GEOLANGGR,
  GEOLANGDEZ,
  BLATTNUMMER_TK25,
  BLATTNUMMER_TK50,
  BLATTNUMMER_TK100,
  BLATTNUMMER_TK200,
  BLATTNAME_TK25,
  BLATTNAME_TK50,
  BLATTNAME_TK100,
  BLATTNAME_TK200,
  ORTSNAME,
  ORTSID,
};

// The input name of an object type ("GKRECHTS", ...), as the computations receive it.
std::string_view input_name(ObjectType type);

enum class LineKind { comment, empty, error, object };

// The result of classifying one line. Texts are CP1252.
struct ClassifiedLine {
  LineKind kind = LineKind::empty;
  // comment: the trimmed line in its own case; error: the message.
  std::string text;
  // object only: type, the values in upper case (second empty but for coordinate pairs) and
  // the description in its own case (empty when the line has none).
  ObjectType type = ObjectType::BLATTNAME_TK25;
  std::string first;
  std::string second;
  std::string description;
};

// Classifies a line already trimmed of leading and trailing blanks.
ClassifiedLine classify_control_line(std::string_view line);

}  // namespace bx::batch
