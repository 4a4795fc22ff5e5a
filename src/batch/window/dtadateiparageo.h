#pragma once
// DTADATEIPARAGEO: the batch window that lists the geodata of every object of a control file.

#include "batch/geodata/geodata_options.h"
#include "batch/window/batch_window.h"

namespace bx::batch {

class DTADATEIPARAGEO final : public BatchWindow {
 public:
  explicit DTADATEIPARAGEO(BatchHost& host);

  // The options as the run reads them.
  const GeoOptions& options() const { return options_; }

 protected:
  std::unique_ptr<RunVariant> make_variant() override;
  void value_changed(int n, bool on) override;
  RunOptions& run_options() override { return options_; }

 private:
  GeoOptions options_;
};

}  // namespace bx::batch
