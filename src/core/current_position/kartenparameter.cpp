/*
 * Holds the program's current position and handles its 99 fields through tables of member pointers
 * instead of naming them in each routine. kFields gives every field a row number; clearing works
 * from lists sorted out of it by type at compile time, while saving and restoring reach it through
 * kSlotRows. The sheet blocks have a table of their own, which lets callers address sheets 1 to 4
 * by number. VARSICHERN and VARZURUECK share the global record and the save array, so a restore
 * brings back what the latest save stored.
 */
#include "core/current_position/kartenparameter.h"

#include <algorithm>
#include <ranges>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace bx::core {

Kartenparameter KARTENPARAMETER;
std::array<KartenparameterWert, 95> aKartenparameterSicherung;
bool lPositionUngueltig = false;
std::string cFokusFeld;

namespace {

// Row (1-based field number) saved in each slot, slot 1 first: rows 5 to 54 in order except
// that county and district (rows 50, 51) come last, after the sheet blocks 2 to 4.
constexpr std::array<std::size_t, 95> kSlotRows = [] {
  std::array<std::size_t, 95> rows{};
  std::size_t slot = 0;
  for (std::size_t row = 5; row <= 99; ++row)
    if (row != 50 && row != 51) rows[slot++] = row;
  rows[slot++] = 50;
  rows[slot++] = 51;
  return rows;
}();

}  // namespace

// The initialisers are positional and must follow the member order of SheetBlockMembers. Two
// swapped entries of the same type, such as two corner texts, would still compile and make a block
// show the wrong field.
const std::array<SheetBlockMembers, 4> kSheetBlocks = {{
    {&Kartenparameter::cBlattNummer1, &Kartenparameter::nBlattNummer1, &Kartenparameter::cBlattName1,
     &Kartenparameter::cEckGkRechts1, &Kartenparameter::fEckGkRechts1, &Kartenparameter::cEckGkHoch1,
     &Kartenparameter::fEckGkHoch1, &Kartenparameter::cEckGeoLangGr1, &Kartenparameter::fEckGeoLangGr1,
     &Kartenparameter::cEckGeoBreitGr1, &Kartenparameter::fEckGeoBreitGr1, &Kartenparameter::cEckUtmOst1,
     &Kartenparameter::fEckUtmOst1, &Kartenparameter::cEckUtmNord1, &Kartenparameter::fEckUtmNord1},
    {&Kartenparameter::cBlattNummer2, &Kartenparameter::nBlattNummer2, &Kartenparameter::cBlattName2,
     &Kartenparameter::cEckGkRechts2, &Kartenparameter::fEckGkRechts2, &Kartenparameter::cEckGkHoch2,
     &Kartenparameter::fEckGkHoch2, &Kartenparameter::cEckGeoLangGr2, &Kartenparameter::fEckGeoLangGr2,
     &Kartenparameter::cEckGeoBreitGr2, &Kartenparameter::fEckGeoBreitGr2, &Kartenparameter::cEckUtmOst2,
     &Kartenparameter::fEckUtmOst2, &Kartenparameter::cEckUtmNord2, &Kartenparameter::fEckUtmNord2},
    {&Kartenparameter::cBlattNummer3, &Kartenparameter::nBlattNummer3, &Kartenparameter::cBlattName3,
     &Kartenparameter::cEckGkRechts3, &Kartenparameter::fEckGkRechts3, &Kartenparameter::cEckGkHoch3,
     &Kartenparameter::fEckGkHoch3, &Kartenparameter::cEckGeoLangGr3, &Kartenparameter::fEckGeoLangGr3,
     &Kartenparameter::cEckGeoBreitGr3, &Kartenparameter::fEckGeoBreitGr3, &Kartenparameter::cEckUtmOst3,
     &Kartenparameter::fEckUtmOst3, &Kartenparameter::cEckUtmNord3, &Kartenparameter::fEckUtmNord3},
    {&Kartenparameter::cBlattNummer4, &Kartenparameter::nBlattNummer4, &Kartenparameter::cBlattName4,
     &Kartenparameter::cEckGkRechts4, &Kartenparameter::fEckGkRechts4, &Kartenparameter::cEckGkHoch4,
     &Kartenparameter::fEckGkHoch4, &Kartenparameter::cEckGeoLangGr4, &Kartenparameter::fEckGeoLangGr4,
     &Kartenparameter::cEckGeoBreitGr4, &Kartenparameter::fEckGeoBreitGr4, &Kartenparameter::cEckUtmOst4,
     &Kartenparameter::fEckUtmOst4, &Kartenparameter::cEckUtmNord4, &Kartenparameter::fEckUtmNord4},
}};

namespace {

// Builds a block of references into k, so writing to a block of a non-const record changes the
// record itself, and the block must not outlive k. Record is deduced as const for a const record,
// which makes the references read-only.
template <class Record>
BasicSheetBlock<Record> block_of(Record& k, int n) {
  // The number is clamped before it becomes an index: 0 gives sheet 1 and 7 gives sheet 4.
  const SheetBlockMembers& m = kSheetBlocks[static_cast<std::size_t>(std::clamp(n, 1, kSheetBlockCount) - 1)];
  return {k.*m.cBlattNummer,    k.*m.nBlattNummer,  k.*m.cBlattName,   k.*m.cEckGkRechts, k.*m.fEckGkRechts,
          k.*m.cEckGkHoch,      k.*m.fEckGkHoch,    k.*m.cEckGeoLangGr, k.*m.fEckGeoLangGr, k.*m.cEckGeoBreitGr,
          k.*m.fEckGeoBreitGr,  k.*m.cEckUtmOst,    k.*m.fEckUtmOst,    k.*m.cEckUtmNord,  k.*m.fEckUtmNord};
}

}  // namespace

SheetBlock sheet_block(Kartenparameter& k, int n) { return block_of(k, n); }
ConstSheetBlock sheet_block(const Kartenparameter& k, int n) { return block_of(k, n); }

namespace {

// Name and member pointer come from the same token, so the text cannot differ from the field it
// stands for.
#define F(name) KartenparameterField{#name, &Kartenparameter::name}
// The position counts: row n of kSlotRows is index n - 1 here, for example row 5 is cGkRechts at
// index 4 and row 50 is cKreis at index 49.
constexpr std::array<KartenparameterField, 99> kFields = {
    F(cGkRechtsOrig),
    F(fGkRechtsOrig),
    F(cGkHochOrig),
    F(fGkHochOrig),
    F(cGkRechts),
    F(fGkRechts),
    F(cGkHoch),
    F(fGkHoch),
    F(fWestGkRechts),
    F(cWestGkRechts),
    F(fWestGkHoch),
    F(cWestGkHoch),
    F(cWestHinweis),
    F(fOstGkRechts),
    F(cOstGkRechts),
    F(fOstGkHoch),
    F(cOstGkHoch),
    F(cOstHinweis),
    F(cGeoLangGr),
    F(fGeoLangGr),
    F(cGeoBreitGr),
    F(fGeoBreitGr),
    F(cGeoLangDez),
    F(fGeoLangDez),
    F(cGeoBreitDez),
    F(fGeoBreitDez),
    F(cUtmOst),
    F(fUtmOst),
    F(cUtmNord),
    F(fUtmNord),
    F(cUtmRef),
    F(cBlattNummer1),
    F(nBlattNummer1),
    F(cBlattName1),
    F(cEckGkRechts1),
    F(fEckGkRechts1),
    F(cEckGkHoch1),
    F(fEckGkHoch1),
    F(cEckGeoLangGr1),
    F(fEckGeoLangGr1),
    F(cEckGeoBreitGr1),
    F(fEckGeoBreitGr1),
    F(cEckUtmOst1),
    F(fEckUtmOst1),
    F(cEckUtmNord1),
    F(fEckUtmNord1),
    F(cOrtsName),
    F(cOrtsId),
    F(cTkKlein),
    F(cKreis),
    F(cRegBez),
    F(cBundesland),
    F(cWeitereTk25),
    F(cBezugsquelle),
    F(cBlattNummer2),
    F(nBlattNummer2),
    F(cBlattName2),
    F(cEckGkRechts2),
    F(fEckGkRechts2),
    F(cEckGkHoch2),
    F(fEckGkHoch2),
    F(cEckGeoLangGr2),
    F(fEckGeoLangGr2),
    F(cEckGeoBreitGr2),
    F(fEckGeoBreitGr2),
    F(cEckUtmOst2),
    F(fEckUtmOst2),
    F(cEckUtmNord2),
    F(fEckUtmNord2),
    F(cBlattNummer3),
    F(nBlattNummer3),
    F(cBlattName3),
    F(cEckGkRechts3),
    F(fEckGkRechts3),
    F(cEckGkHoch3),
    F(fEckGkHoch3),
    F(cEckGeoLangGr3),
    F(fEckGeoLangGr3),
    F(cEckGeoBreitGr3),
    F(fEckGeoBreitGr3),
    F(cEckUtmOst3),
    F(fEckUtmOst3),
    F(cEckUtmNord3),
    F(fEckUtmNord3),
    F(cBlattNummer4),
    F(nBlattNummer4),
    F(cBlattName4),
    F(cEckGkRechts4),
    F(fEckGkRechts4),
    F(cEckGkHoch4),
    F(fEckGkHoch4),
    F(cEckGeoLangGr4),
    F(fEckGeoLangGr4),
    F(cEckGeoBreitGr4),
    F(fEckGeoBreitGr4),
    F(cEckUtmOst4),
    F(fEckUtmOst4),
    F(cEckUtmNord4),
    F(fEckUtmNord4),
};
#undef F

// The members of one type, in the order of the fields.
template <class T>
constexpr auto members_of_type() {
  // The count is taken in a first pass because the array's size must be a compile-time constant;
  // the second pass then fills exactly that many entries.
  constexpr auto count = static_cast<std::size_t>(std::ranges::count_if(
      kFields, [](const KartenparameterField& f) { return std::holds_alternative<T Kartenparameter::*>(f.member); }));
  std::array<T Kartenparameter::*, count> members{};
  std::size_t n = 0;
  for (const KartenparameterField& f : kFields)
    if (const auto* m = std::get_if<T Kartenparameter::*>(&f.member)) members[n++] = *m;
  return members;
}

// The three lists hold 57 texts, 38 doubles and 4 integers, together the 99 fields.
constexpr auto kTexts = members_of_type<std::string>();
constexpr auto kDoubles = members_of_type<double>();
constexpr auto kIntegers = members_of_type<std::int32_t>();
// If the variant gained a fourth type that fields used, those fields would be in none of the lists
// and LOESCHEN would pass over them; this check stops the build instead.
static_assert(kTexts.size() + kDoubles.size() + kIntegers.size() == kFields.size());

}  // namespace

const std::array<KartenparameterField, 99>& kartenparameter_fields() { return kFields; }

namespace {

// The overloads let one fold expression clear a list of whichever field type it is given.
void clear_value(std::string& text) { text.clear(); }
void clear_value(double& value) { value = 0.0; }
void clear_value(std::int32_t& value) { value = 0; }

// Empties the members of one list, written out member by member.
template <const auto& kMembers, std::size_t... I>
void clear_members(Kartenparameter& k, std::index_sequence<I...>) {
  (clear_value(k.*kMembers[I]), ...);
}

}  // namespace

// Only the record is emptied: the save array, lPositionUngueltig and cFokusFeld keep their values,
// so VARZURUECK can still bring back a saved position afterwards.
void LOESCHEN() { LOESCHEN(KARTENPARAMETER); }

void LOESCHEN(Kartenparameter& k) {
  // Member by member, so that the texts keep their memory for the next computation.
  clear_members<kTexts>(k, std::make_index_sequence<kTexts.size()>{});
  // The fields are cleared by type, texts first, then doubles, then integers, not in the row order
  // of kFields.
  clear_members<kDoubles>(k, std::make_index_sequence<kDoubles.size()>{});
  clear_members<kIntegers>(k, std::make_index_sequence<kIntegers.size()>{});
}

// Copies the values, so later changes to the record do not reach the save array. A given slot is
// always filled from the same field and therefore keeps one type from the first save on.
void VARSICHERN() {
  const auto& fields = kartenparameter_fields();
  // Row numbers start at 1, hence the - 1: slot index 45 holds row 52 and so reads fields[51],
  // cBundesland.
  for (std::size_t slot = 0; slot < kSlotRows.size(); ++slot)
    std::visit([&](auto member) { aKartenparameterSicherung[slot] = KARTENPARAMETER.*member; },
               fields[kSlotRows[slot] - 1].member);
}

// Walks the same slot table as VARSICHERN, so each value returns to the field it came from; both
// must keep using kSlotRows.
void VARZURUECK() {
  const auto& fields = kartenparameter_fields();
  for (std::size_t slot = 0; slot < kSlotRows.size(); ++slot) {
    // The visit supplies the member pointer with its real type, from which T follows. The
    // reference has to be stripped because the member expression is an lvalue and get_if needs the
    // plain type.
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(KARTENPARAMETER.*member)>;
          // get_if gives null while the slot still holds monostate, so a restore before the first
          // save changes nothing.
          if (const T* saved = std::get_if<T>(&aKartenparameterSicherung[slot]))
            KARTENPARAMETER.*member = *saved;
        },
        fields[kSlotRows[slot] - 1].member);
  }
}

}  // namespace bx::core
