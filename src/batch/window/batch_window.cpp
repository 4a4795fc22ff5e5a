/*
 * Turns the clicks in a batch window into options, file names and runs. Each toggle passes through
 * option_changed into the options of the derived window, from which make_variant builds the run
 * variant. While SCHALTBERECHNEN has a run on its stack, run_ points to it; a request to close or
 * delete the window then only cancels, and SCHALTBERECHNEN completes it once the run has returned.
 * Status texts collect in status_ and reach the label when events are pumped or the run ends.
 */
#include "batch/window/batch_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "library/dialogs/opensavedialog.h"
#include "library/functions/ini_func.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"

namespace bx::batch {

using namespace platform::literals;

namespace {

// The number behind a prefix ("WERT12" -> 12), 0 when the name does not begin with it.
int number_after(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  int n = 0;
  // One character that is not a digit makes the whole result 0, so callers can take 0 as "no
  // match". For "WERT12" n goes 1, then 1 * 10 + 2 = 12.
  for (const char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string text_of(const QLineEdit* edit) { return edit ? platform::from_qstring(edit->text()) : std::string(); }

}  // namespace

const BatchKind& dateiparageo_kind() {
  // A name's position here is the position of its letter in the saved Schalter value: 17 values, 5
  // WEIT and 3 formats make 25 letters. WERT8 is absent, so WERT9 has index 7. Reordering or
  // inserting names changes the meaning of values already saved.
  static const BatchKind kind{
      {"DATEIPARAGEO", "MENUE1_5_1", "DateiParaGeo", "a_format", std::nullopt},
      "Parameterauswahl für die Auflistung von Geodaten",
      DTADATEIPARAGEO_UI,
      {"WERT1", "WERT2", "WERT3", "WERT4", "WERT5", "WERT6", "WERT7", "WERT9", "WERT10", "WERT11", "WERT12",
       "WERT13", "WERT14", "WERT15", "WERT16", "WERT17", "WERT18", "WEIT1", "WEIT2", "WEIT3", "WEIT4", "WEIT5",
       "FORMAT1", "FORMAT2", "FORMAT3"}};
  return kind;
}

const BatchKind& dateiparaeck_kind() {
  static const BatchKind kind{
      {"DATEIPARAECK", "MENUE1_5_5", "DateiParaEck", "a_box", std::nullopt},
      "Parameterauswahl für die Auflistung von Eckkoordinaten",
      DTADATEIPARAECK_UI,
      {"WERT1", "WERT2", "WERT3", "WERT4", "WERT5", "WERT6", "WERT7", "WERT8", "WERT9", "WERT10", "WERT11",
       "WERT12", "WERT13", "WEIT1", "WEIT2", "WEIT3", "WEIT4", "WEIT5", "FORMAT1", "FORMAT2", "FORMAT3"}};
  return kind;
}

// Only a dot behind the last "/" counts as the start of an extension: "a/list.dat" gives
// "a/list.bxa", while "a.b/list" keeps its folder and gives "a.b/list.bxa".
std::string output_name(std::string_view control) {
  const auto slash = control.find_last_of('/');
  const auto base = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = control.find_last_of('.');
  const auto end = dot == std::string_view::npos || dot < base ? control.size() : dot;
  return std::string(control.substr(0, end)) + ".bxa";
}

BatchWindow::BatchWindow(BatchHost& host, const BatchKind& kind)
    : FormWorkingWindow(host, kind.frame, kind.form(), nullptr), host_(host), kind_(kind) {
  setWindowTitle(platform::to_qstring(platform::utf8_to_cp1252(kind.caption)));
  _AFARBFELDER = {control("FELDSTEUER"), control("FELDAUSGABE")};
  const std::pair<std::string_view, void (BatchWindow::*)()> buttons[] = {
      {"SCHALTOEFFNEN", &BatchWindow::SCHALTOEFFNEN}, {"SCHALTBERECHNEN", &BatchWindow::SCHALTBERECHNEN},
      {"SCHALTHILFE", &BatchWindow::SCHALTHILFE},     {"SCHALTBEENDEN", &BatchWindow::SCHALTBEENDEN},
      {"SCHALTDRUCKEN", &BatchWindow::SCHALTDRUCKEN}};
  for (const auto& [name, method] : buttons)
    QObject::connect(button(name), &QAbstractButton::clicked, this, [this, method = method] { (this->*method)(); });
  // Connected before any profile is loaded, so that restoring the check marks also fills the
  // options. The handlers reach pure virtual methods, so the loading is left to the derived
  // constructors. Capturing name is sound because it views a string literal.
  for (const std::string_view name : kind.schalter) {
    _ASCHALTER.push_back(button(name));
    QObject::connect(button(name), &QAbstractButton::toggled, this, [this, name](bool on) { option_changed(name, on); });
  }
}

BatchWindow::~BatchWindow() {
  // The window's own settings are saved while it is still whole.
  frame_destroy();
}

void BatchWindow::release() {
  // The profile has to be saved before this: with the list empty, PROFILSICHERN would write an
  // empty Schalter value.
  _ASCHALTER.clear();
  FormWorkingWindow::release();
}

// A run in progress still uses this window as its host, so deletion waits: the run is cancelled
// and SCHALTBERECHNEN calls deleteLater after it.
void BatchWindow::delete_later() {
  if (run_ != nullptr) run_->cancel();
  else WorkingWindow::delete_later();
}

QAbstractButton* BatchWindow::button(std::string_view name) const { return get<QAbstractButton>(name); }

bool BatchWindow::schalter(std::string_view name) const {
  const QAbstractButton* b = button(name);
  return b != nullptr && b->isChecked();
}

std::string BatchWindow::status_text() const { return platform::from_qstring(get<QLabel>("TEXT3")->text()); }

void BatchWindow::set_status(std::string_view text) { get<QLabel>("TEXT3")->setText(platform::to_qstring(text)); }

void BatchWindow::option_changed(std::string_view name, bool on) {
  if (const int n = number_after(name, "WERT")) {
    value_changed(n, on);
  } else if (const int w = number_after(name, "WEIT")) {
    // Indexed by the number in the name, so weit needs at least six elements for WEIT5; index 0 is
    // not used.
    run_options().weit.at(static_cast<std::size_t>(w)) = on;
  } else if (const int f = number_after(name, "FORMAT"); f != 0 && on) {
    // Changing the format toggles two radio buttons; only the one switched on counts, else the one
    // going off could overwrite the new choice.
    run_options().format = static_cast<Format>(f);
  }
}

void BatchWindow::PROFILLADEN() {
  const std::string s = library::GETINISTRING(kind_.frame.section, "Schalter", host_.user_ini());
  const std::size_t n = _ASCHALTER.size();
  bool pressed = false;
  // Only 'T' acts; an 'F' or a missing letter leaves the control as the form made it, so a short
  // value is accepted. The last three places are the formats, for 25 controls the indexes 22 to
  // 24.
  for (std::size_t i = 0; i < n && i < s.size(); ++i) {
    if (s[i] != 'T') continue;
    _ASCHALTER[i]->setChecked(true);
    if (i >= n - 3) pressed = true;
  }
  // Without a saved format, as with an empty value, FORMAT1 is chosen.
  if (!pressed) button("FORMAT1")->setChecked(true);
  WorkingWindow::PROFILLADEN();
}

// The placement is kept only while the window is not minimised; the options always.
void BatchWindow::PROFILSICHERN() {
  WorkingWindow::PROFILSICHERN();
  std::string s;
  for (const QAbstractButton* b : _ASCHALTER) s += b->isChecked() ? 'T' : 'F';
  library::WRITEINISTRING(kind_.frame.section, "Schalter", s, host_.user_ini());
}

void BatchWindow::SCHALTOEFFNEN() {
  if (shell::lBerechnungAktiv) return;
  const std::string folder = host_.user_folder() + "UserData/";
  library::OPENSAVEDIALOG dialog(this, folder + "*.*", true);
  dialog.CAPTION(shell::cProgName + std::string(" -- Steuerdatei öffnen"_cp));
  dialog.SETFILTER({"*.dat;*.txt;*.str;*.asc", "*.*"}, {"Steuerdateien", "Alle Dateien"}, 1);
  dialog.INITIALDIRECTORY(folder);
  dialog.SETSTYLE(8);
  dialog.SHOW();
  const std::string file = dialog.FILENAME();
  if (file.empty()) {
    // An empty name clears the fields here, since UPDATESTEUER would derive the output name ".bxa"
    // from it.
    get<QLineEdit>("FELDSTEUER")->clear();
    get<QLineEdit>("FELDAUSGABE")->clear();
    steuerdatei_.clear();
    ausgabedatei_.clear();
  } else {
    UPDATESTEUER(file);
  }
  host_.open_control_editor(file);
  raise();
  activateWindow();
}

void BatchWindow::UPDATESTEUER(const std::string& cDatei) {
  steuerdatei_ = cDatei;
  get<QLineEdit>("FELDSTEUER")->setText(platform::to_qstring(cDatei));
  ausgabedatei_ = output_name(cDatei);
  get<QLineEdit>("FELDAUSGABE")->setText(platform::to_qstring(ausgabedatei_));
}

void BatchWindow::SCHALTBERECHNEN() {
  if (shell::lBerechnungAktiv) return;
  std::unique_ptr<RunVariant> variant = make_variant();
  BatchRun run(*this, *variant);
  // Set for the duration of the run, because process_events can deliver clicks and close requests
  // to this window in the middle of it.
  run_ = &run;
  // The names come from the fields, not from steuerdatei_ and ausgabedatei_.
  run.SCHALTBERECHNEN({text_of(get<QLineEdit>("FELDSTEUER")), text_of(get<QLineEdit>("FELDAUSGABE"))});
  run_ = nullptr;
  // The last status may have arrived after the last pump, so it is shown here.
  set_status(status_);
  // A window ended during the run goes now that the run is over.
  if (ended()) {
    deleteLater();
    return;
  }
  // A close asked for during the run happens now that the run is over.
  if (close_after_run_) {
    // Cleared before closing; run_ is null by now, so QUERYCLOSE answers true.
    close_after_run_ = false;
    FENAKTIVESSCHLIESSEN();
  }
}

// Unlike QUERYCLOSE this does not set close_after_run_, so cancelling a run from here does not by
// itself close the window afterwards.
void BatchWindow::SCHALTBEENDEN() {
  if (run_ != nullptr) run_->cancel();
  if (!shell::lBerechnungAktiv) FENAKTIVESSCHLIESSEN();
}

bool BatchWindow::QUERYCLOSE() {
  if (run_ == nullptr) return true;
  run_->cancel();
  close_after_run_ = true;
  return false;
}

void BatchWindow::SCHALTDRUCKEN() {
  host_.print(*this, text_of(get<QLineEdit>("FELDSTEUER")), text_of(get<QLineEdit>("FELDAUSGABE")));
}

void BatchWindow::process_events() {
  // Between two due times status_ is simply overwritten, so only the newest text is shown.
  if (!pump_.due()) return;
  set_status(status_);
  pump_.run();
}

void BatchWindow::open_output(const std::string& path) {
  host_.open_output_editor(path);
  raise();
  activateWindow();
}

}  // namespace bx::batch
