#pragma once
// DTADATEISTEUER: the control-file editor. Besides what every file editor does it fills its text
// with the sheet numbers of one federal state in one map series ("Gruppe wählen") and hands the
// name of a control file opened or saved to the batch windows.

#include "batch/editors/dtadateieditor.h"

namespace bx::batch {

class DTADATEISTEUER : public DTADATEIEDITOR {
 public:
  explicit DTADATEISTEUER(EditorHost& host);

  // Asks for a state and a series and replaces the text with their sheet numbers (unsaved).
  void SCHALTGRUPPE();
};

}  // namespace bx::batch
