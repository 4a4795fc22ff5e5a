#include "sheetviews/output/dlgfenout.h"

#include <QButtonGroup>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "graphics/pictures/bmp_writer.h"
#include "graphics/pictures/gif_writer.h"
#include "library/functions/window_func.h"
#include "library/windows/form_builder.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/choice_dialogs.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/service.h"
#include "shell/globals.h"
#include "shell/help/help_display.h"
#include "shell/message/dlgmsg.h"
#include "shell/print/output_run.h"
#include "shell/print/print_job.h"
#include "shell/print/prnfenster.h"
#include "shell/title/icon.h"
#include "sheetviews/frame/graphic_window.h"
#include "sheetviews/output/prngraphik.h"

namespace bx::sheetviews {

namespace {

QFont face_font(const char* face, int points, bool bold) {
  QFont f(QString::fromLatin1(face), points);
  f.setBold(bold);
  return f;
}

void waits(int ms) {
  platform::Clock& clock = platform::ui<platform::Clock>();
  const std::int64_t end = clock.now_ms() + ms;
  for (std::int64_t now = clock.now_ms(); now < end; now = clock.now_ms())
    clock.process_events(static_cast<int>(end - now));
}

// The printout that suits an entry, on the device; null for a window that is not shown.
std::unique_ptr<platform::Printer> printout_for(const OutputEntry& e, const OutputSources& sources,
                                                const std::shared_ptr<platform::PrintingDevice>& device) {
  if (e.route == Route::Datenblatt) return sources.data_sheet ? sources.data_sheet(device) : nullptr;
  QWidget* const window = e.window.data();
  if (window == nullptr || !window->isVisible()) return nullptr;
  if (e.route == Route::Graphik)
    if (auto* graphic = dynamic_cast<GraphicWindow*>(window)) return std::make_unique<PRNGRAPHIK>(*graphic, device);
  return std::make_unique<shell::PRNFENSTER>(*window, device);
}

}  // namespace

const library::FormSpec& DLGSELECT_UI::form_spec() {
  using library::ControlKind;
  static const library::FormSpec spec{QSize(235, 18),
                                      face_font("MS Shell Dlg", 8, false),
                                      {
                                          {100, "HILFE", ControlKind::PushButton, "Hilfe", QRect(2, 2, 70, 15)},
                                          {101, "ABBRECHEN", ControlKind::PushButton, "Abbrechen", QRect(82, 2, 70, 15)},
                                          {102, "AUSGEBEN", ControlKind::DefPushButton, "Ausgeben", QRect(162, 2, 70, 15)},
                                      }};
  return spec;
}

DLGSELECT_UI::DLGSELECT_UI(QWidget* owner, std::any xExtra)
    : DLGSELECT_UI(library::FormArgs{owner, 0, nullptr, std::move(xExtra)}) {}

DLGSELECT_UI::DLGSELECT_UI(const library::FormArgs& args) : library::GDIALOGWINDOW(args, true) {
  PREINIT(args);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const library::FormControls form = library::build_form(control_surface(), form_spec());
  HILFE = form.get<QPushButton>("HILFE");
  ABBRECHEN = form.get<QPushButton>("ABBRECHEN");
  AUSGEBEN = form.get<QPushButton>("AUSGEBEN");
  for (QPushButton* b : {HILFE, ABBRECHEN, AUSGEBEN}) b->setFont(face_font("Arial", 8, true));
  setWindowIcon(shell::ICOAPP_UI());
  END_FORM(args, {"DLGSELECT_UI", "Auszugebende Fenster / Daten", ""});
}

DLGFENOUT::DLGFENOUT(QWidget* owner, OutputMode nModus, const OutputSources& sources)
    : DLGSELECT_UI(owner), _NMODUS(nModus), sources_(sources) {
  QObject::connect(HILFE, &QPushButton::clicked, this, [this] { SELECTHILFE(); });
  QObject::connect(ABBRECHEN, &QPushButton::clicked, this, [this] { SELECTABBRECHEN(); });
  QObject::connect(AUSGEBEN, &QPushButton::clicked, this, [this] { SELECTWEITER(); });
  FORMATFENOUT();
  if (!_ACHECKBOXEN.empty()) _ACHECKBOXEN.front()->setFocus();
  if (owner != nullptr) library::FENAUFFENZENTRIEREN(*this);
}

QWidget* DLGFENOUT::add_row(QWidget* row, int top, int width) {
  row->setFont(face_font("Microsoft Sans Serif", 8, true));
  row->setGeometry(kMargin, top, width, kRowHeight);
  row->show();
  return row;
}

void DLGFENOUT::FORMATFENOUT() {
  _ALISTE = output_entries(_NMODUS, sources_);
  const int n = static_cast<int>(_ALISTE.size());
  const int row_width = width() - 2 * kMargin;
  int added = n * kRowPitch - 1;
  if (_NMODUS == OutputMode::Speichern) added += 2 * kRowPitch + kRadioGap;
  setFixedSize(width(), height() + added);
  // The buttons keep their distance from the lower edge, below all rows.
  for (QPushButton* b : {HILFE, ABBRECHEN, AUSGEBEN}) b->move(b->x(), b->y() + added);
  for (int i = 1; i <= n; ++i) {
    auto* box = new QCheckBox(platform::to_qstring(_ALISTE[static_cast<std::size_t>(i - 1)].label), this);
    add_row(box, kRowPitch * i - 18, row_width);
    _ACHECKBOXEN.push_back(box);
  }
  if (n == 1) _ACHECKBOXEN.front()->setChecked(true);
  if (_NMODUS != OutputMode::Speichern) return;
  auto* gif = new QRadioButton(QStringLiteral("Als GIF-Dateien speichern"), this);
  auto* bmp = new QRadioButton(QStringLiteral("Als BMP-Dateien speichern"), this);
  add_row(gif, kRowPitch * n + 6, row_width);
  add_row(bmp, kRowPitch * n + 25, row_width);
  auto* group = new QButtonGroup(this);
  group->addButton(gif, 190);
  group->addButton(bmp, 191);
  gif->setChecked(true);
  _ARADIOBUTTONS = {gif, bmp};
}

int DLGFENOUT::SHOW() { return platform::ui<platform::ModalDialogs>().run(*this); }

void DLGFENOUT::SELECTABBRECHEN() { done(0); }

void DLGFENOUT::CLOSE() {
  // Deferred: a key or click on one of these controls may still be on its way.
  for (QCheckBox* box : _ACHECKBOXEN) box->deleteLater();
  for (QRadioButton* radio : _ARADIOBUTTONS) radio->deleteLater();
  _ALISTE.clear();
  _ACHECKBOXEN.clear();
  _ARADIOBUTTONS.clear();
}

void DLGFENOUT::done(int nResult) {
  CLOSE();
  DLGSELECT_UI::done(nResult);
}

void DLGFENOUT::SELECTHILFE() {
  shell::HELPDISPLAY(_NMODUS == OutputMode::Drucken ? "a_auswahldrucken" : "a_auswahlgraphik");
}

void DLGFENOUT::process_events() { platform::ui<platform::Clock>().process_events(0); }

void DLGFENOUT::SELECTWEITER() {
  const bool any = std::any_of(_ACHECKBOXEN.begin(), _ACHECKBOXEN.end(), [](const QCheckBox* b) { return b->isChecked(); });
  if (any) {
    if (_NMODUS == OutputMode::Drucken) drucken();
    else speichern();
  }
  done(1);
}

std::vector<bool> DLGFENOUT::ticked() const {
  std::vector<bool> ticked(_ACHECKBOXEN.size());
  for (std::size_t i = 0; i < _ACHECKBOXEN.size(); ++i) ticked[i] = _ACHECKBOXEN[i]->isChecked();
  return ticked;
}

void DLGFENOUT::drucken() {
  hide();
  process_events();
  // The entries as the dialog ended with them: the output lets events through, so the list holds
  // each window by a pointer that a window closed meanwhile leaves null.
  const std::vector<OutputEntry> entries = _ALISTE;
  const std::vector<bool> chosen = ticked();
  // Output to a file proposes a file named as the first printout names its own file (the data
  // sheet "Datenblatt", a window its caption); all printouts go into the file chosen, one after
  // the other, as a printer prints them.
  std::string first;
  for (std::size_t i = 0; i < entries.size() && first.empty(); ++i)
    if (chosen[i])
      if (const auto probe = printout_for(entries[i], sources_, shell::shared_printing_device())) first = probe->file_title();
  // Several printouts print whole: their dialog offers no choice of pages.
  const auto several = std::count(chosen.begin(), chosen.end(), true) > 1;
  if (!shell::PRODRUCKEREINSTELLEN(true, first, nullptr, several)) return;
  const auto device = shell::device_for_printing();
  std::optional<platform::PrintDocument> document;
  if (device->prints_to_file()) document.emplace(*device, device->job_file(first), first);
  // Last page first: the last printout first, each last page first, so the whole output is turned.
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (device->reverse) std::reverse(order.begin(), order.end());
  std::unique_ptr<platform::Printer> failed;  // the job that could not be printed
  bool printed = false;
  bool written = false;
  {
    const shell::OutputRun run(shell::printing_text());
    for (const std::size_t i : order) {
      if (chosen[i]) {
        const OutputEntry& e = entries[i];
        if (QWidget* const window = e.window.data()) {
          window->raise();
          window->activateWindow();
        }
        process_events();
        if (std::unique_ptr<platform::Printer> job = printout_for(e, sources_, device)) {
          // A job that could not be printed ends the output; it is never reported as under way.
          if (!job->IsValid() || !(document ? job->Start(*document) : job->Start())) {
            failed = std::move(job);
            break;
          }
          if (!document) shell::report_printed(*job);
          printed = true;
        }
      }
      waits(kPrintPauseMs);
    }
    written = !failed && printed && document && document->finish();
    if (written) shell::report_written(document->file());
  }
  // The boxes come once the output has ended.
  if (failed)
    shell::report_failed(*failed);
  else if (!printed)
    shell::melde_fehler("Der Drucker ist nicht betriebsbereit!");
  else if (document && !written)
    shell::report_not_written(*document);
  else
    shell::melde_erfolg("Der Druckauftrag wird bearbeitet!");
}

void DLGFENOUT::speichern() {
  const std::string folder = GETFOLDER();
  hide();
  process_events();
  if (folder.empty()) return;
  const bool gif = _ARADIOBUTTONS.front()->isChecked();
  const std::vector<OutputEntry> entries = _ALISTE;
  const std::vector<bool> chosen = ticked();
  std::vector<std::string> failed;
  {
    const shell::OutputRun run(shell::saving_pictures_text());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const OutputEntry& e = entries[i];
      if (!chosen[i] || e.window.isNull()) continue;
      e.window->raise();
      process_events();
      // A window closed meanwhile is gone, as one hidden is not shown.
      QWidget* const window = e.window.data();
      if (window == nullptr || !window->isVisible()) continue;
      const std::string file = folder + e.stem + (gif ? ".gif" : ".bmp");
      const platform::WriteStatus saved =
          gif ? graphics::write_window_gif(*window, file, true) : graphics::write_window_bmp(*window, file, true);
      // Each file with the writer's reason, which names the file or the part of its path that failed.
      if (!saved) failed.push_back(saved.error().starts_with(file) ? saved.error() : file + ": " + saved.error());
    }
  }
  if (failed.empty()) return;
  std::string text = "Folgende Bilddateien konnten nicht gespeichert werden:";
  for (const std::string& f : failed) text += "\r\n" + f;
  shell::melde_fehler(text);
}

std::string DLGFENOUT::GETFOLDER() {
  const std::optional<QString> chosen = platform::ui<platform::FolderDialog>().choose(
      this, platform::to_qstring(shell::cProgName + " -- Ausgabeverzeichnis"),
      platform::to_qstring(shell::PROFIL.cDateiPfadB));
  if (!chosen || chosen->isEmpty()) return {};
  // The folder keeps its case: on this system another case names another folder.
  std::string folder = platform::from_qstring(QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath()));
  if (folder.empty() || folder.back() != '/') folder += '/';
  shell::PROFIL.cDateiPfadB = folder;
  return folder;
}

}  // namespace bx::sheetviews
