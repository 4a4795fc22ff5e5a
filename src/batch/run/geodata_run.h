#pragma once
// The geodata variant of the batch run: the value check over WERT1 to WERT18, the head of the
// geodata output, FORMATBERECHNEN for each object and its record, and the line-length error.


#include "batch/geodata/formatberechnen.h"
#include "batch/geodata/geodata_columns.h"
#include "batch/geodata/geodata_options.h"
#include "batch/run/batch_run.h"

namespace bx::batch {

class GeoRun final : public RunVariant {
 public:
  // options stays the window's: the run reads it line by line.
  explicit GeoRun(const GeoOptions& options) : options_(options) {}

  const RunOptions& options() const override { return options_; }
  bool any_value() const override { return options_.any_value(); }
  void begin(OutputFile& out) override;
  void object(const ClassifiedLine& line, int number, OutputFile& out) override;
  void line_too_long(RunHost& host) override;

 private:
  const GeoOptions& options_;
  bool ohne_suche_ = false;  // fixed when the run begins
};

}  // namespace bx::batch
