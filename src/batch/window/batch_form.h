#pragma once
// The forms of the two batch windows, DTADATEIPARAGEO_UI and DTADATEIPARAECK_UI: 392 x 213
// dialog units with the value check boxes, the further outputs, the format choice, the two file
// fields, the status text and five push buttons. Both forms are tables of controls built by one
// form class; the form sets no control's state.

#include <QRect>
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "library/windows/form_builder.h"
#include "library/windows/form_windows.h"

namespace bx::batch {

// The fonts of the batch forms: F1 "MS Sans Serif" 8 bold (check boxes, radio buttons, push
// buttons, group boxes), F2 "MS Sans Serif" 10 bold (the file labels), F3 "Arial Black" 10 italic
// (the status text); the file fields and the icon keep the dialog font.
enum class BatchFont { F1, F2, F3, Dialog };

struct BatchControl {
  int id;
  // The texts are string literals: the table is static.
  std::string_view name;
  library::ControlKind kind;
  std::string_view caption;      // UTF-8 here, CP1252 on the form
  QRect dlu;
  std::string_view description;  // status-bar text and tool tip, UTF-8 here
  BatchFont font;
  Qt::Alignment align = Qt::AlignLeft;
};

// The controls of the geodata form and of the corner form, in id order.
const std::vector<BatchControl>& dtadateiparageo_controls();
const std::vector<BatchControl>& dtadateiparaeck_controls();

// A batch form: its name (of its dialog template and of its window's hyperlabel) and its controls.
struct BatchFormDef {
  // The texts are string literals: the table is static.
  std::string_view name;
  const std::vector<BatchControl>& (*controls)();
};
const BatchFormDef& DTADATEIPARAGEO_UI();
const BatchFormDef& DTADATEIPARAECK_UI();

class BatchFormUI : public library::GDATAWINDOW {
 public:
  // Owner, control identifier, data server and extra value of a form window (library::FormArgs);
  // the batch windows pass only their owner.
  explicit BatchFormUI(const BatchFormDef& form, QWidget* owner = nullptr, int nControlId = 0,
                       platform::Table* oServer = nullptr, std::any xExtra = {});
  BatchFormUI(const BatchFormDef& form, const library::FormArgs& args);

  QWidget* control(std::string_view name) const { return controls_.by_name(name); }
  template <class T>
  T* get(std::string_view name) const {
    return controls_.get<T>(name);
  }
  const library::FormControls& controls() const { return controls_; }

 private:
  library::FormControls controls_;
};

}  // namespace bx::batch
