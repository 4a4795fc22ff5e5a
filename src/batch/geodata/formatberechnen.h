#pragma once
// The computation of one control-file object for the geodata output: checks the values, converts
// and looks up only what the chosen options need, and leaves the position in KARTENPARAMETER.
// A refused object leaves its message in the output file when WEIT4 is ticked and nothing on the
// screen. It never runs the interactive position computation.

#include <string_view>

#include "batch/control_file/line_classifier.h"
#include "batch/geodata/geodata_options.h"
#include "batch/output/output_file.h"
#include "core/position/position_computation.h"

namespace bx::batch {

// The options of the position computation for the values chosen in `options`; ohne_suche: no
// sheet or place value is chosen, so a point's sheets are not looked up.
core::PositionOptions geodata_position_options(const GeoOptions& options, bool ohne_suche);

class GeoComputation {
 public:
  // options are read on every call; errors go to out.
  GeoComputation(const GeoOptions& options, OutputFile& out) : options_(options), out_(out) {}
  GeoComputation(const GeoOptions&& options, OutputFile& out) = delete;

  // Set once by the run before its first line: no sheet or place value is chosen, so point
  // inputs skip the register look-ups.
  bool _LOHNESUCHE = false;

  // cTyp is an input name of the line classification ("GKRECHTS", "BLATTNAME_TK50", ...; the
  // second name of a pair, "GKHOCH", is accepted alike), cWert1 and cWert2 its values. True when
  // KARTENPARAMETER holds the object's position; false when it was refused or the type is unknown.
  bool FORMATBERECHNEN(std::string_view cTyp, std::string_view cWert1, std::string_view cWert2);
  // The same for an object type of the line classification.
  bool FORMATBERECHNEN(ObjectType type, std::string_view cWert1, std::string_view cWert2);

  // Writes the message of an input that the position computation refused.
  void refuse(const core::PositionInput& input, core::Refusal why);

 private:
  bool compute(const core::PositionInput& input);

  // Not owned: the run's options and output file, which outlive the computation; no temporary
  // binds to them.
  const GeoOptions& options_;
  OutputFile& out_;
};

}  // namespace bx::batch
