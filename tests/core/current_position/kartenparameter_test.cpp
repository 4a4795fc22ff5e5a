/*
 * Tests the global map parameter record, its backup and the fixed-width number text. The record
 * tests are driven by the field table of kartenparameter_fields(): a visitor applies each entry's
 * member pointer to a record, so one loop can fill, compare or locate fields of different types.
 * KARTENPARAMETER, its backup array and two further globals are shared by these tests, so the
 * fixture resets them before each one. The number text is checked first against hand-written cases
 * and then against a slower reference implementation over a large set of values, widths and
 * places.
 */
#include "core/current_position/kartenparameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/current_position/number_text.h"

namespace bx::core {
namespace {

// Gives field row r (1-based) a value of its type that no other row has.
void fill_distinct(Kartenparameter& k, int offset) {
  // The row number makes each value unique: with offset 0 the first field gets "row 1", 1 or
  // 1.123456789012 by its type. A second offset gives a set that shares no value with the first,
  // as long as it exceeds the number of fields.
  const auto& fields = kartenparameter_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int row = static_cast<int>(i) + 1 + offset;
    std::visit(
        [&](auto member) {
          auto& value = k.*member;
          using T = std::remove_reference_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) value = "row " + std::to_string(row);
          else if constexpr (std::is_same_v<T, double>) value = row + 0.123456789012;
          else value = row;
        },
        fields[i].member);
  }
}

// The saved row of each slot: rows 5 to 49, 52 to 99, then county (50) and district (51).
std::size_t row_of_slot(std::size_t slot) {
  // Slots and rows both count from 1, so callers subtract 1 to index either array. Slot 45 gives
  // row 49, slot 46 skips to row 52, slot 93 gives row 99, and slots 94 and 95 go back to rows 50
  // and 51.
  if (slot <= 45) return slot + 4;
  if (slot <= 93) return slot + 6;
  return slot - 44;
}

class KartenparameterRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // LOESCHEN empties only the record, so the backup, the flag and the focus field have to be
    // reset separately. Without the emptied backup, a save from an earlier test would reach the
    // test that restores before any save.
    LOESCHEN();
    aKartenparameterSicherung = {};
    lPositionUngueltig = false;
    cFokusFeld.clear();
  }
};

TEST_F(KartenparameterRecord, FieldsStandInTheirOrder) {
  const auto& f = kartenparameter_fields();
  // The indices here count from 0, one less than the row: cKreis at index 49 is row 50, the row
  // that slot 94 saves.
  EXPECT_EQ(f[0].name, "cGkRechtsOrig");
  EXPECT_EQ(f[30].name, "cUtmRef");
  EXPECT_EQ(f[31].name, "cBlattNummer1");
  EXPECT_EQ(f[45].name, "fEckUtmNord1");
  EXPECT_EQ(f[49].name, "cKreis");
  EXPECT_EQ(f[53].name, "cBezugsquelle");
  EXPECT_EQ(f[54].name, "cBlattNummer2");
  EXPECT_EQ(f[69].name, "cBlattNummer3");
  EXPECT_EQ(f[84].name, "cBlattNummer4");
  EXPECT_EQ(f[98].name, "fEckUtmNord4");
  // Every member appears exactly once.
  for (std::size_t i = 0; i < f.size(); ++i)
    for (std::size_t j = i + 1; j < f.size(); ++j) EXPECT_NE(f[i].member, f[j].member) << f[i].name;
}

TEST_F(KartenparameterRecord, LoeschenEmptiesEveryFieldAndNothingElse) {
  fill_distinct(KARTENPARAMETER, 0);
  lPositionUngueltig = true;
  cFokusFeld = "GKHOCH";
  VARSICHERN();
  LOESCHEN();
  for (const auto& field : kartenparameter_fields())
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(KARTENPARAMETER.*member)>;
          EXPECT_EQ(KARTENPARAMETER.*member, T{}) << field.name;
        },
        field.member);
  EXPECT_TRUE(lPositionUngueltig);
  EXPECT_EQ(cFokusFeld, "GKHOCH");
  // The first slot still holds a text, so emptying the record has not emptied the backup.
  EXPECT_TRUE(std::holds_alternative<std::string>(aKartenparameterSicherung[0]));
}

TEST_F(KartenparameterRecord, SlotsHoldTheirFieldsInSlotOrder) {
  fill_distinct(KARTENPARAMETER, 0);
  VARSICHERN();
  const auto& fields = kartenparameter_fields();
  for (std::size_t slot = 1; slot <= 95; ++slot) {
    const auto& field = fields[row_of_slot(slot) - 1];
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(KARTENPARAMETER.*member)>;
          // get_if gives null when the slot holds another type, so a field saved under the wrong
          // type is reported here. The assertion leaves only the lambda, and the loop goes on with
          // the next slot.
          const T* saved = std::get_if<T>(&aKartenparameterSicherung[slot - 1]);
          ASSERT_NE(saved, nullptr) << "slot " << slot;
          EXPECT_EQ(*saved, KARTENPARAMETER.*member) << "slot " << slot << " " << field.name;
        },
        field.member);
  }
  // Spot checks that do not depend on row_of_slot. Index 28, for example, is slot 29 and thus row
  // 33, the field right after cBlattNummer1.
  EXPECT_EQ(std::get<std::string>(aKartenparameterSicherung[93]), KARTENPARAMETER.cKreis);
  EXPECT_EQ(std::get<std::string>(aKartenparameterSicherung[94]), KARTENPARAMETER.cRegBez);
  EXPECT_EQ(std::get<std::int32_t>(aKartenparameterSicherung[28]), KARTENPARAMETER.nBlattNummer1);
}

TEST_F(KartenparameterRecord, VarzurueckRestoresTheSavedStateAgainAndAgain) {
  fill_distinct(KARTENPARAMETER, 0);
  const Kartenparameter saved = KARTENPARAMETER;
  VARSICHERN();
  // The second round shows that restoring does not use up the backup.
  for (int round = 0; round < 2; ++round) {
    // The offset of 1000 keeps old and new values apart: row 5 held 5 and now holds 1005, so a
    // field that was not restored cannot pass by chance.
    fill_distinct(KARTENPARAMETER, 1000);
    const Kartenparameter batch = KARTENPARAMETER;
    // Emptying between save and restore must leave the backup intact. The batch values are then
    // put back so that rows 1 to 4 have something recognisable to keep.
    LOESCHEN();
    KARTENPARAMETER = batch;
    VARZURUECK();
    const auto& fields = kartenparameter_fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
      std::visit(
          [&](auto member) {
            // Rows 1 to 4 are not saved: they keep what the batch run left.
            const auto& want = i < 4 ? batch.*member : saved.*member;
            EXPECT_EQ(KARTENPARAMETER.*member, want) << fields[i].name << " round " << round;
          },
          fields[i].member);
  }
}

TEST_F(KartenparameterRecord, VarzurueckBeforeAnySaveChangesNothing) {
  fill_distinct(KARTENPARAMETER, 0);
  const Kartenparameter before = KARTENPARAMETER;
  VARZURUECK();
  EXPECT_EQ(KARTENPARAMETER.cGkRechts, before.cGkRechts);
  EXPECT_EQ(KARTENPARAMETER.nBlattNummer1, before.nBlattNummer1);
  EXPECT_EQ(KARTENPARAMETER.fEckUtmNord4, before.fEckUtmNord4);
}

// The address of the record's field of this name; null when there is none.
const void* address_of(const Kartenparameter& k, std::string_view name) {
  // The untyped pointer lets fields of different types be compared by address alone.
  for (const KartenparameterField& f : kartenparameter_fields())
    if (f.name == name) return std::visit([&](auto member) -> const void* { return &(k.*member); }, f.member);
  return nullptr;
}

TEST_F(KartenparameterRecord, SheetBlocksViewTheFieldsOfTheirSheet) {
  const Kartenparameter& k = KARTENPARAMETER;
  for (int n = 1; n <= kSheetBlockCount; ++n) {
    const ConstSheetBlock b = sheet_block(k, n);
    // Addresses are compared, not values: after SetUp the fields are empty, so a block bound to
    // the wrong sheet would still show equal values.
    const std::pair<std::string, const void*> fields[] = {
        {"cBlattNummer", &b.cBlattNummer},     {"nBlattNummer", &b.nBlattNummer},
        {"cBlattName", &b.cBlattName},         {"cEckGkRechts", &b.cEckGkRechts},
        {"fEckGkRechts", &b.fEckGkRechts},     {"cEckGkHoch", &b.cEckGkHoch},
        {"fEckGkHoch", &b.fEckGkHoch},         {"cEckGeoLangGr", &b.cEckGeoLangGr},
        {"fEckGeoLangGr", &b.fEckGeoLangGr},   {"cEckGeoBreitGr", &b.cEckGeoBreitGr},
        {"fEckGeoBreitGr", &b.fEckGeoBreitGr}, {"cEckUtmOst", &b.cEckUtmOst},
        {"fEckUtmOst", &b.fEckUtmOst},         {"cEckUtmNord", &b.cEckUtmNord},
        {"fEckUtmNord", &b.fEckUtmNord}};
    for (const auto& [base, address] : fields) {
      const std::string name = base + std::to_string(n);
      // A name missing from the table yields null, which equals no field's address, so it fails
      // too.
      EXPECT_EQ(address, address_of(k, name)) << name;
    }
  }
  sheet_block(KARTENPARAMETER, 3).cBlattName = "Gotha";  // a block writes into the record
  EXPECT_EQ(KARTENPARAMETER.cBlattName3, "Gotha");
}

TEST(ZahlText, PadsRoundsSignsAndOverflows) {
  struct Case {
    double v;
    int w, d;
    const char* text;
  };
  // The width counts the sign and the decimal point, and the fit is judged after rounding:
  // 999999.96 to one place becomes 1000000.0, nine characters for a width of eight, hence the
  // stars.
  const Case cases[] = {
      {3558123.4, 7, 0, "3558123"},
      {3558123.5, 7, 0, "3558124"},      // half away from zero
      {558123.49, 7, 0, "0558123"},      // zero-padded
      {32558123.0, 8, 0, "32558123"},
      {54000.0, 8, 1, "054000.0"},
      {95959.964, 8, 1, "095960.0"},     // rounded, not carried
      {515430.55, 8, 1, "515430.6"},
      {9.833333333, 9, 6, "09.833333"},
      {0.5, 9, 6, "00.500000"},
      {-5.0, 7, 0, "-000005"},
      {-0.04, 8, 1, "000000.0"},         // rounds to zero: no sign
      {12345678.0, 7, 0, "*******"},
      {-1234567.0, 7, 0, "*******"},     // the minus sign and seven digits do not fit
      {999999.96, 8, 1, "********"},
  };
  for (const auto& c : cases) EXPECT_EQ(zahl_text(c.v, c.w, c.d), c.text) << c.v;
}

// The number text as first written, with the library's rounding and a digit buffer: the
// reference for the quicker writing. Written into `out` (any width up to its size), so that the
// millions of comparisons below allocate nothing on the reference's side.
std::string_view reference_zahl_text(double v, int w, int d, std::array<char, 64>& out) {
  // A negative width would turn into a huge unsigned number, so it counts as 0 and gives an empty
  // text.
  const std::size_t width = static_cast<std::size_t>(std::max(w, 0));
  const auto stars = [&] {
    std::fill_n(out.begin(), width, '*');
    return std::string_view(out.data(), width);
  };
  if (w <= 0 || d < 0 || d > 9) return stars();
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double rounded = std::round(std::fabs(v) * kPowers[d]);
  // Written as a negation so that NaN, which fails every comparison, also ends in stars. The limit
  // also keeps the conversion to an integer below in range.
  if (!(rounded < 1e18)) return stars();
  const bool negative = v < 0 && rounded > 0;
  char buffer[32];
  std::size_t pos = sizeof buffer;
  auto n = static_cast<unsigned long long>(rounded);
  // Digits are written from the back. For 0.5 with six places n is 500000: the loop writes
  // "500000", then comes the point, and the do loop still writes one "0" although n is now 0.
  for (int i = 0; i < d; ++i, n /= 10) buffer[--pos] = static_cast<char>('0' + n % 10);
  if (d > 0) buffer[--pos] = '.';
  do {
    buffer[--pos] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  const std::size_t digits = sizeof buffer - pos;
  if (digits + (negative ? 1 : 0) > width) return stars();
  // Zeros first, then the sign at the very front, then the digits at the right end: -5 in width 7
  // becomes "-000005".
  std::fill_n(out.begin(), width, '0');
  if (negative) out[0] = '-';
  std::copy(buffer + pos, buffer + sizeof buffer, out.begin() + static_cast<std::ptrdiff_t>(width - digits));
  // The view points into out, so it holds only until the next call with the same buffer.
  return {out.data(), width};
}

TEST(ZahlText, WritesWhatTheFirstWritingWroteForEveryWidthAndPlaces) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.05, 0.15, 4294967295.0, 4294967296.0,
                                4294967295.5, 999999999999999999.0, 1e17, 1e18, -1e18, 1e300,
                                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(5);
  for (int i = 0; i < 20'000; ++i) {
    // Drawing the exponent evenly gives small and large magnitudes equal weight, up to values
    // beyond the 1e18 limit.
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-7, 19)(random));
    double v = std::uniform_real_distribution<double>(-magnitude, magnitude)(random);
    if (i % 3 == 0) v = std::round(v * 1000) / 1000 + 0.0005;  // on halves of the last place
    values.push_back(v);
  }
  std::array<char, 64> reference;
  // The form that writes into a text is given the text of the case before, as the record's texts
  // are: nothing of it may remain.
  std::string into = "previous text, longer than any number text here";
  // Widths -1 and 0 and places -1 and 10 lie outside the accepted range and must give stars or an
  // empty text. That makes 432 combinations for each value, over eight million in all, so the
  // first mismatch ends the test.
  for (const double v : values)
    for (int w = -1; w <= 34; ++w)
      for (int d = -1; d <= 10; ++d) {
        const std::string_view expected = reference_zahl_text(v, w, d, reference);
        ASSERT_EQ(zahl_text(v, w, d), expected) << v << ' ' << w << ' ' << d;
        zahl_text(v, w, d, into);
        ASSERT_EQ(into, expected) << v << ' ' << w << ' ' << d;
      }
}

}  // namespace
}  // namespace bx::core
