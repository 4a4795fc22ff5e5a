#pragma once
// DTAKOORDMASKE_UI: the form of the coordinate mask, 73 controls in dialog units: the twelve
// inputs, the eleven outputs, their labels and notation hints, the place-filter radio buttons and
// the buttons. Every control carries its description (status-bar text and tool tip); the form
// sets no field value. The logic class DTAKOORDMASKE derives from it.

#include <QFont>
#include <QImage>
#include <any>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "library/windows/form_builder.h"
#include "library/windows/form_windows.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bx::library {
class GFORMPUSHBUTTON;
}

namespace bx::mask {

// The six fonts of the form.
enum class MaskFont { Label, Hint, Compute, Button, Title, Info };

// One control of the form: the control table row, its description (CP1252, may be empty) and font.
struct MaskControl {
  library::ControlSpec spec;
  std::string description;
  MaskFont font = MaskFont::Label;
};

// The controls in id order (100 to 172).
const std::vector<MaskControl>& koordmaske_controls();
// The form: 485 x 222 dialog units, dialog font "MS Shell Dlg" 8 pt.
const library::FormSpec& koordmaske_form();
QFont koordmaske_font(MaskFont font);

// The input names of the twelve inputs and the eleven outputs, in the logic's order.
inline constexpr std::array<std::string_view, 12> kEingaben = {
    "GKRECHTS", "GKHOCH", "GEOLANGGR", "GEOBREITGR", "GEOLANGDEZ", "GEOBREITDEZ",
    "UTMOST",   "UTMNORD", "BLATTNUMMER", "BLATTNAME", "ORTSNAME",  "ORTSID"};
inline constexpr std::array<std::string_view, 11> kAusgaben = {
    "TKKLEIN", "TKPASSENDE", "BUNDESLAND", "BEZUGANSCHRIFT", "GKRECHTSWEST", "GKHOCHWEST",
    "GKRECHTSOST", "GKHOCHOST", "UTMMELDE", "KREIS", "REGBEZ"};

// The picture of the button BUTORVELIN, the bitmap resource "bmpOrvelin": 152 x 116 pixels,
// 24-bit colour (an empty image when the program has no such resource).
class BMPORVELIN {
 public:
  BMPORVELIN();
  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

class DTAKOORDMASKE_UI : public library::GDATAWINDOW {
 public:
  // Owner, control identifier, data server and extra value of a form window (library::FormArgs);
  // the mask passes only its owner.
  explicit DTAKOORDMASKE_UI(QWidget* owner, int nControlId = 0, platform::Table* oServer = nullptr,
                            std::any xExtra = {});
  explicit DTAKOORDMASKE_UI(const library::FormArgs& args);

  // Any control by its name (nullptr when the form has none).
  QWidget* control(std::string_view name) const { return controls_.by_name(name); }
  template <class T>
  T* control_as(std::string_view name) const {
    return controls_.get<T>(name);
  }
  const library::FormControls& controls() const { return controls_; }
  // The description of a control's hyperlabel (CP1252; empty when it has none).
  static std::string description(std::string_view name);

  // The controls that the mask's logic uses: Qt children of the form, made with it and destroyed
  // with it. A button is held as <name>_BUTTON: the name itself belongs to its click handler in
  // the logic class.
  QLineEdit* edit(std::string_view name) const;
  QPlainTextEdit* BEZUGANSCHRIFT;
  QLabel* TEXTMERIWEST;
  QLabel* TEXTMERIOST;
  QRadioButton* FILTER1;
  QRadioButton* FILTER2;
  QPushButton* BUTWEITERETK25_BUTTON;
  library::GFORMPUSHBUTTON* BUTBERECHNEN_BUTTON;
  library::GFORMPUSHBUTTON* BUTMAPSERVICEINFO_BUTTON;
  QPushButton* BUTORVELIN_BUTTON;

 private:
  library::FormControls controls_;
  std::vector<QFont> fonts_;
};

}  // namespace bx::mask
