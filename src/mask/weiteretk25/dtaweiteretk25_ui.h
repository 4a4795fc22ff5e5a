#pragma once
// DTAWEITERETK25_UI: the form of the matching-sheets window, 85 controls in four sheet groups
// (criteria, geographic, Gauß-Krüger and UTM corner boxes with eight labelled read-only fields
// each) and the application icon. Every field carries its description (status-bar text and tool
// tip); the form sets no field value.

#include <any>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "library/windows/form_builder.h"
#include "library/windows/form_windows.h"
#include "mask/position/matching_sheet.h"

class QLineEdit;

namespace bx::mask {

// The field names of sheet 1 to 4 ("BLATTNUMMER", "BLATTNUMMER2", ...).
std::string weitere_feldname(EckFeld feld, int nBlatt);

struct WeitereControl {
  library::ControlSpec spec;
  std::string description;  // CP1252, empty for labels and boxes
  bool title_font = false;  // the four sheet-group titles: Arial 10 bold
};

// The controls in id order (100 to 184).
const std::vector<WeitereControl>& weiteretk25_controls();
// 486 x 238 dialog units, dialog font "MS Shell Dlg" 8 pt.
const library::FormSpec& weiteretk25_form();

class DTAWEITERETK25_UI : public library::GDATAWINDOW {
 public:
  // Owner, control identifier, data server and extra value of a form window (library::FormArgs);
  // the window passes only its owner.
  explicit DTAWEITERETK25_UI(QWidget* owner = nullptr, int nControlId = 0, platform::Table* oServer = nullptr,
                             std::any xExtra = {});
  explicit DTAWEITERETK25_UI(const library::FormArgs& args);

  QWidget* control(std::string_view name) const { return controls_.by_name(name); }
  const library::FormControls& controls() const { return controls_; }
  QLineEdit* feld(EckFeld feld, int nBlatt) const;
  // The description of a control (CP1252; empty when it has none).
  static std::string description_of(std::string_view name);

 private:
  library::FormControls controls_;
};

}  // namespace bx::mask
