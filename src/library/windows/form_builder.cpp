/*
 * Turns the rows of a form table into child widgets of a surface. build_form measures the font's
 * dialog units, takes each row through create_control, placement, naming, radio grouping and tab
 * order, and records the widget in the FormControls it returns. Row order matters, since radio
 * groups and the Tab key both follow it. The entries hold plain pointers to widgets that the
 * surface owns, so they must not be used once the surface is gone.
 */
#include "library/windows/form_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include "library/controls/fixed_controls.h"
#include "library/controls/gformpushbutton.h"
#include "library/controls/gtransgroupbox.h"
#include "library/controls/simple_combo_box.h"
#include "library/windows/dialog_units.h"
#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

// The property of a form's control that holds its identifier.
constexpr char kControlId[] = "blattixControlId";

// Radio buttons and the two read-only edits fall to the default, so a row that wants Tab to stop
// there has to say Yes.
bool tab_stop_by_kind(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::ShapedButton:
    case ControlKind::CheckBox:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::SimpleComboBox: return true;
    default: return false;
  }
}

QWidget* create_control(QWidget& surface, const ControlSpec& c, const QRect& px) {
  const QString caption = platform::to_qstring(c.caption);
  switch (c.kind) {
    case ControlKind::Text: {
      auto* label = new QLabel(caption, &surface);
      label->setAlignment(c.align | Qt::AlignTop);
      label->setWordWrap(true);
      return label;
    }
    case ControlKind::GroupBox: return new GTRANSGROUPBOX(&surface, px, c.caption);
    case ControlKind::Icon: return new GTRANSFIXEDICON(&surface, px);
    case ControlKind::Image: return new FixedImage(&surface);
    case ControlKind::Edit: return new QLineEdit(caption, &surface);
    case ControlKind::ReadOnlyEdit: {
      auto* edit = new QLineEdit(caption, &surface);
      edit->setReadOnly(true);
      return edit;
    }
    case ControlKind::MultiLineEdit: {
      auto* edit = new QPlainTextEdit(caption, &surface);
      edit->setReadOnly(true);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      return edit;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* button = new QPushButton(caption, &surface);
      // Only the default button answers the Return key, wherever the focus is in the dialog.
      button->setAutoDefault(false);
      button->setDefault(c.kind == ControlKind::DefPushButton);
      return button;
    }
    case ControlKind::ShapedButton: return new GFORMPUSHBUTTON(&surface, px, c.caption, {}, std::nullopt);
    case ControlKind::CheckBox: return new QCheckBox(caption, &surface);
    case ControlKind::RadioButton: return new QRadioButton(caption, &surface);
    case ControlKind::ListBox: return new QListWidget(&surface);
    case ControlKind::ComboBox: return new QComboBox(&surface);
    case ControlKind::SimpleComboBox: return new SimpleComboBox(&surface);
  }
  // With no default label above, a compiler can warn about a kind that lacks a case; build_form
  // uses the result without a null test, so each new kind needs one.
  return nullptr;
}

}  // namespace

QWidget* FormControls::by_id(int id) const {
  for (const Entry& e : entries_)
    if (e.id == id) return e.widget;
  return nullptr;
}

// The search runs in table order, so the first of several equal names wins; case counts.
QWidget* FormControls::by_name(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return e.widget;
  return nullptr;
}

QSize form_size(const FormSpec& spec) {
  const DialogBaseUnits units = dialog_base_units(spec.font);
  return {dialog_x_to_pixels(spec.size_dlu.width(), units), dialog_y_to_pixels(spec.size_dlu.height(), units)};
}

std::optional<QPoint> form_origin(const FormSpec& spec) {
  if (!spec.origin_dlu) return std::nullopt;
  const DialogBaseUnits units = dialog_base_units(spec.font);
  return QPoint(dialog_x_to_pixels(spec.origin_dlu->x(), units), dialog_y_to_pixels(spec.origin_dlu->y(), units));
}

// A widget without the property yields an invalid QVariant, which converts to 0; a row with id 0
// can't be told from it.
int control_id(const QWidget& control) { return control.property(kControlId).toInt(); }

FormControls build_form(QWidget& surface, const FormSpec& spec) {
  surface.setFont(spec.font);
  const DialogBaseUnits units = dialog_base_units(spec.font);
  surface.resize(form_size(spec));

  FormControls form;
  QButtonGroup* radios = nullptr;
  QWidget* previous_stop = nullptr;
  for (const ControlSpec& c : spec.controls) {
    // With base units of 6 by 13, x 7 becomes 42 / 4, rounded to 11, and y 7 becomes 91 / 8, also
    // 11.
    const QRect px = dialog_to_pixels(c.dlu, units);
    QWidget* w = create_control(surface, c, px);
    // The library's own controls size themselves from the form's rectangle.
    if (c.kind != ControlKind::GroupBox && c.kind != ControlKind::Icon && c.kind != ControlKind::ShapedButton)
      w->setGeometry(px);
    w->setObjectName(platform::to_qstring(c.name));
    w->setProperty(kControlId, c.id);
    // Qt makes radio buttons of one parent exclude each other, and here they all sit on the
    // surface, so only separate button groups keep two sets apart.
    if (c.kind == ControlKind::GroupBox) radios = nullptr;
    if (auto* radio = dynamic_cast<QRadioButton*>(w)) {
      if (radios == nullptr) radios = new QButtonGroup(&surface);
      radios->addButton(radio);
    }
    const bool stop = c.tab_stop == ControlSpec::TabStop::ByKind ? tab_stop_by_kind(c.kind)
                                                                  : c.tab_stop == ControlSpec::TabStop::Yes;
    if (stop) {
      w->setFocusPolicy(Qt::StrongFocus);
      if (previous_stop != nullptr) QWidget::setTabOrder(previous_stop, w);
      previous_stop = w;
    } else if (w->focusPolicy() != Qt::NoFocus) {
      // The mouse can still focus it, but Tab passes it by; a widget that takes no focus at all
      // stays that way.
      w->setFocusPolicy(Qt::ClickFocus);
    }
    form.entries_.push_back({c.id, c.name, w});
  }
  return form;
}

// Never shrinks the surface. With cx 6, a control at x 5 and 5 wide becomes 8 plus 8 pixels and
// ends at 16, while a form width of 10 becomes 15, so the surface grows to 16.
void fit_surface_to_controls(QWidget& surface, const FormControls& form) {
  QSize needed = surface.size();
  for (const FormControls::Entry& e : form.entries())
    needed = needed.expandedTo(QSize(e.widget->geometry().right() + 1, e.widget->geometry().bottom() + 1));
  surface.resize(needed);
}

}  // namespace bx::library
