/*
 * Words the German texts for a register that does not open or has to be waited for: being rebuilt,
 * left by a cut-off run, or not built yet. The opening chooses among them by the mark and the
 * tables it saw; the functions here look up folder rights and lock holders when they are called.
 * Where the user has to act, the text closes with the build command and then with who may run it.
 */
#include "core/register/opening_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "core/register/open_close.h"
#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "platform/text/sentences.h"

namespace bx::core {

using namespace platform::literals;
using platform::unseen_lock_text;

namespace {

// The command a box advises where the opening was given none.
constexpr std::string_view kMaintenanceCommand = "blattix service:makedatabase";

// The command that builds the register, on a line of its own (so that it can be taken as it stands).
std::string command_line(const RegisterPaths& paths) {
  // The leading blank joins this to the advice sentence before it.
  return " Der Befehl dazu:\n" + (paths.build_command.empty() ? std::string(kMaintenanceCommand) : paths.build_command);
}

// The folder a run writes into: the data folder, or where that is missing the nearest folder above
// it that is there (the set-up makes the rest). Nothing where none opens.
std::optional<platform::Folder> run_folder(const RegisterFolders& folders) {
  if (folders.data()) return folders.data()->folder();
  std::filesystem::path path = platform::fs_path(folders.paths().cDaten);
  // A path with a slash at its end has an empty last part, and its parent is the same folder:
  // "/a/b/" gives "/a/b". Without this step the first climb would try that folder twice.
  if (!path.has_filename()) path = path.parent_path();
  for (;;) {
    std::string error;
    if (auto held = platform::open_folder(path, error)) return held;
    // Ends the climb at the root or at an empty path, whose parent would be itself again.
    if (!path.has_relative_path()) return std::nullopt;
    path = path.parent_path();
  }
}

// Who may run the maintenance mode on the register: whoever may write its folder (its owner, the
// folder's group or everyone, as the mode lets them, and root), as a sentence.
std::string who_may_run(const RegisterFolders& folders) {
  const auto folder = run_folder(folders);
  // The messages append this text as it is, so without a folder they simply end after the command.
  if (!folder) return {};
  const struct stat& st = folder->status();
  std::string who;
  if ((st.st_mode & S_IWOTH) != 0) {
    who = "jeder Benutzer";
  } else {
    who = platform::user_text(st.st_uid);
    if ((st.st_mode & S_IWGRP) != 0) who += ", die Mitglieder der " + platform::group_text(st.st_gid);
    // An owner that is root is already named by user_text.
    if (st.st_uid != 0) who += " und root";
  }
  std::string text = "\nDas darf, wer in " + platform::path_text(folder->path()) + " schreiben darf: " + who +
                     " (Rechte " + platform::mode_text(st.st_mode) + ").";
  // The sentence above follows the mode bits; this asks the system about the effective user of
  // this process. Adding or renaming files in a folder takes both write and search permission. The
  // check goes through the held descriptor, so it concerns the same folder whose status was read.
  if (::faccessat(folder->fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) text += "\n" + own_register_advice();
  return text;
}

// The register's lock file in the data folder (which is open).
platform::Place lock_file(const RegisterFolders& folders) {
  return platform::Place{folders.data()->folder(), std::string(kRegisterLock)};
}

std::string listed(const std::vector<std::string_view>& names) {
  std::string text;
  for (const std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

}  // namespace

// The mark is looked at afresh once the opening has given up, so it may be gone by now; the text
// then says only that the register is being rebuilt.
std::string busy_message(const RegisterFolders& folders, platform::Mark mark) {
  const std::string& folder = folders.paths().cDaten;
  // lock_file dereferences the data folder, hence the second condition.
  if (mark == platform::Mark::Unseen && folders.data())
    return "Das Register in " + folder +
           "\nwird vielleicht gerade vom Wartungsmodus neu aufgebaut: ein Lauf hat auf " + std::string(kRegisterLock) +
           " vermerkt, dass er die Tabellen austauscht, und " + unseen_lock_text(lock_file(folders)) +
           std::string(". Er kann auch abgebrochen worden sein.\nAbhilfe: das Programm später erneut starten; steht der "
                       "Vermerk dann noch, den Wartungsmodus noch einmal laufen lassen; er bringt das Register "
                       "wieder in Ordnung."_cp) +
           command_line(folders.paths()) + who_may_run(folders);
  std::string text = "Das Register in " + folder + "\nwird gerade vom Wartungsmodus neu aufgebaut!";
  if (mark == platform::Mark::Held && folders.data())
    text += "\nDie Sperre " + std::string(kRegisterLock) + std::string(" hält "_cp) +
            platform::lock_holders_text(lock_file(folders)) + std::string("."_cp);
  return text;
}

// The wait is what is left until the deadline, not the full span: after 4 of 10 seconds a further
// opening announces 6. A mark that is held or unseen implies an open data folder, which lock_file
// needs here.
std::string waiting_text(const RegisterFolders& folders, platform::Mark mark, std::chrono::milliseconds wait) {
  const std::string longest = ": bis zu " + platform::whole_seconds_text(wait) + " warten";
  if (mark == platform::Mark::Unseen)
    return "Vielleicht tauscht der Wartungsmodus die Tabellen in " + folders.paths().cDaten + " aus (" +
           unseen_lock_text(lock_file(folders)) + ")" + longest;
  return "Der Wartungsmodus tauscht die Tabellen in " + folders.paths().cDaten + std::string(" aus (die Sperre hält "_cp) +
         platform::lock_holders_text(lock_file(folders)) + ")" + longest;
}

// The opening gives either missing tables, found before any server opened, or the failure of a
// server while all six tables stood.
std::string cut_message(const RegisterFolders& folders, const std::vector<std::string_view>& missing,
                        const std::string& failure) {
  std::string text = "Ein Lauf des Wartungsmodus in " + folders.paths().cDaten +
                     std::string("\nwurde abgebrochen, während er die Tabellen austauschte: das Register ist nicht "
                                 "vollständig."_cp);
  if (!missing.empty()) text += (missing.size() == 1 ? "\nEs fehlt: " : "\nEs fehlen: ") + listed(missing);
  if (!failure.empty()) text += "\n" + failure;
  return text + "\nAbhilfe: den Wartungsmodus noch einmal laufen lassen; er bringt das Register wieder in Ordnung." +
         command_line(folders.paths()) + who_may_run(folders);
}

std::string no_register_message(const RegisterFolders& folders) {
  const std::string& folder = folders.paths().cDaten;
  // Without an open data folder the opening comes here only when the system reported it as not
  // existing, so "fehlt" holds.
  std::string text = folders.data() ? "In " + folder + " ist noch kein Register: keine seiner Tabellen ist da."
                                    : "Noch kein Register: der Ordner " + folder + " fehlt.";
  return text + "\nAbhilfe: das Register mit dem Wartungsmodus aufbauen." + command_line(folders.paths()) +
         who_may_run(folders);
}

// "einen von ihnen" refers to the people who_may_run has just listed, so this text has to follow
// that sentence.
std::string own_register_advice() {
  return "Wer das nicht darf, bittet einen von ihnen darum oder baut sich ein eigenes Register in einem Ordner, in "
         "den er schreiben darf: in den Quellen des Programms mit BLATTIX_REGISTER_DIR=<eigener Ordner> "
         "scripts/register <Build-Ordner>, und startet BLATTIX dann mit demselben BLATTIX_REGISTER_DIR.";
}

}  // namespace bx::core
