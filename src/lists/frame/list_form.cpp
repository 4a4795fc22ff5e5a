/*
 * Turns a ListFormSpec into a live window. The constructor builds the widgets from the table, then
 * goes through the table again to set fonts, status tips and edit rules, and ends with END_FORM.
 * Afterwards the accessors lead from a table name to its widget, and name_of leads back.
 */
#include "lists/frame/list_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>

#include "platform/qt/qtext.h"

namespace bx::lists {

namespace {

QFont sans_serif(int points) {
  QFont f(QStringLiteral("MS Sans Serif"), points);
  f.setBold(true);
  return f;
}

// Turns every letter the user types into a capital, as an upper-case edit does.
class UpperCase final : public QValidator {
 public:
  using QValidator::QValidator;
  // The text is changed through the reference, and Acceptable is the answer for any text, so no
  // input is refused.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

LISTFORM::LISTFORM(const ListFormSpec& spec, QWidget* owner, int nControlId, platform::Table* oServer, std::any xExtra)
    : LISTFORM(spec, library::FormArgs{owner, nControlId, oServer, std::move(xExtra)}) {}

LISTFORM::LISTFORM(const ListFormSpec& spec, const library::FormArgs& args) : library::GDATAWINDOW(args), spec_(spec) {
  // No control exists yet at this point, so lookups by name cannot work during PREINIT.
  PREINIT(args);
  library::FormSpec form{spec.size_dlu, QFont(platform::to_qstring(spec.dialog_font), 8), {}, spec.origin_dlu};
  for (const ListControl& c : spec.controls) form.controls.push_back(c.spec);
  controls_ = library::build_form(form_surface(), form);
  set_form_origin(library::form_origin(form));
  const QFont normal = sans_serif(8);
  const QFont buttons = sans_serif(10);
  for (const ListControl& c : spec.controls) {
    // Widgets are fetched by name, so a name must occur only once in a table.
    QWidget* w = controls_.by_name(c.spec.name);
    w->setFont(c.spec.kind == library::ControlKind::PushButton ? buttons : normal);
    w->setStatusTip(platform::to_qstring(c.description));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // The edit is the validator's parent and deletes it.
      if (c.upper_case) e->setValidator(new UpperCase(e));
      if (!c.input_method) e->setAttribute(Qt::WA_InputMethodEnabled, false);
      // A new value leaves the caret, and so the view, at its end: a read-only value too long for
      // its field shows its beginning instead.
      if (e->isReadOnly()) QObject::connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
    }
  }
  resize(form_surface().size());
  setStatusTip(platform::to_qstring(spec.caption));
  END_FORM(args, {spec.name, spec.caption, spec.caption});
}

// ListWindow calls this for each control and tests for null to pick out the edits.
QLineEdit* LISTFORM::edit(std::string_view name) const { return controls_.get<QLineEdit>(name); }
QListWidget* LISTFORM::list(std::string_view name) const { return controls_.get<QListWidget>(name); }
QPushButton* LISTFORM::button(std::string_view name) const { return controls_.get<QPushButton>(name); }
QCheckBox* LISTFORM::check(std::string_view name) const { return controls_.get<QCheckBox>(name); }

std::string LISTFORM::name_of(const QWidget* control) const {
  // Compares pointers only, so a child widget inside a control yields an empty name.
  for (const auto& e : controls_.entries())
    if (e.widget == control) return e.name;
  return {};
}

}  // namespace bx::lists
