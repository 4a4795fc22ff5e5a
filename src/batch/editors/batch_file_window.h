#pragma once
// What the file editors use of a batch window: the names of its control file and of its output
// file, and the hand-over of a control file the user opened or saved in the control-file editor.
// The two batch windows implement it.

#include <string>

namespace bx::batch {

class BatchFileWindow {
 public:
  virtual ~BatchFileWindow() = default;
  // The current control file and its output file (CP1252 paths; empty when none).
  virtual const std::string& _CSTEUERDATEI() const = 0;
  virtual const std::string& _CAUSGABEDATEI() const = 0;
  // Takes cDatei as the window's control file and derives its output file from it.
  virtual void UPDATESTEUER(const std::string& cDatei) = 0;

 protected:
  BatchFileWindow() = default;
  BatchFileWindow(const BatchFileWindow&) = default;
  BatchFileWindow& operator=(const BatchFileWindow&) = default;
};

// The kind names of the two batch windows, in the order the editors ask them.
inline constexpr const char* kGeodataBatchKind = "DATEIPARAGEO";
inline constexpr const char* kCornerBatchKind = "DATEIPARAECK";

}  // namespace bx::batch
