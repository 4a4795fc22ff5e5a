#pragma once
// The corner variant of the batch run: the value check over WERT1 to WERT13, the head of the
// corner output (two fixed lines, then the titles), BERECHNENKENN for each object and its record
// of the fifteen items, and the line-length hint.

#include <vector>

#include "batch/corner/berechnenkenn.h"
#include "batch/corner/corner_options.h"
#include "batch/output/layout.h"
#include "batch/run/batch_run.h"

namespace bx::batch {

// The chosen items of the corner output in their order.
std::vector<const Column*> corner_columns(const CornerOptions& options);

class CornerRun final : public RunVariant {
 public:
  // options stays the window's: the run reads it line by line.
  explicit CornerRun(const CornerOptions& options) : options_(options) {}
  explicit CornerRun(const CornerOptions&& options) = delete;

  const RunOptions& options() const override { return options_; }
  bool any_value() const override { return options_.any_value(); }
  void begin(OutputFile& out) override;
  void object(const ClassifiedLine& line, int number, OutputFile& out) override;
  void line_too_long(RunHost& host) override;

  const CornerValues& _AWERTE() const { return values_; }

 private:
  const CornerOptions& options_;  // the window's, which outlives its run; no temporary binds here
  CornerValues values_;
  std::vector<Cell> cells_;
};

}  // namespace bx::batch
