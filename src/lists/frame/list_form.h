#pragma once
// The form of a list window: a GDATAWINDOW whose controls come from a control table (id, name,
// kind, caption, place in dialog units, description). Labels, edits, the unit list and the check
// box get "MS Sans Serif" 8 points bold, the two push buttons 10 points bold; each control's
// description is its status-bar text and tool tip; the form's caption is the window title.

#include <QPoint>
#include <QSize>
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/windows/form_builder.h"
#include "library/windows/form_windows.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bx::lists {

struct ListControl {
  library::ControlSpec spec;
  std::string description;  // CP1252; empty for labels
  bool upper_case = false;  // the edit turns typed letters into capitals
  bool input_method = true;  // false: the input-method editor is switched off
};

struct ListFormSpec {
  std::string name;     // of the form's dialog template and its window's hyperlabel
  std::string caption;  // CP1252; also the window hyperlabel's caption and description
  QSize size_dlu;
  std::string dialog_font;  // the font of the dialog units ("MS Shell Dlg" or "MS Sans Serif", 8 points)
  std::vector<ListControl> controls;
  // Where the form puts its window (dialog units from the upper-left corner of the screen); none:
  // the window system places it.
  std::optional<QPoint> origin_dlu{};
};

class LISTFORM : public library::GDATAWINDOW {
 public:
  // Owner, control identifier, data server and extra value of a form window (library::FormArgs);
  // the list windows pass none of them.
  explicit LISTFORM(const ListFormSpec& spec, QWidget* owner = nullptr, int nControlId = 0,
                    platform::Table* oServer = nullptr, std::any xExtra = {});
  LISTFORM(const ListFormSpec& spec, const library::FormArgs& args);
  // The spec is kept by reference: only the static specs of list_forms.h, never a temporary.
  explicit LISTFORM(const ListFormSpec&& spec, QWidget* owner = nullptr, int nControlId = 0,
                    platform::Table* oServer = nullptr, std::any xExtra = {}) = delete;
  LISTFORM(const ListFormSpec&& spec, const library::FormArgs& args) = delete;

  const ListFormSpec& spec() const { return spec_; }
  QWidget* control(std::string_view name) const { return controls_.by_name(name); }
  QLineEdit* edit(std::string_view name) const;
  QListWidget* list(std::string_view name) const;
  QPushButton* button(std::string_view name) const;
  QCheckBox* check(std::string_view name) const;
  // The control's name (its hyperlabel), empty for a widget that is none of the form's controls.
  std::string name_of(const QWidget* control) const;

 private:
  const ListFormSpec& spec_;  // one of the static specs (list_forms.h); no temporary binds here
  library::FormControls controls_;
};

}  // namespace bx::lists
