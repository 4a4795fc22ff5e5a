// The map-list commands of the main window's menu "Informationen": a line for the sheet of a
// series that holds the current TK25 sheet, printing and deleting the list.

#include <fcntl.h>

#include <cerrno>

#include "core/grid/map_series.h"
#include "core/current_position/kartenparameter.h"
#include "library/functions/beep.h"
#include "library/statusbar/statusbar2.h"
#include "platform/sys/door.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "shell/dialogs/question.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/maplist/map_list.h"
#include "shell/message/dlgmsg.h"
#include "shell/print/print_job.h"
#include "shell/registry/child_window.h"

namespace bx::shell {

using namespace platform::literals;

namespace {

// Adds records to the user's map list, prints it and deletes it, and reports failures by sound or
// message. The four append commands meet in map_list_append(), which takes the current sheet from
// core::KARTENPARAMETER, turns it into a record and hands that to the MapListFile kept in
// kartenliste_. That object stays open between appends; printing goes by the path alone, and
// deletion closes it. Printing also needs a factory handed over through set_file_printer() first.
constexpr std::string_view kFileName = "blattix.lst";

// Looked up afresh on each call: a list found under another upper or lower case spelling keeps
// that spelling, otherwise the lower-case name is returned for a file still to be made.
std::string map_list_path() {
  const std::string folder = PFADE.cBenutzer + "UserData/";
  if (const auto found = platform::find_file_nocase(platform::fs_path(folder), std::string(kFileName)))
    return platform::path_text(*found);
  return folder + std::string(kFileName);
}

enum class Series { TK25, TK50, TK100, TKU200 };

struct SeriesInfo {
  std::string_view name;  // in the list and the status text
  // Null for TK25, whose number stands ready in KARTENPARAMETER, so it may be called for the other
  // series only.
  std::string (*number)(std::int32_t);
};

SeriesInfo info(Series s) {
  switch (s) {
    case Series::TK25: return {"TK25", nullptr};
    case Series::TK50: return {"TK50", core::TK50};
    case Series::TK100: return {"TK100", core::TK100};
    // Record columns are counted in bytes. In Windows-1252 the Ü is one byte, so this name has 6
    // and is padded with 3 spaces to 9.
    case Series::TKU200: return {"TKÜ200"_cp, core::TK200};
  }
  return {};
}

}  // namespace

void WINSHELL::set_file_printer(FilePrinterFactory make) {
  file_printer_ = std::move(make);
  set_command("INFOBESTELLDRUCKEN", [this] { INFOBESTELLDRUCKEN(); });
}

// A changed path, for example after the list reappears in another spelling, replaces the object.
// The old one closes its file when destroyed, and references to it end there.
MapListFile& WINSHELL::map_list() {
  if (!kartenliste_ || kartenliste_->path() != map_list_path()) kartenliste_ = std::make_unique<MapListFile>(map_list_path());
  return *kartenliste_;
}

WINSHELL& WINSHELL::map_list_append(int series) {
  const Series s = static_cast<Series>(series);
  const SeriesInfo si = info(s);
  if (core::lPositionUngueltig) {
    library::TON("SystemExclamation");
    return *this;
  }
  MapListFile& file = map_list();
  if (!file.is_open() && !file.BESTELLOEFFNEN()) {
    // The error message names the file and rings "SystemHand".
    melde_fehler(std::string("Fehler beim Öffnen der Datei"_cp) + "\n" + file.path() + "\n" + file.error());
    if (s != Series::TK25) library::TON("SystemExclamation");
    return *this;
  }
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  std::string number = k.cBlattNummer1;
  std::string name = k.cBlattName1;
  std::string source = k.cBezugsquelle;
  if (s != Series::TK25) {
    // The number is derived from the TK25 number first, because the name is then looked up by the
    // new number. If either is empty, a sound is the only answer and no record is written.
    number = si.number(k.nBlattNummer1);
    if (number.empty()) {
      library::TON("SystemExclamation");
      return *this;
    }
    name = core::TKKLEINNAME(number);
    if (name.empty()) {
      library::TON("SystemExclamation");
      return *this;
    }
    // TK50 and TK100 keep the source of supply of the TK25 sheet.
    if (s == Series::TKU200) source = "BKG";
  }
  // The three padded columns take 9 + 9 + 38 = 56 bytes, so a TKÜ200 record with "[BKG]" and CR LF
  // is 63 bytes long.
  if (!file.append(map_list_record(si.name, number, name, source))) {
    melde_fehler("Fehler beim Schreiben der Datei\n" + file.path() + "\n" + file.error());
    return *this;
  }
  if (status_bar() != nullptr)
    status_bar()->CONTROLTEXT(std::string(si.name) + " Blatt " + number + " in die Kartenliste eingetragen ...");
  return *this;
}

WINSHELL& WINSHELL::INFOBESTELLTK25() { return map_list_append(static_cast<int>(Series::TK25)); }
WINSHELL& WINSHELL::INFOBESTELLTK50() { return map_list_append(static_cast<int>(Series::TK50)); }
WINSHELL& WINSHELL::INFOBESTELLTK100() { return map_list_append(static_cast<int>(Series::TK100)); }
WINSHELL& WINSHELL::INFOBESTELLTKU200() { return map_list_append(static_cast<int>(Series::TKU200)); }

WINSHELL& WINSHELL::INFOBESTELLDRUCKEN() {
  const std::string path = map_list_path();
  // Opened through the door, so that a pipe or device in the list's place is refused by name
  // before anything reads it.
  std::string error;
  if (!platform::open_file(platform::fs_path(path), O_RDONLY, error)) {
    if (errno == ENOENT) {
      melde_hinweis("Die Datei BLATTIX.LST ist nicht vorhanden!");
      return *this;
    }
    // The reason without the list's path in front, which the message names already.
    if (const std::string shown = path + ": "; error.starts_with(shown)) error.erase(0, shown.size());
    melde_fehler(std::string("Fehler beim Öffnen der Datei"_cp) + "\n" + path + "\n" + error);
    return *this;
  }
  if (!file_printer_) return *this;
  constexpr const char* kTitel = "Kartenliste";
  // The path is captured by reference, so the callback has to run before this method returns.
  print_job(kTitel, [this, &path](std::shared_ptr<platform::PrintingDevice> device) {
    return file_printer_(std::move(device), kTitel, path);
  });
  return *this;
}

WINSHELL& WINSHELL::INFOBESTELLLOESCHEN() {
  const std::string path = map_list_path();
  if (platform::FFILE(path)) {
    QWidget* owner = oAktivesSubfenster != nullptr ? &oAktivesSubfenster->widget() : nullptr;
    if (!FRAGE(owner, std::string("Kartenliste BLATTIX.LST") + "\n" + std::string("löschen?"_cp))) return *this;
    if (MapListFile& file = map_list(); !file.remove()) {
      melde_fehler(std::string("Fehler beim Löschen der Datei"_cp) + "\n" + file.path() + "\n" + file.error());
      return *this;
    }
  }
  // When the list was already gone, the object may still hold the deleted file open. Closing it
  // makes the next append open the list by name and create it again.
  if (kartenliste_) kartenliste_->BESTELLSCHLIESSEN();
  return *this;
}

}  // namespace bx::shell
