#include "lists/frame/list_window.h"

#include <QCollator>
#include <QKeyEvent>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWindow>
#include <algorithm>

#include "core/lookup/lookups.h"
#include "core/services.h"
#include "platform/qt/qtext.h"
#include "platform/text/blanks.h"
#include "shell/dialogs/dlgliste.h"
#include "shell/globals.h"

namespace bx::lists {

namespace {

// The program brushes by number (1 input fields, 2 result fields, 3 the changed input field,
// 4 background).
const QBrush& pinsel(int n) { return shell::PROFIL.aFarbPinsel[static_cast<std::size_t>(n - 1)]; }

QBrush base_brush(const QWidget& w) { return w.palette().brush(QPalette::Base); }

void set_brush(QWidget& w, const QBrush& brush) {
  QPalette p = w.palette();
  p.setBrush(QPalette::Base, brush);
  p.setBrush(QPalette::Window, brush);
  w.setPalette(p);
}

// The longest text of the municipality id and the sheet number.
struct LengthRule {
  // The texts are string literals: the table is static.
  std::string_view edit;
  int limit;
};
constexpr LengthRule kOrtsId{"ORTSID", 8};
constexpr LengthRule kBlattNummer{"BLATTNUMMER", 4};

}  // namespace

BusyPointer::BusyPointer() { core::services().pointer(core::Pointer::Hourglass); }
BusyPointer::~BusyPointer() { core::services().pointer(core::Pointer::Normal); }

ListWindow::ListWindow(shell::FrameHost& host, const ListMember& member)
    : FormWorkingWindow(host, member.frame, member.form()), member_(member) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  PROFILLADEN();
  for (const std::string& name : member_.neutral) _ANEUTRAL.push_back(control(name));
  for (const std::string& name : member_.eingabe) _AEINGABE.push_back(edit(name));
  for (const std::string& name : member_.ausgabe) _AAUSGABE.push_back(edit(name));

  for (const auto& c : spec().controls) {
    if (auto* e = edit(c.spec.name)) {
      QObject::connect(e, &QLineEdit::textChanged, this, [this, e] { EDITCHANGE(*e); });
      if (is_input(c.spec.name)) e->installEventFilter(this);
    }
  }
  QListWidget& list = *LISTFORM::list(member_.unit_list);
  QObject::connect(&list, &QListWidget::currentRowChanged, this, [this] { LISTBOXSELECT(); });
  QObject::connect(&list, &QListWidget::itemDoubleClicked, this, [this] { LISTBOXCLICK(); });
  QObject::connect(button("WERTEBERECHNEN"), &QPushButton::clicked, this, [this] { compute_request(); });
  QObject::connect(button("HILFEANZEIGEN"), &QPushButton::clicked, this, [this] { HILFEANZEIGEN(); });

  FARBENNEU();
  TOOLTIPNEU();
  fill_unit_list();
  if (!core::lPositionUngueltig) AKTUALISIEREN();

  // Ready to list the unit of the current position: Return or "&Berechnen" lists it at once.
  const std::string unit = member_.unit_value(core::KARTENPARAMETER);
  bool ready = member_.preselect == Preselect::Always || !unit.empty();
  if (member_.preselect == Preselect::UnitExists && unit == core::kNichtVorhanden) ready = false;
  // A window that is always ready takes its unit edit also when its list shows no entry (after
  // a failed computation, or for a state the list leaves out); the edit then keeps its text. The
  // others need an entry to take.
  const bool has_entry = LISTFORM::list(member_.unit_list)->currentItem() != nullptr;
  if (ready && (has_entry || member_.preselect == Preselect::Always)) {
    _OLETZTESFELD = &unit_edit();
    focus_to(unit_edit());
    set_text(unit_edit(), has_entry ? current_unit_entry() : text(member_.unit_edit));
  }
}

// ---- the fields ----

std::string ListWindow::text(std::string_view name) const { return platform::from_qstring(edit(name)->text()); }

void ListWindow::set_text(QLineEdit& e, std::string_view value) {
  const QString q = platform::to_qstring(value);
  if (e.text() == q)
    EDITCHANGE(e);
  else
    e.setText(q);
}

bool ListWindow::is_input(std::string_view name) const {
  return std::find(member_.eingabe.begin(), member_.eingabe.end(), name) != member_.eingabe.end();
}

void ListWindow::AKTUALISIEREN() {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  for (const FieldLink& f : member_.fields) set_text(*edit(f.edit), f.source(k));
  const std::string unit = member_.unit_value(k);
  if (unit.empty() && member_.first_entry_without_unit && !_ALISTE.empty())
    select_unit(_ALISTE.front());
  else
    select_unit(unit);
  if (member_.family == Family::Places) button("WERTEBERECHNEN")->setEnabled(false);
  CONTROLSEIN();
  FARBEAKTUAL("");
  if (member_.family == Family::Places) _CLETZTEAENDERUNG.clear();
}

void ListWindow::EDITCHANGE(QLineEdit& e) {
  const std::string name = name_of(&e);
  if (name != _CLETZTEAENDERUNG) {
    FARBEAKTUAL(name);
    _CLETZTEAENDERUNG = name;
    if (member_.family == Family::Places) button("WERTEBERECHNEN")->setEnabled(true);
  }
  // A character typed at the end of a full field is refused; one typed inside it replaces the
  // character right of the caret.
  const LengthRule rule = member_.family == Family::Places ? kOrtsId : kBlattNummer;
  const QString t = e.text();
  if (name == rule.edit && t.size() > rule.limit) {
    const int p = e.hasSelectedText() ? e.selectionStart() : e.cursorPosition();
    e.setText(p > rule.limit ? t.left(rule.limit) : QString(t).remove(p, 1));
    e.setCursorPosition(std::min(p, rule.limit));
  }
  // Typing a unit name selects it in the list.
  if (name == member_.unit_edit) select_unit(platform::r_trim(platform::from_qstring(e.text())));
}

void ListWindow::EDITFOCUSCHANGE(QLineEdit& e, bool gained) {
  if (!is_input(name_of(&e))) return;
  const std::string trimmed = platform::all_trim(platform::from_qstring(e.text()));
  if (gained) {
    focused_edit_ = &e;
    cFokusText = trimmed;
    return;
  }
  if (focused_edit_ != &e) return;
  focused_edit_ = nullptr;
  // A changed edit becomes the basis of the next computation when the focus leaves it.
  if (trimmed != cFokusText) _OLETZTESFELD = &e;
}

void ListWindow::focus_to(QLineEdit& e) {
  e.setFocus();
  // Without an active window Qt reports no focus change: it is made here.
  if (focused_edit_ == &e) return;
  leave_focused_edit();
  EDITFOCUSCHANGE(e, true);
}

void ListWindow::leave_focused_edit() {
  if (focused_edit_ != nullptr) EDITFOCUSCHANGE(*focused_edit_, false);
}

void ListWindow::FOCUSNEU(std::string_view cName) {
  if (is_input(cName)) focus_to(*edit(cName));
}

// ---- colours ----

void ListWindow::FARBEAKTUAL(std::string_view cName) {
  if (is_input(_CAKTIVESFELD) && cName != _CAKTIVESFELD) set_brush(*edit(_CAKTIVESFELD), pinsel(1));
  if (is_input(cName) && cName != _CAKTIVESFELD) set_brush(*edit(cName), pinsel(3));
  _CAKTIVESFELD = std::string(cName);
}

void ListWindow::FARBENNEU() {
  if (!_ANEUTRAL.empty() && base_brush(*_ANEUTRAL.front()) != pinsel(4)) {
    for (QWidget* w : _ANEUTRAL) set_brush(*w, pinsel(4));
    set_brush(*this, pinsel(4));
  }
  if (!_AEINGABE.empty() && base_brush(*_AEINGABE.front()) != pinsel(1))
    for (QLineEdit* e : _AEINGABE) set_brush(*e, pinsel(1));
  if (!_AAUSGABE.empty() && base_brush(*_AAUSGABE.front()) != pinsel(2))
    for (QLineEdit* e : _AAUSGABE) set_brush(*e, pinsel(2));
  if (is_input(_CAKTIVESFELD)) set_brush(*edit(_CAKTIVESFELD), pinsel(3));
  PAINTNEW();
}

// ---- the unit list ----

void ListWindow::fill_unit_list() {
  _ALISTE = unit_names(member_.unit, member_.left_out_states);
  // The list box keeps its entries sorted, in the German collation, capitals and small letters
  // alike.
  QStringList entries;
  for (const std::string& name : _ALISTE) entries.push_back(platform::to_qstring(name));
  QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(entries.begin(), entries.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  QListWidget& list = *LISTFORM::list(member_.unit_list);
  const QSignalBlocker quiet(list);
  list.setSortingEnabled(false);
  list.addItems(entries);
}

void ListWindow::select_unit(std::string_view unit) {
  QListWidget& list = *LISTFORM::list(member_.unit_list);
  const QSignalBlocker quiet(list);
  const QString wanted = platform::to_qstring(unit);
  QListWidgetItem* found = nullptr;
  // A whole name selects its entry; a beginning the first entry that begins with it.
  if (!wanted.isEmpty()) {
    for (int i = 0; i < list.count() && found == nullptr; ++i)
      if (list.item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) found = list.item(i);
    for (int i = 0; i < list.count() && found == nullptr; ++i)
      if (list.item(i)->text().startsWith(wanted, Qt::CaseInsensitive)) found = list.item(i);
  }
  if (found != nullptr) {
    list.setCurrentItem(found);
    list.scrollToItem(found);
  } else {
    list.setCurrentRow(-1);
    list.clearSelection();
  }
}

std::string ListWindow::current_unit_entry() const {
  const QListWidgetItem* item = LISTFORM::list(member_.unit_list)->currentItem();
  return item == nullptr ? std::string() : platform::from_qstring(item->text());
}

void ListWindow::LISTBOXSELECT() {
  focus_to(unit_edit());
  set_text(unit_edit(), current_unit_entry());
}

void ListWindow::LISTBOXCLICK() { compute_request(); }

// ---- computing ----

void ListWindow::TASTE(QWidget&, QKeyEvent& event) {
  if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return;
  if (member_.family == Family::Places && _CLETZTEAENDERUNG.empty()) return;
  compute_request();
}

void ListWindow::compute_request() {
  leave_focused_edit();
  button("WERTEBERECHNEN")->setFocus();
  WERTEBERECHNEN();
}

int ListWindow::offer(const std::vector<std::string>& entries, bool preselect_first) {
  if (entries.empty() || (preselect_first && entries.size() < 2)) return 0;
  shell::DLGLISTE dlg(this, entries, preselect_first);
  const int n = dlg.SHOW();
  if (n < (preselect_first ? 2 : 1) || n > static_cast<int>(entries.size())) return 0;
  return n;
}

void ListWindow::unit_search_done(UnitResult result, const std::function<void()>& succeeded) {
  switch (result) {
    case UnitResult::Listed: succeeded(); break;
    case UnitResult::NotFound:
      core::services().hint(member_.unit_hint);
      CONTROLSAUS();
      break;
    case UnitResult::Failed: computation_failed(); break;
  }
}

void ListWindow::computation_failed() {
  for (QLineEdit* e : _AAUSGABE) set_text(*e, "");
  CONTROLSAUS();
}

void ListWindow::computation_succeeded(bool refresh_others) {
  CONTROLSEIN();
  AKTUALISIEREN();
  if (refresh_others) WorkingWindow::host().child_host().ALLEAKTUALISIEREN(this);
}

void ListWindow::computation_done(std::string_view computed_from) {
  if (core::cFokusFeld.empty()) return;
  FOCUSNEU(computed_from);
  core::cFokusFeld.clear();
}

void ListWindow::window_controls(bool on) {
  controls_on_ = on;
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowSystemMenuHint, on);
  flags.setFlag(Qt::WindowMinimizeButtonHint, on);
  flags.setFlag(Qt::WindowCloseButtonHint, on);
  if (flags == windowFlags()) return;
  // The buttons change in place: new window flags through setWindowFlags would hide the window
  // and have the window system place it anew.
  overrideWindowFlags(flags);
  if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void ListWindow::release() {
  _OLETZTESFELD = nullptr;
  _ANEUTRAL.clear();
  _AEINGABE.clear();
  _AAUSGABE.clear();
  FormWorkingWindow::release();
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* e = qobject_cast<QLineEdit*>(watched); e != nullptr && is_input(name_of(e))) {
      if (event->type() == QEvent::FocusIn && focused_edit_ != e) {
        leave_focused_edit();
        EDITFOCUSCHANGE(*e, true);
      } else if (event->type() == QEvent::FocusOut) {
        EDITFOCUSCHANGE(*e, false);
      }
    }
  }
  return FormWorkingWindow::eventFilter(watched, event);
}

}  // namespace bx::lists
