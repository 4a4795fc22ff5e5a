#pragma once
// The one position computation: an input (its kind and values) turned into a position record,
// with only the values and look-ups that the options ask for. It writes nothing but the record
// it is given and tells nobody: it answers why it refused an input, and the callers (BERECHNEN
// of the coordinate mask, the computations of the two batch windows) word that in their own
// messages and put the record where they keep it.

#include <cstdint>
#include <string_view>

#include "core/current_position/kartenparameter.h"

namespace bx::core {

enum class InputKind : std::uint8_t {
  gauss_krueger,  // easting and northing (Bessel), any strip
  packed,         // longitude and latitude ggmmss.z (Bessel)
  decimal,        // longitude and latitude in decimal degrees (Bessel)
  utm,            // easting with the zone in front and northing (ETRS89)
  sheet_number,   // a sheet number of the input's series
  sheet_name,     // a sheet name; for the smaller series with its prefix ("L_Gotha")
  place_name,
  place_id,       // municipality id
};

enum class Series : std::uint8_t { tk25, tk50, tk100, tk200 };

struct PositionInput {
  InputKind kind = InputKind::gauss_krueger;
  Series series = Series::tk25;  // of a sheet number or name
  std::string_view first;
  std::string_view second;  // the second value of a coordinate pair
};

// Which checks an input passes and which values and look-ups are wanted.
struct PositionOptions {
  // The input rules of the coordinate mask rather than those of a control file: a Gauß-Krüger
  // position must lie strictly east of Greenwich and north of the equator; a TK25 number is any
  // beginning of a number and becomes the register's; a municipality id of the register that
  // is empty is still looked up; the final check covers coordinate inputs only.
  bool interactive = true;
  // Gauß-Krüger, decimal degrees and UTM for every input kind, and the corners of sheet 1 in
  // every system for sheet inputs; without it a control-file corner computation gets the
  // geographic position and its sheet only.
  bool full_position = true;
  bool strip_pair = true;
  bool strip_labels = true;  // "Koordinaten passend" / "Koord. umgerechnet"
  bool entered_pair = false;  // cGkRechtsOrig and cGkHochOrig
  bool utmref = true;
  // The sheets of a point (coordinate and place inputs).
  bool point_sheets = true;
  // All sheets of a point (up to four) and, for sheet inputs, the three that share the corner;
  // else sheet 1 only.
  bool all_sheets = true;
  // Place and administration of sheet 1 (sheet and coordinate inputs) or of the place found.
  bool place = true;
  // The supply source of sheet 1.
  bool supply_source = true;
  // A smaller-scale sheet: sheet 1 is the TK25 sheet in its south-west corner with its name and
  // place, when the register has it; else sheet 1 is the four digits of the number as written,
  // without a look-up.
  bool corner_sheet = true;
  // Which texts the final check reads: the eight coordinate texts, or the point's two only.
  bool final_check_point_only = false;
};

// Why an input was refused.
enum class Refusal : std::uint8_t {
  none,
  gk_easting,              // empty or outside 50000 to 9500000
  gk_northing,             // empty or outside 0 to 9800000
  gk_invalid,              // no position in the natural strip, or not east and north
  longitude_packed,        // empty or outside 0 to 280000
  longitude_sixty,         // minutes or seconds above 59 after rounding
  latitude_packed,         // empty or outside 0 to 890000
  latitude_sixty,
  longitude_decimal,       // empty or outside 0 to 28
  latitude_decimal,        // empty or outside 0 to 89
  utm_easting,             // empty or outside 31200000 to 35500000
  utm_northing,            // empty or outside 600 to 9800000
  utm_invalid,             // no geographic position
  sheet_number_short,      // control files: a number of fewer than 4 characters
  sheet_number_unknown,
  sheet_name_unknown,
  place_name_unknown,
  place_id_unknown,
  coordinates,             // a coordinate text shows a negative value or one too wide for it
};

struct PositionOutcome {
  Refusal refusal = Refusal::none;
  // A Gauß-Krüger pair was moved into its natural strip.
  bool moved_into_strip = false;

  bool ok() const { return refusal == Refusal::none; }
};

// Clears `record` and fills it from `input`. On a refusal the record keeps what was computed
// before it. Reads the register through its table servers.
PositionOutcome compute_position(const PositionInput& input, const PositionOptions& options, Kartenparameter& record);

}  // namespace bx::core
