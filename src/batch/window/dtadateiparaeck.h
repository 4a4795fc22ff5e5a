#pragma once
// DTADATEIPARAECK: the batch window that lists the sheet and its corner coordinates for every
// object of a control file.

#include "batch/corner/corner_options.h"
#include "batch/window/batch_window.h"

namespace bx::batch {

class DTADATEIPARAECK final : public BatchWindow {
 public:
  explicit DTADATEIPARAECK(BatchHost& host);

  const CornerOptions& options() const { return options_; }

 protected:
  std::unique_ptr<RunVariant> make_variant() override;
  void value_changed(int n, bool on) override;
  RunOptions& run_options() override { return options_; }

 private:
  CornerOptions options_;
};

}  // namespace bx::batch
