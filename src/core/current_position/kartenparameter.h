#pragma once
// The current position: one point in every coordinate system, the up to four TK25 sheets that
// contain it with their south-west corners, the smaller-scale sheets, place, municipality,
// county, district, state and supply source. Texts for display (c), numbers for computing and
// drawing (f double, n 32-bit integer). One program-wide instance, KARTENPARAMETER.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace bx::core {

struct Kartenparameter {
  // Gauß-Krüger pair of a control-file line before any strip move (batch runs only).
  std::string cGkRechtsOrig;
  double fGkRechtsOrig = 0.0;
  std::string cGkHochOrig;
  double fGkHochOrig = 0.0;

  // Gauß-Krüger in the natural meridian strip, and the strip pair with its labels.
  std::string cGkRechts;
  double fGkRechts = 0.0;
  std::string cGkHoch;
  double fGkHoch = 0.0;
  double fWestGkRechts = 0.0;
  std::string cWestGkRechts;
  double fWestGkHoch = 0.0;
  std::string cWestGkHoch;
  std::string cWestHinweis;
  double fOstGkRechts = 0.0;
  std::string cOstGkRechts;
  double fOstGkHoch = 0.0;
  std::string cOstGkHoch;
  std::string cOstHinweis;

  // Geographic (Bessel), packed ggmmss.z and decimal degrees.
  std::string cGeoLangGr;
  double fGeoLangGr = 0.0;
  std::string cGeoBreitGr;
  double fGeoBreitGr = 0.0;
  std::string cGeoLangDez;
  double fGeoLangDez = 0.0;
  std::string cGeoBreitDez;
  double fGeoBreitDez = 0.0;

  // UTM (ETRS89) with the zone in front of the easting, and UTMref.
  std::string cUtmOst;
  double fUtmOst = 0.0;
  std::string cUtmNord;
  double fUtmNord = 0.0;
  std::string cUtmRef;

  // Sheet 1, the current TK25 sheet, with its south-west corner.
  std::string cBlattNummer1;
  std::int32_t nBlattNummer1 = 0;
  std::string cBlattName1;
  std::string cEckGkRechts1;
  double fEckGkRechts1 = 0.0;
  std::string cEckGkHoch1;
  double fEckGkHoch1 = 0.0;
  std::string cEckGeoLangGr1;
  double fEckGeoLangGr1 = 0.0;
  std::string cEckGeoBreitGr1;
  double fEckGeoBreitGr1 = 0.0;
  std::string cEckUtmOst1;
  double fEckUtmOst1 = 0.0;
  std::string cEckUtmNord1;
  double fEckUtmNord1 = 0.0;

  // Place, municipality, smaller-scale sheets, administration, further sheets, supply source.
  std::string cOrtsName;
  std::string cOrtsId;
  std::string cTkKlein;
  std::string cKreis;
  std::string cRegBez;
  std::string cBundesland;
  std::string cWeitereTk25;
  std::string cBezugsquelle;

  // Sheets 2 to 4 that also contain the point (or share the corner of sheet 1).
  std::string cBlattNummer2;
  std::int32_t nBlattNummer2 = 0;
  std::string cBlattName2;
  std::string cEckGkRechts2;
  double fEckGkRechts2 = 0.0;
  std::string cEckGkHoch2;
  double fEckGkHoch2 = 0.0;
  std::string cEckGeoLangGr2;
  double fEckGeoLangGr2 = 0.0;
  std::string cEckGeoBreitGr2;
  double fEckGeoBreitGr2 = 0.0;
  std::string cEckUtmOst2;
  double fEckUtmOst2 = 0.0;
  std::string cEckUtmNord2;
  double fEckUtmNord2 = 0.0;
  std::string cBlattNummer3;
  std::int32_t nBlattNummer3 = 0;
  std::string cBlattName3;
  std::string cEckGkRechts3;
  double fEckGkRechts3 = 0.0;
  std::string cEckGkHoch3;
  double fEckGkHoch3 = 0.0;
  std::string cEckGeoLangGr3;
  double fEckGeoLangGr3 = 0.0;
  std::string cEckGeoBreitGr3;
  double fEckGeoBreitGr3 = 0.0;
  std::string cEckUtmOst3;
  double fEckUtmOst3 = 0.0;
  std::string cEckUtmNord3;
  double fEckUtmNord3 = 0.0;
  std::string cBlattNummer4;
  std::int32_t nBlattNummer4 = 0;
  std::string cBlattName4;
  std::string cEckGkRechts4;
  double fEckGkRechts4 = 0.0;
  std::string cEckGkHoch4;
  double fEckGkHoch4 = 0.0;
  std::string cEckGeoLangGr4;
  double fEckGeoLangGr4 = 0.0;
  std::string cEckGeoBreitGr4;
  double fEckGeoBreitGr4 = 0.0;
  std::string cEckUtmOst4;
  double fEckUtmOst4 = 0.0;
  std::string cEckUtmNord4;
  double fEckUtmNord4 = 0.0;
};

// The fifteen fields of one sheet block (sheet 1 to 4): where they lie in the record.
struct SheetBlockMembers {
  template <class T>
  using Member = T Kartenparameter::*;
  Member<std::string> cBlattNummer;
  Member<std::int32_t> nBlattNummer;
  Member<std::string> cBlattName;
  Member<std::string> cEckGkRechts;
  Member<double> fEckGkRechts;
  Member<std::string> cEckGkHoch;
  Member<double> fEckGkHoch;
  Member<std::string> cEckGeoLangGr;
  Member<double> fEckGeoLangGr;
  Member<std::string> cEckGeoBreitGr;
  Member<double> fEckGeoBreitGr;
  Member<std::string> cEckUtmOst;
  Member<double> fEckUtmOst;
  Member<std::string> cEckUtmNord;
  Member<double> fEckUtmNord;
};

// The four sheet blocks, sheet n at index n - 1.
extern const std::array<SheetBlockMembers, 4> kSheetBlocks;

// One sheet block of a record, its fields by the names they have without the sheet's digit;
// read-only for a const record.
template <class Record>
struct BasicSheetBlock {
  template <class T>
  using Field = std::conditional_t<std::is_const_v<Record>, const T, T>&;
  Field<std::string> cBlattNummer;
  Field<std::int32_t> nBlattNummer;
  Field<std::string> cBlattName;
  Field<std::string> cEckGkRechts;
  Field<double> fEckGkRechts;
  Field<std::string> cEckGkHoch;
  Field<double> fEckGkHoch;
  Field<std::string> cEckGeoLangGr;
  Field<double> fEckGeoLangGr;
  Field<std::string> cEckGeoBreitGr;
  Field<double> fEckGeoBreitGr;
  Field<std::string> cEckUtmOst;
  Field<double> fEckUtmOst;
  Field<std::string> cEckUtmNord;
  Field<double> fEckUtmNord;
};
using SheetBlock = BasicSheetBlock<Kartenparameter>;
using ConstSheetBlock = BasicSheetBlock<const Kartenparameter>;

inline constexpr int kSheetBlockCount = 4;

// Sheet block n (1 to 4; a number outside is taken as the nearest of them).
SheetBlock sheet_block(Kartenparameter& k, int n);
ConstSheetBlock sheet_block(const Kartenparameter& k, int n);

// One field of the record: its name and where it lies.
struct KartenparameterField {
  // The texts are string literals: the table is static.
  std::string_view name;
  std::variant<std::string Kartenparameter::*, double Kartenparameter::*, std::int32_t Kartenparameter::*>
      member;
};

// The 99 fields in their order (the order in which LOESCHEN clears them).
const std::array<KartenparameterField, 99>& kartenparameter_fields();

// A saved value: none before the first VARSICHERN, else a value of its field's type.
using KartenparameterWert = std::variant<std::monostate, std::string, double, std::int32_t>;

extern Kartenparameter KARTENPARAMETER;
// The batch runs' copy of 95 of the values, slot n at index n - 1.
extern std::array<KartenparameterWert, 95> aKartenparameterSicherung;
// True after a failed computation (the record is then empty).
extern bool lPositionUngueltig;
// The input field in error after a failed computation; the window that reads it clears it.
extern std::string cFokusFeld;

// Empties every field of KARTENPARAMETER, or of the record k: texts to "", numbers to 0.
void LOESCHEN();
void LOESCHEN(Kartenparameter& k);
// Saves the 95 saved fields into aKartenparameterSicherung, replacing what it held.
void VARSICHERN();
// Writes the saved values back; the save array stays, so the same state can be restored again.
// A slot that was never saved leaves its field as it is.
void VARZURUECK();

}  // namespace bx::core
