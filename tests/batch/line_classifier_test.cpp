/*
 * Pins down how one control file line, already trimmed and in Windows-1252, is sorted into object,
 * error, comment or empty. Two tables drive it: one lists lines that must yield an object type
 * with its values and description, the other lines that must yield a message in the result's text.
 * Both go through the same helper, which stands in for the reader's conversion and trimming.
 * Expected values are written in UTF-8 and converted before comparison where they can hold
 * umlauts.
 */
#include "batch/control_file/line_classifier.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::batch {
namespace {

using platform::utf8_to_cp1252;

// A line as written in the file (UTF-8 here), trimmed as the reader hands it on.
ClassifiedLine classify(const std::string& line) {
  // Conversion comes first so that the classifier gets one byte per character: "ü" is two bytes in
  // UTF-8 but one in Windows-1252, which matters for upper-casing and for cutting descriptions at
  // 30.
  return classify_control_line(platform::all_trim(utf8_to_cp1252(line)));
}

TEST(LineClassifier, ObjectLinesGiveTypeValuesAndDescription) {
  struct Case {
    std::string line;
    ObjectType type;
    // The description is expected after cutting and trimming: five blanks and 25 letters use up
    // the 30 characters, so the text ends at "y"; in "...xyz12   9" the "9" is character 32 and is
    // lost, and the blanks before it are then trimmed.
    std::string first, second, description;
  };
  // The first value decides between the pair types. Without a ".", 7 digits give GKRECHTS and 8
  // give UTMOST; a "." at position 5 or later gives GEOLANGGR, an earlier one GEOLANGDEZ. "7
  // 50.25" shows that a "." in the second value alone is enough for the decimal type. A comma is
  // turned into a "." beforehand.
  const Case cases[] = {
      // Coordinate pairs.
      {"3500000 5800000", ObjectType::GKRECHTS, "3500000", "5800000", ""},
      {"3500000   5800000", ObjectType::GKRECHTS, "3500000", "5800000", ""},
      {"32500000 5800000", ObjectType::UTMOST, "32500000", "5800000", ""},
      {"073000.0 503000.0", ObjectType::GEOLANGGR, "073000.0", "503000.0", ""},
      {"0730.0 50300.0", ObjectType::GEOLANGGR, "0730.0", "50300.0", ""},  // "." at position 5
      {"073000,0 503000,0", ObjectType::GEOLANGGR, "073000.0", "503000.0", ""},
      {"7,5 50,25", ObjectType::GEOLANGDEZ, "7.5", "50.25", ""},
      {"7 50.25", ObjectType::GEOLANGDEZ, "7", "50.25", ""},
      {"7.5 50", ObjectType::GEOLANGDEZ, "7.5", "50", ""},
      {"073.0 50.300", ObjectType::GEOLANGDEZ, "073.0", "50.300", ""},  // "." at position 4
      {"3500000 58000 0", ObjectType::GKRECHTS, "3500000", "58000 0", ""},  // inner blanks stay
      // Sheet numbers and names; the values are upper-cased.
      {"5025", ObjectType::BLATTNUMMER_TK25, "5025", "", ""},
      {"l4316", ObjectType::BLATTNUMMER_TK50, "L4316", "", ""},
      {"l_Leipzig", ObjectType::BLATTNAME_TK50, "L_LEIPZIG", "", ""},
      {"L_", ObjectType::BLATTNAME_TK50, "L_", "", ""},
      {"C5502", ObjectType::BLATTNUMMER_TK100, "C5502", "", ""},
      {"c_Köln", ObjectType::BLATTNAME_TK100, "C_KÖLN", "", ""},
      {"CC5502", ObjectType::BLATTNUMMER_TK200, "CC5502", "", ""},
      {"cc_Berlin", ObjectType::BLATTNAME_TK200, "CC_BERLIN", "", ""},
      {"Leipzig", ObjectType::BLATTNAME_TK25, "LEIPZIG", "", ""},
      {"Lübeck", ObjectType::BLATTNAME_TK25, "LÜBECK", "", ""},
      {"Weißenfels", ObjectType::BLATTNAME_TK25, "WEIßENFELS", "", ""},  // "ß" stays one letter
      {"CC", ObjectType::BLATTNAME_TK25, "CC", "", ""},
      {"Celle", ObjectType::BLATTNAME_TK25, "CELLE", "", ""},
      // Places.
      {"#05315000", ObjectType::ORTSID, "05315000", "", ""},
      {"#Bonn", ObjectType::ORTSNAME, "BONN", "", ""},
      {"#", ObjectType::ORTSNAME, "", "", ""},
      // Descriptions: anywhere in the line, cut to 30 characters before they are trimmed, in
      // their own case; the data around them are joined.
      {"3500000//Kirche St. Marien// 5800000", ObjectType::GKRECHTS, "3500000", "5800000", "Kirche St. Marien"},
      {"//Ort am See// 5025", ObjectType::BLATTNUMMER_TK25, "5025", "", "Ort am See"},
      {"#bonn //Münster Dom//", ObjectType::ORTSNAME, "BONN", "", "Münster Dom"},
      {"50//x//25", ObjectType::BLATTNUMMER_TK25, "5025", "", "x"},
      {"5025//     abcdefghijklmnopqrstuvwxyzABCDEFGHIJ//", ObjectType::BLATTNUMMER_TK25, "5025", "",
       "abcdefghijklmnopqrstuvwxy"},
      {"5025//abcdefghijklmnopqrstuvwxyz12   9//", ObjectType::BLATTNUMMER_TK25, "5025", "",
       "abcdefghijklmnopqrstuvwxyz12"},
      {"////5025", ObjectType::BLATTNUMMER_TK25, "5025", "", ""},  // an empty description
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ClassifiedLine r = classify(c.line);
    // A line that is not an object ends the whole test here, as its remaining fields would mean
    // nothing; for a faulty line the printed text is its message.
    ASSERT_EQ(r.kind, LineKind::object) << r.text;
    EXPECT_EQ(input_name(r.type), input_name(c.type));
    EXPECT_EQ(r.first, utf8_to_cp1252(c.first));
    // Compared without conversion, which works because the expected second values are plain ASCII.
    EXPECT_EQ(r.second, c.second);
    EXPECT_EQ(r.description, utf8_to_cp1252(c.description));
  }
}

TEST(LineClassifier, FaultyLinesGiveTheirMessage) {
  struct Case {
    std::string line;
    std::string message;  // UTF-8 here
  };
  // The first value fixes the type, and the second is then checked against it, so the message
  // names the second. "3500000,5" becomes "3500000.5" with its "." at position 8, hence the
  // complaint about gradual notation rather than Gauß-Krüger. In "3500000 5800000 X" the second
  // value is "5800000 X", too long for 7 places.
  const Case cases[] = {
      {"3500000 5800000 X", "Der Gauß-Krüger-Hochwert muß 7-stellig eingegeben werden!"},
      {"3500000 580000", "Der Gauß-Krüger-Hochwert muß 7-stellig eingegeben werden!"},
      {"32500000 58000000", "Der UTM-Nordwert muß 7-stellig eingegeben werden!"},
      {"073000.0 50.5", "Syntax der Geogr. Breite in gradueller Notation falsch!"},
      {"073000.0 503000", "Syntax der Geogr. Breite in gradueller Notation falsch!"},
      {"3500000,5 5800000", "Syntax der Geogr. Breite in gradueller Notation falsch!"},
      {"7.5 503000.0", "Syntax der Geogr. Breite in dezimaler Notation falsch!"},
      {"7 5030.00", "Syntax der Geogr. Breite in dezimaler Notation falsch!"},
      {"350000 5800000", "Syntaxfehler"},  // a pair without "." of neither 7 nor 8
      {"5025 1", "Syntaxfehler"},
      {"502", "Syntaxfehler"},
      {"50251", "Syntaxfehler"},
      {"L431", "Syntaxfehler"},
      {"L43161", "Syntaxfehler"},
      {"C550", "Syntaxfehler"},
      {"CC550", "Syntaxfehler"},
      {"CC55021", "Syntaxfehler"},
      {"3500000//Kirche//5800000", "Syntaxfehler"},  // joined to 35000005800000
      {"//Kirche 5025", "Syntaxfehler in der Objektbeschreibung!"},
      {"5025 //Kirche", "Syntaxfehler in der Objektbeschreibung!"},
      {"//a// 5025 //b//", "Es ist nur eine Objektbeschreibung zulässig!"},
      {"5025//a////", "Es ist nur eine Objektbeschreibung zulässig!"},  // directly behind the closing one
      {"//Kirche//", "Die das Objekt <Kirche> beschreibenden Daten fehlen!"},
      {"  // Alter Turm //   ", "Die das Objekt <Alter Turm> beschreibenden Daten fehlen!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ClassifiedLine r = classify(c.line);
    ASSERT_EQ(r.kind, LineKind::error);
    // The classifier's messages are Windows-1252, so the umlauts and "ß" in the table must be
    // converted to match.
    EXPECT_EQ(r.text, utf8_to_cp1252(c.message));
  }
}

TEST(LineClassifier, CommentsAndEmptyLines) {
  // A comment keeps its case and is not searched for a description.
  ClassifiedLine r = classify("* Kommentar // x");
  // The single "//" would be an unclosed description in an object line, so this holds only if the
  // "*" is recognised first.
  EXPECT_EQ(r.kind, LineKind::comment);
  EXPECT_EQ(r.text, "* Kommentar // x");
  r = classify("   *Kommentar mit Blanks  ");
  EXPECT_EQ(r.kind, LineKind::comment);
  EXPECT_EQ(r.text, "*Kommentar mit Blanks");

  // Both inputs reach the classifier as an empty string, since trimming removes the blanks; the
  // result is a kind of its own and no syntax error.
  for (const std::string blank : {"", "    "}) EXPECT_EQ(classify(blank).kind, LineKind::empty);
}

}  // namespace
}  // namespace bx::batch
