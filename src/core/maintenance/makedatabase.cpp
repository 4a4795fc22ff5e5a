#include "core/maintenance/makedatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/maintenance/source_check.h"
#include "core/maintenance/source_tables.h"
#include "core/maintenance/table_install.h"
#include "core/register/definitions.h"
#include "core/register/krypt.h"
#include "core/register/open_close.h"
#include "core/register/opening_messages.h"
#include "core/services.h"
#include "platform/sys/error_text.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/mounts.h"
#include "platform/sys/removal.h"
#include "platform/table/table.h"
#include "platform/text/blanks.h"
#include "platform/text/sentences.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

namespace fs = std::filesystem;
using platform::OpenMode;
using platform::Table;
using namespace platform::literals;

constexpr std::string_view kCrLf = "\r\n";

constexpr std::string_view kFailOpen = ": Fehler beim Öffnen!"_cp;
constexpr std::string_view kFailCopy = ": Fehler beim Kopieren!";
constexpr std::string_view kFailIndex = ": Fehler beim Indexieren!";
constexpr std::string_view kFailCreate = ": Fehler beim Anlegen!";
// The engine writes a changed table back when it is closed; a failed write is no success.
constexpr std::string_view kFailWrite = ": Fehler beim Schreiben!";

std::string cat(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {}) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size() + d.size());
  return s.append(a).append(b).append(c).append(d);
}

// Str(n, width, decimals): right-aligned in width characters, asterisks when too wide.
std::string number_text(double n, int width, int decimals) {
  char buf[64];
  const int len = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, n);
  if (len < 0 || len > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(buf, static_cast<std::size_t>(len));
}

// The places are sorted by municipality id, type digit and name.
std::string place_key(const platform::RecordView& r) {
  return cat(r.get("AGS"), number_text(r.number("TYP"), 1, 0), r.get("ORT"));
}

// The fields of a list that the table has: copying with a field list passes over the others.
std::vector<std::string> fields_present(const Table& t, const std::vector<std::string>& fields) {
  std::vector<std::string> out;
  for (const std::string& f : fields)
    if (t.field_pos(f) != 0) out.push_back(f);
  return out;
}

void scramble_records(Table& t, const std::vector<std::size_t>& positions) {
  for (t.go_top(); !t.eof(); t.skip())
    for (const std::size_t p : positions) t.put(p, KRYPT(platform::r_trim_view(t.get(p))));
}

// The series of the smaller-scale sheets, each with its TKKLTYP value.
struct Series {
  SourceTable table;
  std::string_view type;
};

constexpr std::array<Series, 3> kSeries = {{
    {SourceTable::Tk50, "L "},
    {SourceTable::Tk100, "C "},
    {SourceTable::Tk200, "CC"},
}};

// The register tables copied from one source table each, in the order of their building.
constexpr std::array<std::pair<SourceTable, RegisterTable>, 4> kCopiedTables = {{
    {SourceTable::Kreis, RegisterTable::Kreis},
    {SourceTable::RegBez, RegisterTable::RegBez},
    {SourceTable::Land, RegisterTable::Land},
    {SourceTable::Tk25, RegisterTable::Tk25},
}};

// The files of the six register tables in the order of their building, and the work files of
// earlier runs that go with the old tables when new ones replace them.
std::vector<std::string> built_tables() {
  return {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"};
}
std::vector<std::string> leftovers() { return {"TEMP.DBF"}; }

// A table's name: its file name without the extension; another file's name as it is.
std::string_view table_name(std::string_view file) {
  const auto tables = built_tables();
  return std::find(tables.begin(), tables.end(), file) != tables.end() ? file.substr(0, file.find('.')) : file;
}

// The status text of a phase of replacing the tables. The old index files are erased (the
// step that names them) together with the old tables once every new table is in.
std::string_view install_status(InstallPhase phase) {
  switch (phase) {
    case InstallPhase::Aside:
      return "Alte Tabellen und Indexdateien beiseitelegen";
    case InstallPhase::In:
      return "Neue Tabellen einsetzen";
    case InstallPhase::RemoveOld:
      return "Indexdateien im BLATTIX-Verzeichnis löschen"_cp;
    case InstallPhase::PutBack:
      return "Alte Tabellen zurücklegen"_cp;
  }
  return {};
}

// The message of a failed step of replacing the tables or of putting the old ones back: the
// table or file and the step.
std::string install_message(const InstallStepFailure& f) {
  using Step = InstallStepFailure::Step;
  const std::string_view what = table_name(f.file);
  switch (f.step) {
    case Step::AsideFolder:
      return cat(what, ": Fehler beim Anlegen des Ordners für die alten Tabellen!"_cp);
    case Step::Record:
      return cat(what, ": Fehler beim Vermerken der neuen Tabellen!");
    case Step::Aside:
      return cat(what, ": Fehler beim Beiseitelegen!");
    case Step::In:
      return cat(what, ": Fehler beim Einsetzen der neuen Tabelle!");
    case Step::Commit:
      return cat(what, ": Fehler beim Abschließen des Austauschs!"_cp);
    case Step::State:
      return cat(what, ": Fehler beim Prüfen des abgebrochenen Austauschs!"_cp);
    case Step::RemoveNew:
      return cat(what, ": Fehler beim Herausnehmen der neuen Tabellen!");
    case Step::PutBack:
      return cat(what, ": Fehler beim Zurücklegen!"_cp);
    case Step::RemoveOld:
      return cat(what, ": Fehler beim Löschen der alten Dateien!"_cp);
  }
  return {};
}

// The reason of a failed install, on the lines after its message: its own reason and, when
// putting the old files back failed too, that step, its reason and where the old files stay. The
// next run puts them back unless the recovery stopped at a state that the user has to settle.
std::string install_reason(const InstallFailure& f) {
  using Step = InstallStepFailure::Step;
  if (!f.recovery) return f.reason;
  const std::string both = cat(f.reason, "\n", install_message(*f.recovery), "\n") + f.recovery->reason;
  // No folder kept: the old files are back, and only the flush after them failed.
  if (f.kept.empty()) return both;
  const std::string_view next = f.recovery->step == Step::State    ? "."
                                : f.recovery->step == Step::Commit ? "; der nächste Lauf behält die neuen Tabellen."_cp
                                                                   : "; der nächste Lauf legt sie zurück."_cp;
  return both + cat("\nDie alten Dateien bleiben in ", platform::path_text(f.kept), next);
}

// What a run finds of an earlier run, and settles before its own work. Only a run that had begun
// to replace the tables and did not finish was cut off; what a finished run could not remove (its
// old files, its work folder: named in its warning) is its leftover, as is the work folder of a
// run cut off before it replaced anything.
enum class CutRun {
  None,
  Begun,          // it had begun to replace the tables: its new ones go, the old ones come back
  OldFilesLeft,   // it had replaced them: its new tables stay, its old files go
  WorkFolderLeft, // it left only its work folder, which goes as this run's does
};

// The status text while the recovery settles an earlier run, by the phase it announces.
std::string_view cut_status(InstallPhase phase) {
  return phase == InstallPhase::RemoveOld
             ? "Übrig gebliebene alte Dateien eines früheren Laufs löschen"_cp
             : "Abgebrochenen Lauf gefunden: seine neuen Tabellen herausnehmen, alte Tabellen zurücklegen"_cp;
}

// What was found of an earlier run and done about it.
std::string_view cut_found(CutRun cut) {
  switch (cut) {
    case CutRun::None:
      return {};
    case CutRun::Begun:
      return "Ein abgebrochener Lauf hatte den Austausch der Tabellen begonnen; die alten Tabellen sind zurückgelegt."_cp;
    case CutRun::OldFilesLeft:
      return "Ein früherer Lauf hatte die Tabellen schon ausgetauscht; seine übrig gebliebenen alten Dateien sind "
             "gelöscht."_cp;
    case CutRun::WorkFolderLeft:
      return "Ein früherer Lauf hatte seinen Arbeitsordner hinterlassen."_cp;
  }
  return {};
}

// The register that stands in the target folder once an earlier run is settled.
std::string_view cut_stands(CutRun cut) {
  switch (cut) {
    case CutRun::None:
      return {};
    case CutRun::Begun:
      return "Im Zielordner steht wieder das alte Register.";
    case CutRun::OldFilesLeft:
    case CutRun::WorkFolderLeft:
      return "Das Register im Zielordner bleibt, wie es ist.";
  }
  return {};
}

// Why the caller may not run the maintenance mode in `target`, which it may not write: the
// folder, its owner, group and mode, who may, and what the caller can do instead.
std::string not_writable_text(const platform::Folder& target) {
  const struct stat& st = target.status();
  std::vector<std::string> who = {"root"};
  if ((st.st_mode & S_IWUSR) != 0 && st.st_uid != 0)
    who.push_back(cat(platform::user_text(st.st_uid), " (Eigentümer)"_cp));
  if ((st.st_mode & S_IWGRP) != 0) who.push_back("die Mitglieder der " + platform::group_text(st.st_gid));
  const std::string may = platform::enumeration(who);
  return cat("Der Ordner "_cp, platform::path_text(target.path()), " gehört "_cp, platform::user_text(st.st_uid)) +
         cat(" (", platform::group_text(st.st_gid), ", Rechte ", platform::mode_text(st.st_mode)) +
         cat("); ", platform::user_text(::geteuid()), " darf nicht in ihn schreiben. Den Wartungsmodus ") +
         cat(who.size() == 1 ? "darf" : "dürfen"_cp, " hier nur ", may, " ausführen.\n"_cp) + own_register_advice();
}

// Why the caller may not replace the old files `kept` (with their owners) in `target`, whose
// sticky bit lets only a file's owner, the folder's owner and root move a file: the folder, the
// files and whose they are, who may run the maintenance mode there, and what to do.
std::string sticky_text(const platform::Folder& target, const std::vector<TableInstall::OwnedFile>& kept) {
  const struct stat& st = target.status();
  std::string files;
  std::vector<uid_t> owners;
  for (const auto& file : kept) {
    files += (files.empty() ? "" : ", ") + platform::path_text(file.name);
    if (std::find(owners.begin(), owners.end(), file.owner) == owners.end()) owners.push_back(file.owner);
  }
  std::vector<std::string> whose;
  for (const uid_t owner : owners) whose.push_back(platform::user_text(owner));
  // Who may move every one of them: root, the folder's owner, and the owner of them all.
  std::vector<std::string> who = {"root"};
  if (st.st_uid != 0) who.push_back(cat(platform::user_text(st.st_uid), " (Eigentümer des Ordners)"_cp));
  if (owners.size() == 1 && owners[0] != 0 && owners[0] != st.st_uid) who.push_back(platform::user_text(owners[0]));
  const std::string may = platform::enumeration(who);
  const std::string folder = platform::path_text(target.path());
  return cat("Der Ordner ", folder, " hat das Sticky-Bit (", platform::group_text(st.st_gid)) +
         cat(", Rechte ", platform::mode_text(st.st_mode),
             "): darin dürfen nur der Eigentümer einer Datei, der Eigentümer des Ordners und root die Datei "
             "umbenennen oder löschen, und "_cp,
             files) +
         cat(kept.size() > 1 ? " gehören "_cp : " gehört "_cp, platform::enumeration(whose), ", nicht "_cp,
             platform::user_text(::geteuid())) +
         cat(who.size() > 1 ? ". Den Wartungsmodus dürfen hier nur "_cp : ". Den Wartungsmodus darf hier nur "_cp, may,
             " ausführen."_cp) +
         cat(" Abhilfe: ", who.size() > 1 ? "einer von ihnen" : "root",
             " lässt ihn laufen; soll jedes Mitglied der "_cp, platform::group_text(st.st_gid)) +
         cat(" das Register neu aufbauen dürfen, nimmt der Eigentümer des Ordners oder root ihm das Sticky-Bit "
             "(chmod -t "_cp,
             folder, ").");
}

// Why the run changes nothing in `target`, whose file system (on `mount`) keeps no owners and
// permissions: the folder, the file system, and where to build the register instead.
std::string without_modes_text(const platform::Folder& target, const platform::Mount& mount) {
  return cat(platform::path_text(target.path()), ": liegt auf einem Dateisystem vom Typ „"_cp, mount.type,
             "“ (eingehängt in "_cp) +
         cat(platform::path_text(mount.point),
             "), das keine Eigentümer und Rechte seiner Dateien kennt: jede zeigt, was das Einhängen allen gibt, "
             "und ein Lauf des Wartungsmodus kann dort weder zeigen, dass seine Ordner und Dateien die seinen sind, "
             "noch andere davon abhalten, in sie zu schreiben. Der Lauf ändert nichts. Abhilfe: das Register in "
             "einem Ordner auf einem Linux-Dateisystem (ext4, btrfs, xfs) bauen (BLATTIX_MAKEDATABASE_TARGET) und "
             "es von dort kopieren, oder diesen Datenträger mit einem solchen Dateisystem formatieren."_cp);
}

// What a run says at its end, in a box: its failure, or what its success leaves to be told.
struct Ending {
  std::string text;
  BoxIcon icon = BoxIcon::Stop;
};

// Takes the register's lock, trying again while another holds it until `wait` has passed. Between
// two tries the user's side goes on: a window stays painted and answers.
platform::FileLock lock_when_free(const platform::Place& file, std::chrono::milliseconds wait,
                                  platform::FileLock::Failure& failure) {
  using platform::FileLock;
  std::optional<FileLock> lock;
  wait_while(
      [&] {
        lock.emplace(FileLock::try_lock(file, FileLock::Mode::Exclusive, failure));
        return !*lock && failure.busy;
      },
      std::chrono::steady_clock::now() + wait);
  return std::move(*lock);
}

// The work folder of a run, inside the target folder (so that the finished tables move into the
// target by renaming, on one file system); removed with everything in it when the run ends.
constexpr std::string_view kStagingFolder = ".makedatabase";

// One run of the maintenance mode: the steps run while no earlier step failed; the first
// failure's message is kept for the closing box. The tables are built in a staging folder and
// replace the target's tables (and its index files) only when every step succeeded, all or
// nothing; a failed run leaves the target as it was.
class Run {
 public:
  explicit Run(MaintenanceSettings settings)
      : settings_(std::move(settings)),
        staging_(settings_.target / std::string(kStagingFolder)) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  bool ok() const { return !failed_; }

  // The target folder is held from here on: every later step works in the folder that was found.
  void check_target() {
    if (!platform::FFILE(platform::path_text(settings_.target / std::string(kTargetMarker))))
      return fail("Zielverzeichnis nicht gefunden!", platform::missing_file_reason(settings_.target, kTargetMarker));
    std::string error;
    target_ = platform::open_folder(settings_.target, error);
    if (!target_) return fail("Zielverzeichnis nicht gefunden!", error);
    // There nothing the run makes could be shown to be its own, nor kept from others: it changes
    // nothing there, and says so before it makes anything (its lock file first).
    if (const auto mount = platform::file_system_without_modes(*target_))
      return fail(std::string("Zielverzeichnis ohne Eigentümer und Rechte!"_cp), without_modes_text(*target_, *mount));
    install_.emplace(*target_, built_tables(), leftovers(), [this](InstallPhase phase) { announce(phase); },
                     settings_.before_install_change);
  }

  // Only those who may write the register folder may run the maintenance mode there; anyone else
  // is told so, with the folder's owner and mode and who may, before the lock is tried (whose
  // refusal would name the lock file, not the cause).
  void check_writable() {
    if (::faccessat(target_->fd(), ".", W_OK | X_OK, AT_EACCESS) == 0 || errno != EACCES) return;
    fail("Zielverzeichnis nicht beschreibbar!", not_writable_text(*target_));
  }

  // In a folder with the sticky bit a run can put no table in where an old file of another user
  // stands that it may not move aside: who may run it there is said before the lock is tried, so
  // that such a run makes no lock file of its own there either (one of the caller's alone would
  // shut out the very users who may).
  void check_replaceable() {
    const auto kept = install_->kept_by_sticky_bit();
    // A folder that cannot be listed is named by the step that lists it.
    if (!kept || kept->empty()) return;
    fail("Die alten Tabellen im Zielverzeichnis lassen sich nicht ersetzen!", sticky_text(*target_, *kept));
  }

  // Takes the register's lock for the rest of the run. While another holds it (another run, for
  // its whole work: only those who may change the register may open the lock file) the run says
  // so and waits a bounded time for it, then refuses to start and leaves the target to the holder.
  // The text stands only while the run waits.
  void lock_target() {
    using platform::FileLock;
    const platform::Place file{*target_, std::string(kRegisterLock)};
    FileLock::Failure failure;
    FileLock lock = FileLock::try_lock(file, FileLock::Mode::Exclusive, failure);
    if (!lock && failure.busy && settings_.lock_wait.count() > 0) {
      status(cat("Zielverzeichnis wird gerade bearbeitet: bis zu ", platform::whole_seconds_text(settings_.lock_wait),
                 " warten (") +
             cat("die Sperre hält "_cp, platform::lock_holders_text(file), ")"));
      lock = lock_when_free(file, settings_.lock_wait, failure);
      status("");
    }
    if (lock)
      lock_.emplace(std::move(lock));
    else if (failure.busy)
      // Any process that may write the lock file can hold it (a run of another member of the
      // folder's group, the set-up script, or a program that holds it and marks it): named, as far
      // as the caller may see, so that a lock held without end can be told from a run at work.
      fail("Zielverzeichnis wird gerade bearbeitet!",
           cat(platform::path_text(settings_.target), ": die Sperre ", kRegisterLock, " hält "_cp) +
               cat(platform::lock_holders_text(file),
                   ", ein anderer Lauf des Wartungsmodus oder ein Programm, das an den Tabellen arbeitet. Abhilfe: "
                   "warten, bis er sie freigibt, und den Lauf erneut starten; hält er sie ohne Ende, beendet ihn sein "
                   "Benutzer oder root."_cp));
    else if (const auto st = platform::look(file); st && !S_ISREG(st->st_mode))
      // A pipe or a link that someone who may write the register folder put at the lock file's
      // name: named with its owner and who may take it away.
      fail(cat(kRegisterLock, ": Fehler beim Sperren des Zielverzeichnisses!"), platform::not_a_lock_file(file, *st));
    else
      fail(cat(kRegisterLock, ": Fehler beim Sperren des Zielverzeichnisses!"), failure.reason);
  }

  // Puts back the old tables that a run cut off while it replaced them left aside, or removes
  // the old files that an earlier run left once it had replaced them, and says so and which
  // register stands then. A work folder that an earlier run left is taken for the run's own only
  // on proof (open_install_folder), before anything changes: anything else at its name stops the
  // run, which changes nothing and names it.
  void recover() {
    std::string error;
    found_work_ = open_install_folder(*target_, kStagingFolder, error);
    if (!found_work_ && !error.empty())
      return fail(cat(platform::path_text(staging_), ": Fehler beim Löschen des alten Arbeitsordners!"_cp), error);
    const InstallMark mark(*lock_);
    recovering_ = true;
    const auto f = install_->recover();
    recovering_ = false;
    if (f) {
      // A stop of the recovery changes nothing: the work folder found stays as well.
      found_work_.reset();
      return fail(install_message(*f), install_reason(*f));
    }
    cut_ = settling_;
    if (cut_ == CutRun::None && found_work_) cut_ = CutRun::WorkFolderLeft;
    if (cut_ != CutRun::None) status(cat(cut_found(cut_), " ", cut_stands(cut_)));
  }

  // Every source table that opens is checked before anything is written: one without a field
  // that the register takes from it (a table of another kind in its place) would give blank
  // values, one of another size than its header gives would lose the records beyond its count,
  // and a field of the right name but another type or width (two fields' names swapped) would
  // fill the register with values of another kind. A table that does not open is reported by its
  // own step.
  void check_sources() {
    status("Quelltabellen prüfen"_cp);
    for (const SourceTable source : kSourceTables) {
      const SourceTableLayout& layout = source_layout(source);
      Table t;
      if (!t.open(source_table(layout.name), OpenMode::SharedReadOnly)) continue;
      if (const std::string why = source_refusal(t, layout); !why.empty()) return fail(cat(layout.name, ": ", why));
    }
  }

  // A fresh staging folder, held from its make on; the work folder that an earlier run left (the
  // recovery proved it its own) goes first, through the descriptor that held it for the proof.
  void make_staging() {
    std::string error;
    // Tried once: where it fails, the failure names it.
    const auto found = std::exchange(found_work_, std::nullopt);
    if (found && !remove_install_folder(*found, staging_place(), error))
      return fail(cat(platform::path_text(staging_), ": Fehler beim Löschen des alten Arbeitsordners!"_cp), error);
    // Root's work folder in another user's target is that user's, as the tables made in it.
    work_ = make_install_folder(*target_, kStagingFolder, install_->run(), error);
    if (!work_) fail(cat(platform::path_text(staging_), kFailCreate), error);
  }

  // Main places and place parts into TEMP, sorted through a temporary index into ORT.
  void build_places() {
    status("Tabelle ORTREF nach TEMP kopieren");
    {
      Table ortref;
      if (!ortref.open(source_table("ORTREF"), OpenMode::SharedReadOnly))
        return fail(cat("ORTREF", kFailOpen), open_reason(ortref));
      if (!copy(ortref, source_field_names(SourceTable::OrtRef), work_file("TEMP.DBF")))
        return fail(cat("ORTREF", kFailCopy), ortref.error());
    }
    status("Tabelle ORTTLREF nach TEMP kopieren");
    Table temp;
    if (!temp.open(work_file("TEMP.DBF"), OpenMode::Exclusive)) return fail(cat("TEMP", kFailOpen), temp.error());
    if (std::string why; !append(temp, source_table("ORTTLREF"), source_field_names(SourceTable::OrtTlRef), why))
      return fail(cat("TEMP", kFailCopy), why);
    status("Tabelle TEMP indexieren");
    if (!temp.create_index(work_file("temp.ntx"), "AGS + Str(TYP,1,0) + ORT", place_key))
      return fail(cat("TEMP", kFailIndex), temp.error());
    temp.go_top();
    if (!temp.copy_to(work_file("ORT.DBF"), {})) return fail(cat("TEMP", kFailCopy), temp.error());
  }

  // Runs whenever the run holds the lock (the staging folder is then its own).
  void erase_temp() {
    if (!lock_ || !work_) return;
    const auto temp = platform::find_name_nocase(*work_, "TEMP.DBF");
    if (!temp) return;
    status("Tabelle TEMP löschen"_cp);
    static_cast<void>(platform::remove_file({*work_, *temp}));
    if (const auto index = platform::find_name_nocase(*work_, "temp.ntx"))
      static_cast<void>(platform::remove_file({*work_, *index}));
  }

  // Copies the listed fields of a source table into a new register table.
  void copy_table(std::string_view source, std::string_view alias, const std::vector<std::string>& fields) {
    status(cat("Tabelle ", source, " nach ", alias) + " kopieren");
    Table src;
    if (!src.open(source_table(source), OpenMode::SharedReadOnly)) return fail(cat(alias, kFailOpen), open_reason(src));
    if (!copy(src, fields, work_file(cat(alias, ".DBF")))) return fail(cat(alias, kFailCopy), src.error());
  }

  // The scramble step: every listed field of every record becomes KRYPT of its value.
  void scramble(std::string_view alias, const std::vector<std::string>& fields) {
    status(cat("Datenbank ", alias, " verschlüsseln"_cp));
    Table t;
    if (!t.open(work_file(cat(alias, ".DBF")), OpenMode::Exclusive)) return fail(cat(alias, kFailOpen), t.error());
    std::vector<std::size_t> positions;
    for (const std::string& f : fields) {
      const std::size_t p = t.field_pos(f);
      if (p == 0) return fail(cat(alias, ": Fehlendes Datenfeld ", f, "!"));
      positions.push_back(p);
    }
    scramble_records(t, positions);
    if (!t.commit()) fail(cat(alias, kFailWrite), t.error());
  }

  // TKKL: created with three fields, filled from TK50, TK100 and TK200, then scrambled.
  void build_tkkl() {
    status("Tabelle TKKL erzeugen");
    Table tkkl;
    if (!tkkl.create(work_file("TKKL.DBF"), table_definition(RegisterTable::TkKl).dbf_fields()))
      return fail(cat("TKKL", kFailCreate), tkkl.error());
    for (const Series& s : kSeries) {
      const SourceTableLayout& layout = source_layout(s.table);
      status(cat("Tabelle ", layout.name, " nach TKKL kopieren"));
      Table src;
      if (!src.open(source_table(layout.name), OpenMode::SharedReadOnly))
        return fail(cat(layout.name, kFailOpen), open_reason(src));
      for (src.go_top(); !src.eof(); src.skip()) {
        tkkl.append_blank();
        tkkl.put(1, src.get(layout.fields[0].name));
        tkkl.put(2, src.get(layout.fields[1].name));
        tkkl.put(3, s.type);
      }
    }
    status("Datenbank TKKL verschlüsseln"_cp);
    scramble_records(tkkl, {1, 2, 3});
    if (!tkkl.commit()) fail(cat("TKKL", kFailWrite), tkkl.error());
  }

  // Moves the finished tables into the target folder in place of its tables, index files and
  // leftover work files, all or nothing: a program start on this folder then builds every index
  // file anew.
  void install() {
    const InstallMark mark(*lock_);
    if (const auto f = install_->install(*work_)) {
      // Where putting the old files back failed too, the box says where they are.
      old_files_kept_ = f->recovery.has_value();
      return fail(install_message(*f), install_reason(*f));
    }
    const auto& left = install_->left_over();
    if (!left) return;
    warn(left->name_taken ? cat("Die alten Tabellen und Indexdateien sind gelöscht; an ihrem Ordner steht aber jetzt "
                                "etwas anderes, das bleibt, wie es ist.\n"_cp,
                                left->reason)
                          : cat("Die alten Tabellen und Indexdateien ließen sich nicht löschen; der nächste Lauf "
                                "löscht sie.\n"_cp,
                                left->reason));
  }

  // Removes the work folder that the run made, once it is done with it, through the descriptor
  // that holds it since its make (wherever it was moved), and its name only while that leads
  // there; or, where the run failed before it made one, the earlier run's that the recovery
  // proved its own. What is still there at the end is named (the next run removes the folder
  // where it is left); the run's result stands.
  void remove_work_folder() {
    const auto& held = work_ ? work_ : found_work_;
    if (!held) return;
    std::string error;
    if (remove_install_folder(*held, staging_place(), error)) return;
    const bool replaced = errno == EEXIST;
    warn(replaced ? cat("Der Arbeitsordner ", platform::path_text(staging_),
                        " wurde während des Laufs durch etwas anderes ersetzt, das bleibt, wie es ist; der eigene "
                        "Arbeitsordner des Laufs liegt geleert unter einem anderen Namen.\n"_cp,
                        error)
                  : cat("Der Arbeitsordner ", platform::path_text(staging_),
                        " ließ sich nicht löschen; der nächste Lauf löscht ihn.\n"_cp, error));
  }

  // What the run says at its end: its failure, then what it found of a cut-off run and which
  // register stands, and what it could not remove; after a success only where there is such a
  // thing to say.
  std::optional<Ending> ending() const {
    if (!failed_ && cut_ == CutRun::None && warnings_.empty()) return std::nullopt;
    Ending end;
    end.icon = failed_ ? BoxIcon::Stop : warnings_.empty() ? BoxIcon::Information : BoxIcon::Exclamation;
    // A failed run leaves the register as the recovery left it (unless its own old files could
    // not go back); a successful one put its own in.
    end.text = failed_ ? message_ : std::string("Die neuen Tabellen sind eingesetzt.");
    if (cut_ != CutRun::None)
      end.text += failed_ && !old_files_kept_ ? cat("\n", cut_found(cut_), " ", cut_stands(cut_))
                                              : cat("\n", cut_found(cut_));
    for (const std::string& warning : warnings_) end.text += "\n" + warning;
    return end;
  }

 private:
  // Shows the phase of replacing the tables; while the recovery runs, the phase of settling a
  // cut-off run, which counts as settled once the recovery is through.
  void announce(InstallPhase phase) {
    if (!recovering_) return status(install_status(phase));
    settling_ = phase == InstallPhase::RemoveOld ? CutRun::OldFilesLeft : CutRun::Begun;
    status(cut_status(phase));
  }

  // What the run could not finish although it succeeded, for its end.
  void warn(std::string text) { warnings_.push_back(std::move(text)); }

  // The first failure's message; a reason goes on a further line.
  void fail(std::string message, std::string_view reason = {}) {
    if (failed_) return;
    failed_ = true;
    message_ = std::move(message);
    if (!reason.empty()) message_.append("\n").append(reason);
  }

  // Why a source table did not open: the source folder's reason when that folder cannot be
  // listed, else the reader's (which names the file).
  std::string open_reason(const Table& t) const {
    if (const auto why = platform::folder_problem(settings_.source))
      return platform::path_text(settings_.source) + ": " + *why;
    return t.error();
  }

  static std::vector<std::string> source_field_names(SourceTable table) {
    return field_names(source_layout(table).dbf_fields());
  }

  static void status(std::string_view text) { services().status(StatusKind::Permanent, text); }

  fs::path source_table(std::string_view name) const {
    return platform::resolve_file_nocase(settings_.source / platform::fs_path(name), cat(name, ".DBF"));
  }
  // A work file by its name in the run's own work folder, held since it was made: every work file
  // is written, read and installed there, never through the folder's path.
  platform::FileAt work_file(std::string_view name) const {
    return platform::Place{*work_, platform::find_name_nocase(*work_, name).value_or(platform::fs_path(name).string())};
  }

  // The work folder's name in the target folder.
  platform::Place staging_place() const { return platform::Place{*target_, std::string(kStagingFolder)}; }

  static bool copy(Table& src, const std::vector<std::string>& fields, const platform::FileAt& to) {
    const auto present = fields_present(src, fields);
    return !present.empty() && src.copy_to(to, present);
  }

  // Appends the listed fields of the table `from` that both tables have; false with the reason.
  bool append(Table& dst, const fs::path& from, const std::vector<std::string>& fields, std::string& why) const {
    Table src;
    if (!src.open(from, OpenMode::SharedReadOnly)) {
      why = open_reason(src);
      return false;
    }
    std::vector<std::string> both;
    for (const std::string& f : fields_present(src, fields))
      if (dst.field_pos(f) != 0) both.push_back(f);
    if (!both.empty() && dst.append_from(from, both)) return true;
    why = dst.error();
    return false;
  }

  const MaintenanceSettings settings_;
  const fs::path staging_;
  std::optional<platform::Folder> target_;
  std::optional<platform::Folder> work_;
  // The work folder that an earlier run left, proven the run's own.
  std::optional<platform::Folder> found_work_;
  std::optional<TableInstall> install_;
  std::optional<platform::FileLock> lock_;
  bool recovering_ = false;
  CutRun settling_ = CutRun::None;  // while the recovery runs
  CutRun cut_ = CutRun::None;       // once it is through
  bool old_files_kept_ = false;
  bool failed_ = false;
  std::string message_;
  std::vector<std::string> warnings_;
};

// The steps of a run; what it says at its end (Run::ending). The run's lock and its work folder
// are gone when this returns.
std::optional<Ending> run_steps(const MaintenanceSettings& settings) {
  Run run(settings);
  run.check_target();
  if (run.ok()) run.check_writable();
  if (run.ok()) run.check_replaceable();
  if (run.ok()) run.lock_target();
  if (run.ok()) run.recover();
  if (run.ok()) run.check_sources();
  if (run.ok()) run.make_staging();
  if (run.ok()) run.build_places();
  run.erase_temp();
  if (run.ok()) run.scramble("ORT", character_field_names(table_definition(RegisterTable::Lokal).dbf_fields()));
  for (const auto& [from, to] : kCopiedTables) {
    const TableDefinition& table = table_definition(to);
    if (run.ok()) run.copy_table(source_layout(from).name, table.name(), field_names(table.dbf_fields()));
    if (run.ok()) run.scramble(table.name(), character_field_names(table.dbf_fields()));
  }
  if (run.ok()) run.build_tkkl();
  if (run.ok()) run.install();
  run.remove_work_folder();
  return run.ending();
}

}  // namespace

bool is_makedatabase_word(std::string_view arg) { return platform::cp1252_iequal(arg, "service:makedatabase"); }

bool MAKEDATABASE(const MaintenanceSettings& settings) {
  Services& ui = services();
  const std::string caption = settings.cProgName + " Service";
  ui.pointer(Pointer::Hourglass);
  auto notice = ui.wait_notice(
      caption, cat("Die Datenbanken werden generiert und verschlüsselt!"_cp, "\n\n", "Das nimmt etwas Zeit in Anspruch!"));

  // The run works beside the user's side, whose windows answer meanwhile. The box waits for the
  // user: by then no lock is held, so a program started meanwhile opens the register that stands.
  std::optional<Ending> ending;
  ui.run_aside([&settings, &ending] { ending = run_steps(settings); });

  notice.reset();
  ui.pointer(Pointer::Normal);
  // The progress text of the last step gives way: the box, or the end of the program, says how
  // the run ended.
  ui.status(StatusKind::Permanent, "");
  if (!ending) return true;
  ui.sound(ending->icon == BoxIcon::Stop          ? "SystemHand"
           : ending->icon == BoxIcon::Exclamation ? "SystemExclamation"
                                                  : "SystemAsterisk");
  ui.message_box(caption, cat(ending->text, kCrLf, "Das Programm wird beendet!"), ending->icon,
                 {platform::path_text(settings.target), platform::path_text(settings.source)});
  // What a successful run could not remove holds only old files: the new register stands whole.
  return ending->icon != BoxIcon::Stop;
}

}  // namespace bx::core
