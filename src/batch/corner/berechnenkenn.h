#pragma once
// The computation of one control-file object for the corner output: the one map sheet that the
// object stands for (the TK25 sheet a point lies on, or the TK25, TK50, TK100 or TKÜ200 sheet a
// number or name names), with its series, number and name, and its four corners in every
// notation the options ask for. A refused object leaves its message in the output file when
// WEIT4 is ticked and nothing on the screen.

#include <array>
#include <string>
#include <string_view>

#include "batch/control_file/line_classifier.h"
#include "batch/corner/corner_options.h"
#include "batch/output/output_file.h"
#include "core/position/position_computation.h"

namespace bx::batch {

// The value table of one object: row k belongs to WERTk; rows 1 to 3 hold one text, rows 4 to 12
// eight (south-west, south-east, north-east, north-west corner, each easting then northing),
// row 13 four (the corners in the same order).
class CornerValues {
 public:
  static constexpr std::size_t kRows = 13;
  // The number of texts of row k (1-based).
  static std::size_t cells(std::size_t row) { return row <= 3 ? 1 : row <= 12 ? 8 : 4; }

  std::string& at(std::size_t row, std::size_t cell = 1) { return rows_.at(row - 1).at(cell - 1); }
  const std::string& at(std::size_t row, std::size_t cell = 1) const { return rows_.at(row - 1).at(cell - 1); }
  // The row's texts joined by single blanks.
  std::string joined(std::size_t row) const;

 private:
  std::array<std::array<std::string, 8>, kRows> rows_{};
};

class CornerComputation {
 public:
  CornerComputation(const CornerOptions& options, OutputFile& out, CornerValues& values)
      : options_(options), out_(out), _AWERTE(values) {}
  CornerComputation(const CornerOptions&& options, OutputFile& out, CornerValues& values) = delete;

  // cTyp an input name of the line classification, cWert1 and cWert2 its values. True when the
  // value table holds the object's sheet in rows 1 to 3 and in the rows of the ticked boxes among
  // WERT4 to WERT13.
  bool BERECHNENKENN(std::string_view cTyp, std::string_view cWert1, std::string_view cWert2);
  // The same for an object type of the line classification.
  bool BERECHNENKENN(ObjectType type, std::string_view cWert1, std::string_view cWert2);
  // Fills rows 4 to 13 (those ticked) from the south-west corner of sheet 1 in the current
  // position and the sheet's size (packed degree differences).
  void BERECHNENECK(double nBreite, double nHoehe);

 private:
  bool compute(const core::PositionInput& input);
  // Rows 1 to 3 and the corners of sheet 1 in the series of the input; false when refused.
  bool sheet(core::Series series);
  void refuse(std::string_view message);

  // Not owned: the run's options, output file and value table, which outlive the computation of
  // one line; no temporary binds to them.
  const CornerOptions& options_;
  OutputFile& out_;
  CornerValues& _AWERTE;
};

}  // namespace bx::batch
