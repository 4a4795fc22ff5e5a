#pragma once
// Forms built from control tables: every control of a form is a row with its id, name, kind,
// caption and place in dialog units (x, y from the form's upper-left corner, y downward). The
// builder converts the places with the form font's dialog units, creates the controls on the
// form surface, groups radio buttons (each group box starts a new group) and sets the tab order.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace bx::library {

enum class ControlKind {
  Text,           // fixed text
  GroupBox,       // transparent group box
  Icon,           // transparent icon
  Image,          // fixed image
  Edit,           // single-line edit
  ReadOnlyEdit,   // single-line edit the user cannot change
  MultiLineEdit,  // read-only multi-line edit with vertical scroll bar
  PushButton,
  DefPushButton,  // the push button that the Return key presses
  ShapedButton,   // owner-drawn shaped push button
  CheckBox,
  RadioButton,
  ListBox,
  ComboBox,
  SimpleComboBox,  // an edit line over an always open list
};

struct ControlSpec {
  int id = 0;
  std::string name;
  ControlKind kind = ControlKind::Text;
  std::string caption;  // CP1252
  QRect dlu;            // place and size in dialog units
  Qt::Alignment align = Qt::AlignLeft;
  // Whether the Tab key visits the control; by default the controls the user types into,
  // chooses in or presses.
  enum class TabStop { ByKind, Yes, No } tab_stop = TabStop::ByKind;
};

struct FormSpec {
  QSize size_dlu;
  QFont font;  // the dialog font: the unit of the form's places
  std::vector<ControlSpec> controls;
  // Where the form puts its window, in dialog units from the upper-left corner of the screen;
  // none where the form leaves the place to the window system.
  std::optional<QPoint> origin_dlu{};
};

class FormControls {
 public:
  struct Entry {
    int id;
    std::string name;
    QWidget* widget;  // owned by the form surface
  };
  QWidget* by_id(int id) const;
  QWidget* by_name(std::string_view name) const;
  template <class T>
  T* get(std::string_view name) const {
    return dynamic_cast<T*>(by_name(name));
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  friend FormControls build_form(QWidget& surface, const FormSpec& spec);
  std::vector<Entry> entries_;
};

// The form's size in pixels of its font's dialog units.
QSize form_size(const FormSpec& spec);
// The form's place for its window in pixels from the upper-left corner of the screen; none where
// the form gives none.
std::optional<QPoint> form_origin(const FormSpec& spec);

// The identifier that its form gave a control (its id in the form's table); 0 for a widget that
// is no control of a form.
int control_id(const QWidget& control);

// Creates the controls of spec on surface, sizes surface to the form and gives it the form font.
FormControls build_form(QWidget& surface, const FormSpec& spec);

// Grows the surface so that every control of the form lies whole inside it: converting each
// place and size to pixels on its own can round a control at the form's edge a pixel past it.
void fit_surface_to_controls(QWidget& surface, const FormControls& form);

}  // namespace bx::library
