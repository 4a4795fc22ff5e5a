#pragma once
// The one position computation: an input (its kind and values) turned into a position record,
// with only the values and look-ups that the options ask for. It writes nothing but the record
// it is given and tells nobody: it answers why it refused an input, and the callers (BERECHNEN
// of the coordinate mask, the computations of the two batch windows) word that in their own
// messages and put the record where they keep it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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
  // The input's own copies of the texts: an input may be kept past the texts it was made from.
  std::string first;
  std::string second;  // the second value of a coordinate pair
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

  bool operator==(const PositionOptions&) const = default;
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

// Whether an input is looked up in the register before its point is known: sheet numbers and
// names, places and municipalities. The coordinate inputs are not.
bool reads_register(InputKind kind);

// compute_position in two steps, for a coordinate input: compute_point() gives the point in every
// system without reading the register, so it may run on a worker thread that has its own
// conversion library (platform::ThreadTrafo); add_point_sheets() then adds the sheets of the
// point with their place, administration and supply source, on the program's thread. The two
// fill the record as compute_position does when the point was not refused. For an input that
// reads the register compute_point() is the whole computation.
PositionOutcome compute_point(const PositionInput& input, const PositionOptions& options, Kartenparameter& record);
void add_point_sheets(const PositionOptions& options, Kartenparameter& record);

// The fields of a record that compute_point fills for a coordinate input (the point in every
// system, the strip pair, UTMref), packed into one block of plain bytes: handed from one thread
// to another it moves a few cache lines, where the record itself would move a hundred texts.
class PackedPoint {
 public:
  // False when a text is longer than the block holds (no text of a point is).
  bool pack(const Kartenparameter& record);
  // Writes the fields into `record`; the others stay as they are.
  void unpack(Kartenparameter& record) const;

 private:
  static constexpr std::size_t kTexts = 17, kNumbers = 14, kBytes = 320;
  std::array<double, kNumbers> numbers_{};
  std::array<std::uint16_t, kTexts + 1> ends_{};  // where each text ends in bytes_
  std::array<char, kBytes> bytes_{};
};

}  // namespace bx::core
