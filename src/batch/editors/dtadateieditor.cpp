/*
 * Runs the editors for control files and output files from one window class and two tables holding
 * what differs. A file passes through load into doc_ and from there into the text area; saving
 * sends the text back through doc_ to get the bytes to write. The path is kept nowhere but in
 * FELDDATEI, and the modified flag of the Qt document decides which questions are asked before
 * saving and closing. cut_file_ remembers a file read in part so that refusal can block writing
 * over it. Resizing works from the geometry recorded in the constructor.
 */
#include "batch/editors/dtadateieditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>

#include "batch/editors/editor_files.h"
#include "batch/output/file_message.h"
#include "batch/print/print_file.h"
#include "library/dialogs/opensavedialog.h"
#include "platform/qt/qtext.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/profile.h"

namespace bx::batch {

namespace {

using namespace platform::literals;

constexpr std::string_view kAlleDateien = "Alle Dateien";

// Joins up to four pieces into a string of its own, so the result stays valid after temporaries
// passed as views are gone.
std::string cat(std::string_view a, std::string_view b = {}, std::string_view c = {}, std::string_view d = {}) {
  std::string s(a);
  s.append(b).append(c).append(d);
  return s;
}

// Changes the Base role on a copy of the widget's palette, so its other colours stay as they are.
void set_base_brush(QWidget& w, const QBrush& brush) {
  QPalette p = w.palette();
  p.setBrush(QPalette::Base, brush);
  w.setPalette(p);
}

}  // namespace

// The static is built on the first call and lives to the end of the program, so the returned
// reference stays valid. The flag true gives this editor the group button, the hint box for
// refusals and the messages to the batch windows.
const EditorKind& steuer_kind() {
  static const EditorKind kind{
      {"STEUER", "MENUE1_5_2", "Steuer", "a_steuer", std::nullopt},
      true,
      "Steuerdatei-Editor",
      "Steuerdatei",
      " -- Steuerdatei zum Editieren öffnen"_cp,
      "*.*",
      "Steuerdateien",
      "*.dat;*.txt;*.str;*.asc",
      " -- Speichern der Steuerdatei",
      "blattix.dat",
      "Es können nur die ersten 60.000 Byte eingelesen werden!"_cp,
  };
  return kind;
}

// The flag false leaves out the group button, sends refusals to the error box and makes
// tell_batch_windows do nothing.
const EditorKind& ausgabe_kind() {
  static const EditorKind kind{
      {"AUSGABE", "MENUE1_5_3", "Ausgabe", "a_ausgabe", std::nullopt},
      false,
      "Ausgabedatei-Editor",
      "Ausgabedatei",
      " -- Ausgabedatei zum Editieren öffnen"_cp,
      "*.bxa",
      "Ausgabedateien",
      "*.bxa",
      " -- Speichern der Ausgabedatei",
      "blattix.bxa",
      "Es können nur die ersten 60.000 Byte der Datei eingelesen werden!"_cp,
  };
  return kind;
}

DTADATEIEDITOR::DTADATEIEDITOR(EditorHost& host, const EditorKind& kind)
    : FormWorkingWindow(host, kind.frame, nullptr, kind.control), host_(host), kind_(kind) {
  // The design layout, taken before a stored placement changes the size.
  for (const auto& entry : controls().entries()) _AKONTROLLEN.push_back({entry.widget, entry.widget->geometry()});
  _NWEITESTART = form_surface().width();
  _NHOEHESTART = form_surface().height();
  // Height of the button band, which stays constant on resizing. In the form's dialog units it is
  // 201 - 164 = 37; here it is taken in pixels.
  _NHOEHEFIX = _NHOEHESTART - MEHRFELD->height();
  // Both lists must be filled before FARBENNEU, which colours the fields listed here.
  _AEINGABEFELDER = {MEHRFELD};
  _AFARBFELDER = {FELDDATEI};
  FARBENNEU();
  TOOLTIPNEU();

  setWindowTitle(platform::to_qstring(kind.caption));
  TEXT1->setText(platform::to_qstring(kind.word));
  QObject::connect(SCHALTLOESCHEN_BUTTON, &QPushButton::clicked, this, [this] { SCHALTLOESCHEN(); });
  QObject::connect(SCHALTSPEICHERN_BUTTON, &QPushButton::clicked, this, [this] { SCHALTSPEICHERN(); });
  QObject::connect(SCHALTOEFFNEN_BUTTON, &QPushButton::clicked, this, [this] { SCHALTOEFFNEN(); });
  QObject::connect(SCHALTHILFE_BUTTON, &QPushButton::clicked, this, [this] { SCHALTHILFE(); });
  QObject::connect(SCHALTBEENDEN_BUTTON, &QPushButton::clicked, this, [this] { SCHALTBEENDEN(); });
  QObject::connect(SCHALTDRUCKEN_BUTTON, &QPushButton::clicked, this, [this] { SCHALTDRUCKEN(); });
  SCHALTOEFFNEN_BUTTON->setFocus();
  PROFILLADEN();

  // The file of an open batch window: the geodata window first, else the corner window.
  BatchFileWindow* batch = host_.batch_window(kGeodataBatchKind);
  // The corner window is asked when no geodata window is open, not when an open one has no file:
  // its empty name then just leaves the editor empty.
  if (batch == nullptr) batch = host_.batch_window(kCornerBatchKind);
  if (batch != nullptr) EDITORAKTUALISIEREN(kind_.control ? batch->_CSTEUERDATEI() : batch->_CAUSGABEDATEI());
}

// ---- text ----

std::string DTADATEIEDITOR::TextValue() const {
  // The raw text keeps no-break spaces, which the plain text would turn into blanks; blocks are
  // separated by paragraph separators.
  QString text = MEHRFELD->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text.toStdString();
}

// Replaces the whole text, and Qt drops the undo history with it. Callers set the modified flag
// afterwards, because it has to describe the new text.
void DTADATEIEDITOR::SetTextValue(std::string_view text) {
  MEHRFELD->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool DTADATEIEDITOR::ValueChanged() const { return MEHRFELD->document()->isModified(); }

void DTADATEIEDITOR::SetValueChanged(bool changed) { MEHRFELD->document()->setModified(changed); }

bool DTADATEIEDITOR::text_empty() const { return TextValue().find_first_not_of(" \t\r\n") == std::string::npos; }

// Reads the path back from the field on each call, so whatever sets FELDDATEI also decides what is
// printed and which name the save dialog proposes.
std::string DTADATEIEDITOR::file_name() const { return platform::from_qstring(FELDDATEI->text()); }

// The folder name is appended without a separator, so user_folder() has to end in one.
std::string DTADATEIEDITOR::data_folder() const { return host_.user_folder() + "UserData/"; }

void DTADATEIEDITOR::refuse(std::string_view text) {
  if (kind_.control)
    host_.hint(text);
  else
    host_.error(text);
}

// A failed read returns before anything is changed: the old text, doc_, cut_file_ and modified
// flag all remain.
bool DTADATEIEDITOR::load(const std::string& path, std::string_view failure, std::string_view cut_message) {
  std::string why;
  const std::optional<LoadedFile> loaded = load_text_file(path, why);
  if (!loaded) {
    // errno is copied at once, since building the message may overwrite it.
    const int e = errno;
    host_.error(cat(failure, "\n", file_in_message(path, why, e)));
    return false;
  }
  if (loaded->cut) host_.hint(cut_message);
  doc_ = EditorDocument::from_bytes(loaded->bytes);
  // A complete load clears the name again and so lifts the block set by an earlier cut file.
  cut_file_ = loaded->cut ? path : std::string();
  SetTextValue(doc_.text());
  SetValueChanged(false);
  return true;
}

void DTADATEIEDITOR::tell_batch_windows(const std::string& path) {
  if (!kind_.control) return;
  // Unlike the constructor, which takes its file from one window, this informs both batch windows
  // if both are open.
  for (const char* kind : {kGeodataBatchKind, kCornerBatchKind})
    if (BatchFileWindow* w = host_.batch_window(kind)) w->UPDATESTEUER(path);
}

// ---- the buttons ----

void DTADATEIEDITOR::EDITORAKTUALISIEREN(const std::string& cDatei) {
  FELDDATEI->setFocus();
  if (cDatei.empty()) return;
  // Unsaved text wins over the request from outside: it is neither replaced nor asked about, and
  // the focus goes to it.
  if (ValueChanged()) {
    refuse(cat("Die aktuelle ", kind_.word, " ist noch nicht gespeichert worden!"));
    MEHRFELD->setFocus();
    return;
  }
  MEHRFELD->setFocus();
  if (!load(cDatei, cat("Fehler beim Öffnen der "_cp, kind_.word), "Es können nur die ersten 60.000 Byte eingelesen werden!"_cp))
    return;
  // Set after a successful load, so on failure the field still names the file it named before.
  FELDDATEI->setText(platform::to_qstring(cDatei));
}

void DTADATEIEDITOR::SCHALTOEFFNEN() {
  const std::string folder = data_folder();
  library::OPENSAVEDIALOG dialog(this, folder + std::string(kind_.open_pattern), true);
  dialog.CAPTION(shell::cProgName + std::string(kind_.open_caption));
  dialog.SETFILTER({std::string(kind_.filter_pattern), "*.*"}, {std::string(kind_.filter_name), std::string(kAlleDateien)}, 1);
  dialog.INITIALDIRECTORY(folder);
  dialog.SETSTYLE(library::OFN_NOCHANGEDIR);
  const bool chosen = dialog.SHOW();
  const std::string path = dialog.FILENAME();
  FELDDATEI->setText(platform::to_qstring(path));
  if (!chosen) return;
  if (!load(path, "Fehler beim Öffnen der Datei"_cp, kind_.cut_message)) return;
  // Reached after a successful load, so the batch windows are not given a file the editor could
  // not read.
  tell_batch_windows(path);
}

// An empty result means the path may be written. Both tests apply to both editors, and the demo
// file is also recognised by its name, compared in lower case and without trailing blanks.
std::string DTADATEIEDITOR::refusal(const std::string& path) const {
  const std::string demo = data_folder() + "demo.dat";
  if (platform::cp1252_lower(platform::r_trim(path)) == platform::cp1252_lower(demo) || same_file(path, demo))
    return cat("Die Demo-Steuerdatei\n", path, "\ndarf nicht geändert werden!"_cp);
  // The beginning of a longer file never goes back over that file.
  if (!cut_file_.empty() && same_file(path, cut_file_))
    return cat("Die Datei\n", path, "\nist nur teilweise eingelesen worden und darf nicht überschrieben werden!"_cp);
  return {};
}

bool DTADATEIEDITOR::may_write(const std::string& path) {
  const std::string why = refusal(path);
  if (why.empty()) return true;
  refuse(why);
  return false;
}

void DTADATEIEDITOR::SCHALTSPEICHERN() {
  // An editor that is empty and unchanged gets both questions, one after the other; a No to either
  // ends the save before the dialog opens.
  const std::string text = TextValue();
  // Only a text without any character is empty here: blanks and line breaks are text to save.
  if (text.empty() && !host_.ask(*this, "Das Editierfeld ist leer!\n\nTrotzdem speichern?")) return;
  if (!ValueChanged() && !host_.ask(*this, "Das Editierfeld ist unverändert!\n\nTrotzdem speichern?"_cp)) return;

  const std::string current = file_name();
  const std::string proposed = current.empty() ? data_folder() + std::string(kind_.default_name) : current;
  // The slash stays part of the folder: for "C:/A/x.dat" it is at index 4 and the first 5
  // characters, "C:/A/", are the initial directory. A name without a slash gives an empty one.
  const auto slash = proposed.find_last_of('/');
  library::OPENSAVEDIALOG dialog(this, proposed, false);
  dialog.CAPTION(shell::cProgName + std::string(kind_.save_caption));
  dialog.SETFILTER({std::string(kind_.filter_pattern), "*.*"}, {std::string(kind_.filter_name), std::string(kAlleDateien)}, 1);
  dialog.INITIALDIRECTORY(slash == std::string::npos ? std::string() : proposed.substr(0, slash + 1));
  dialog.SETSTYLE(library::OFN_OVERWRITEPROMPT);
  dialog.SETSTYLE(library::OFN_NOCHANGEDIR);
  // The dialog gets the same test that may_write repeats on the returned path, where the reason is
  // also shown to the user.
  dialog.set_refused([this](const std::string& path) { return !refusal(path).empty(); });
  if (!dialog.SHOW()) return;
  const std::string path = dialog.FILENAME();
  if (!may_write(path)) return;

  // Written whole or not at all: a file that cannot be created or written stays as it was, and
  // the text stays unsaved.
  const std::string bytes = doc_.to_bytes(text);
  // The bytes come from the doc_ of the loaded file, so doc_ must not be replaced until the write
  // has succeeded.
  if (const platform::WriteStatus written = platform::write_file_atomically(platform::fs_path(path), bytes); !written) {
    const int e = errno;
    host_.error(cat("Fehler beim Öffnen der Datei\n"_cp, file_in_message(path, written.error(), e)));
    return;
  }
  // Rebuilt from the bytes just written, with the encoding kept, so that document() matches the
  // stored file. cut_file_ is left alone: after a cut text is saved under another name, the long
  // original remains blocked.
  doc_ = EditorDocument::from_bytes(bytes, doc_.encoding());
  SetValueChanged(false);
  FELDDATEI->setText(platform::to_qstring(path));
  // Comes after the write, so the batch windows find the new contents when they are given the
  // name.
  tell_batch_windows(path);
}

// Prints the file named in FELDDATEI, not the text area, so unsaved changes do not appear on
// paper.
void DTADATEIEDITOR::SCHALTDRUCKEN() {
  const std::string path = file_name();
  if (path.empty()) {
    refuse(cat("Es ist noch keine ", kind_.word, " zum Drucken ausgewählt worden!"_cp));
    return;
  }
  print_text_file(*this, path, kind_.word, [this](std::string_view text) { host_.error(text); });
}

void DTADATEIEDITOR::SCHALTLOESCHEN() {
  // An empty field (blanks and line ends at most) is left as it is, without a question.
  if (text_empty()) {
    // Typed blanks alone no longer count as a change, so closing the window will not ask about
    // them.
    SetValueChanged(false);
  } else if (host_.ask(*this, "Editierfeld löschen?"_cp)) {
    // The name in FELDDATEI and cut_file_ survive the clearing, so an emptied cut text still
    // cannot be saved over its file.
    SetTextValue("");
    SetValueChanged(false);
  }
  // Answered No, the text stays unsaved: a later close still asks.
  MEHRFELD->setFocus();
}

// ---- the frame ----

bool DTADATEIEDITOR::QUERYCLOSE() {
  FELDDATEI->setFocus();
  if (!ValueChanged()) return true;
  if (!host_.ask(*this, "Das geänderte Editierfeld\nwurde noch nicht gespeichert!\n\nFenster trotzdem schließen?"_cp)) {
    MEHRFELD->setFocus();
    return false;
  }
  // The user has given up the changes; with the flag cleared, a second query does not ask again.
  SetValueChanged(false);
  return true;
}

void DTADATEIEDITOR::FARBENNEU() {
  const QBrush& brush = shell::PROFIL.aFarbPinsel[0];
  // The first field stands for the whole list: if it already has the brush, no palette is touched.
  // The check for an empty list is needed because release clears it.
  if (!_AEINGABEFELDER.empty() && _AEINGABEFELDER.front()->palette().brush(QPalette::Base) != brush)
    for (QWidget* w : _AEINGABEFELDER) set_base_brush(*w, brush);
  FormWorkingWindow::FARBENNEU();
}

int& DTADATEIEDITOR::described_control() {
  static int nLetzterParam = 0;
  return nLetzterParam;
}

void DTADATEIEDITOR::release() {
  _AEINGABEFELDER.clear();
  FormWorkingWindow::release();
}

void DTADATEIEDITOR::resizeEvent(QResizeEvent* e) {
  // The base class handles the event first, because relayout reads the size of the form surface.
  FormWorkingWindow::resizeEvent(e);
  relayout();
}

// The text area fills the width and all the height above the band of buttons; the file-type
// label and the file-name field grow with the width; the buttons keep their distance from the
// right and the lower edge.
void DTADATEIEDITOR::relayout() {
  // A resize that arrives before the constructor has recorded the controls has no design layout to
  // work from.
  if (_AKONTROLLEN.empty()) return;
  // The form surface: the window, or the whole form where the window is too small and scrolls.
  const QSize surface = form_surface().size();
  // Differences from the design size, not from the last size, so repeated resizing adds up no
  // error. With dw = 100 and dh = 50 a button moves right by 100 and down by 50, the label and the
  // name field become 100 wider, and the text area gains 100 in width and 50 in height.
  const int dw = surface.width() - _NWEITESTART;
  const int dh = surface.height() - _NHOEHESTART;
  for (const Placement& p : _AKONTROLLEN) {
    const QRect r = p.rect;
    if (p.control == MEHRFELD)
      p.control->setGeometry(0, 0, surface.width(), surface.height() - _NHOEHEFIX);
    else if (p.control == TEXT1 || p.control == FELDDATEI)
      p.control->setGeometry(r.x(), r.y() + dh, r.width() + dw, r.height());
    else
      p.control->setGeometry(r.x() + dw, r.y() + dh, r.width(), r.height());
  }
}

// ---- the output-file editor ----

DTADATEIAUSGABE::DTADATEIAUSGABE(EditorHost& host) : DTADATEIEDITOR(host, ausgabe_kind()) {}

}  // namespace bx::batch
