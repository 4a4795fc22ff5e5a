#pragma once
// The geodata variant of the batch run: the value check over WERT1 to WERT18, the head of the
// geodata output, FORMATBERECHNEN for each object and its record, and the line-length error. The
// points of coordinate objects are computed ahead of their turn by a PointWorker.

#include <memory>

#include "batch/geodata/formatberechnen.h"
#include "batch/geodata/geodata_columns.h"
#include "batch/geodata/geodata_options.h"
#include "batch/geodata/point_worker.h"
#include "batch/run/batch_run.h"

namespace bx::batch {

class GeoRun final : public RunVariant {
 public:
  // options stays the window's: the run reads it line by line.
  explicit GeoRun(const GeoOptions& options) : options_(options) {}
  explicit GeoRun(const GeoOptions&& options) = delete;

  const RunOptions& options() const override { return options_; }
  bool any_value() const override { return options_.any_value(); }
  void begin(OutputFile& out) override;
  void look_ahead(const ClassifiedLine& line, int number) override;
  void looked_ahead() override;
  void object(const ClassifiedLine& line, int number, OutputFile& out) override;
  void line_too_long(RunHost& host) override;

 private:
  const GeoOptions& options_;  // the window's, which outlives its run; no temporary binds here
  bool ohne_suche_ = false;  // fixed when the run begins
  std::unique_ptr<PointWorker> worker_;  // made at the first coordinate object
};

}  // namespace bx::batch
