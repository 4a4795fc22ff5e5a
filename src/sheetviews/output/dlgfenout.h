#pragma once
// The modal dialog that prints chosen windows, or saves them as pictures, in one go. It lists
// one check box per entry (see output_entries.h), in save mode below them the choice between
// GIF and BMP, and grows to fit the list. "Ausgeben" prints each ticked entry through the
// printout that suits it, or saves a picture of each ticked window into a folder the user
// chooses; "Abbrechen" ends it without output. The output lets events through after each entry
// (shell/print/output_run.h): a window closed meanwhile is left out.

#include <QCheckBox>
#include <QRadioButton>
#include <any>
#include <string>
#include <vector>

#include "library/windows/form_windows.h"
#include "sheetviews/output/output_entries.h"

class QPushButton;

namespace bx::library {
struct FormSpec;
}

namespace bx::sheetviews {

// The form: caption and the three push buttons.
class DLGSELECT_UI : public library::GDIALOGWINDOW {
 public:
  // The owner and the extra value of a dialog form (library::FormArgs); DLGFENOUT passes none.
  explicit DLGSELECT_UI(QWidget* owner, std::any xExtra = {});
  explicit DLGSELECT_UI(const library::FormArgs& args);
  static const library::FormSpec& form_spec();

  // The controls: Qt children of the form, made with it and destroyed with it.
  QPushButton* HILFE;
  QPushButton* ABBRECHEN;
  QPushButton* AUSGEBEN;
};

class DLGFENOUT : public DLGSELECT_UI {
 public:
  // Layout of the run-time rows, pixels of the client area.
  static constexpr int kMargin = 5;
  static constexpr int kRowHeight = 18;
  static constexpr int kRowPitch = 19;
  static constexpr int kRadioGap = 5;
  // The wait after each entry of a printout, milliseconds.
  static constexpr int kPrintPauseMs = 250;

  DLGFENOUT(QWidget* owner, OutputMode nModus, const OutputSources& sources);

  // Runs the dialog modally.
  int SHOW();

  // "Ausgeben": outputs the ticked entries, then ends the dialog with 1.
  void SELECTWEITER();
  // "Abbrechen": ends the dialog with 0.
  void SELECTABBRECHEN();
  // "Hilfe": the help topic of the mode; the dialog stays open.
  void SELECTHILFE();
  // The target folder of a save, chosen by the user: its full path, case kept, ending in "/";
  // empty when the choice was cancelled. The folder becomes the default of the next choice.
  std::string GETFOLDER();
  // The close handler, whichever way the dialog ends: releases the run-time check boxes and radio
  // buttons (after the event being handled) and empties the lists.
  void CLOSE();
  void done(int nResult) override;

  const std::vector<OutputEntry>& entries() const { return _ALISTE; }
  const std::vector<QCheckBox*>& check_boxes() const { return _ACHECKBOXEN; }
  // Save mode: the GIF and the BMP button; empty in print mode.
  const std::vector<QRadioButton*>& radio_buttons() const { return _ARADIOBUTTONS; }

 private:
  void FORMATFENOUT();
  // The outputs. Each works on a copy of the list, taken as it begins, with the check boxes'
  // ticks.
  void drucken();
  void speichern();
  std::vector<bool> ticked() const;
  // Lets pending window events through (a window brought to the front activates and repaints).
  static void process_events();
  QWidget* add_row(QWidget* row, int top, int width);

  OutputMode _NMODUS;
  OutputSources sources_;
  std::vector<OutputEntry> _ALISTE;
  std::vector<QCheckBox*> _ACHECKBOXEN;
  std::vector<QRadioButton*> _ARADIOBUTTONS;
};

}  // namespace bx::sheetviews
