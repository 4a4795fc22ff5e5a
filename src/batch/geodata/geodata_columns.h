#pragma once
// The value groups of the geodata output: their order, titles, widths and row labels, and the
// texts each group takes from the current position for a computed line.

#include <string_view>
#include <vector>

#include "batch/geodata/geodata_options.h"
#include "batch/output/layout.h"
#include "core/current_position/kartenparameter.h"

namespace bx::batch {

// The chosen groups in output order: line number and description first when chosen.
std::vector<const Column*> geodata_columns(const GeoOptions& options);

// What a record shows besides the position.
struct RecordLine {
  int number = 0;                // the control-file line number
  // The texts are string literals: the table is static.
  std::string_view description;  // the object description, may be empty
  bool gauss_krueger = false;    // the object was a Gauß-Krüger pair (the pair as read is shown)
};

// The record of the chosen groups for one computed line, written straight into the output file
// in the options' format.
void write_geodata_record(OutputFile& out, const GeoOptions& options, const core::Kartenparameter& k,
                          const RecordLine& line);

}  // namespace bx::batch
