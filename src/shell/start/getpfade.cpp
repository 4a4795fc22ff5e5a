#include "shell/start/getpfade.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/functions/ini_func.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/computer_info.h"
#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/files.h"
#include "platform/sys/folders.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/made_file.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/profile_values.h"
#include "shell/web/maker_site.h"

namespace bx::shell {

using namespace platform::literals;

namespace {

constexpr const char* kIndexFile = "tkmenr.ntx";

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string folder_text(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Folders the program makes for the user: readable by others, written by the user alone.
constexpr mode_t kUserFolderMode = 0755;

// Why a folder could not be made, as a line that names it: the first part of its path that is
// missing or stands in the way, with its own reason, and for a missing part the folder it would
// be made in where the user may not write that one ("/" too), with its reason; after the folder
// in brackets where that part is another. Learnt by walking the path through the door, so asking
// makes no folder.
std::string unmade_folder_line(const std::string& folder) {
  const std::filesystem::path target = platform::fs_path(folder);
  std::filesystem::path part;
  std::string why;
  // The folder the walk stands in: first "/" or the working folder.
  std::optional<platform::Folder> parent = platform::open_folder(target.is_absolute() ? "/" : ".", why);
  why.clear();
  if (target.is_absolute()) part = "/";
  for (const auto& component : target.relative_path()) {
    if (component.empty()) continue;  // after a closing "/"
    part /= component;
    std::string error;
    auto held = platform::open_folder(part, error);
    if (held) {
      parent = std::move(held);
      continue;
    }
    const bool missing = errno == ENOENT;
    why = std::move(error);
    if (missing && parent && ::faccessat(parent->fd(), ".", W_OK | X_OK, AT_EACCESS) != 0)
      why += "; " + platform::path_text(parent->path()) + ": " + platform::error_text(errno);
    break;
  }
  if (why.empty() && parent) {
    const int e = ::faccessat(parent->fd(), ".", W_OK | X_OK, AT_EACCESS) != 0 ? errno : EEXIST;
    why = platform::path_text(parent->path()) + ": " + platform::error_text(e);
  }
  const std::string shown = platform::path_text(target.lexically_normal());
  const std::string bare = !shown.empty() && shown.back() == '/' ? shown.substr(0, shown.size() - 1) : shown;
  return why.starts_with(bare + ": ") ? why : bare + " (" + why + ")";
}

// Why the help/ or UserData/ folder that the program keeps in the user's folder is not the
// user's own (another user's, or others may write it). A folder of the two that is missing or
// cannot be opened is left to the steps that make it.
std::optional<std::string> not_users_inner_folders(const platform::Folder& folder) {
  for (const char* name : {"help", "UserData"}) {
    if (!platform::look(platform::Place{folder, name})) continue;
    std::string error;
    if (const auto inner = platform::open_folder_at(folder, name, error))
      if (auto why = platform::not_own_folder(*inner)) return why;
  }
  return std::nullopt;
}

// The user's folder chosen, held open, and its path text ending in "/".
struct UserFolder {
  platform::Folder folder;
  std::string text;
};

// The folder `folder` as the user's folder, made where missing, where it and its help/ and
// UserData/ are the user's own; else nothing, and `tried` gets why it could not be made or used,
// `refused` why it was made but is not the user's own.
std::optional<UserFolder> take_user_folder(const std::string& folder, std::vector<std::string>& tried,
                                           std::vector<std::string>& refused) {
  std::string error;
  bool not_own = false;
  auto made = platform::own_folder(platform::fs_path(folder), error, kUserFolderMode, &not_own);
  if (!made && not_own) {
    tried.push_back(error);
    refused.push_back(std::move(error));
    return std::nullopt;
  }
  if (!made) {
    tried.push_back(unmade_folder_line(folder));
    return std::nullopt;
  }
  if (auto why = not_users_inner_folders(*made)) {
    tried.push_back(*why);
    refused.push_back(std::move(*why));
    return std::nullopt;
  }
  return UserFolder{std::move(*made), folder_text(folder)};
}

// The user's folder, the first that can be made and is the user's own: below XDG_DATA_HOME; on
// a network installation below the program folder's user/ for the logged-on user; below the home
// folder. Nothing when there is none; `tried` then lists the folders tried, each with why it
// could not be made or used. `refused` gets the reason for each folder that was made but is
// not the user's own.
std::optional<UserFolder> choose_user_folder(const std::string& program_folder, std::vector<std::string>& tried,
                                             std::vector<std::string>& refused) {
  const auto take = [&](const std::string& folder) { return take_user_folder(folder, tried, refused); };
  if (const std::string xdg = env("XDG_DATA_HOME"); !xdg.empty())
    if (auto chosen = take(folder_text(xdg) + "blattix")) return chosen;
  if (PFADE.lNetzwerk) {
    if (const std::string user = platform::GETNETUSERNAME(); !user.empty()) {
      // user/, which every user shares for a folder of his own, made with the sticky bit where it
      // is missing; where it cannot be made, the user's folder in it fails with the reason.
      std::string error;
      if (const auto program = platform::open_folder(platform::fs_path(program_folder), error))
        static_cast<void>(platform::shared_folder_at(*program, "user", error));
      if (auto chosen = take(program_folder + "user/" + user)) return chosen;
    }
  }
  if (const std::string home = env("HOME"); !home.empty())
    if (auto chosen = take(folder_text(home) + ".local/share/blattix")) return chosen;
  return std::nullopt;
}

// Opens (makes where missing) the folder `name` in the user's folder; nothing, with the reason,
// when it cannot be made or is not the user's own.
std::optional<platform::Folder> users_inner_folder(const platform::Folder& user, const char* name, std::string& why) {
  auto inner = platform::make_folder_at(user, name, kUserFolderMode, why);
  if (!inner) return std::nullopt;
  if (auto refused = platform::not_own_folder(*inner)) {
    why = std::move(*refused);
    return std::nullopt;
  }
  return inner;
}

// Whether the regular file `name` is in `folder` (a link judged by the door's rule).
bool file_in(const platform::Folder& folder, const std::string& name) {
  std::string error;
  const auto place = platform::find_place(folder, platform::fs_path(name).string(), platform::LastLink::Follow, error);
  if (!place) return false;
  const auto st = platform::look(*place);
  return st && S_ISREG(st->st_mode);
}

// Copies the listed file into the target folder when it is missing there or older by calendar
// day. A failed copy is not reported here; the caller checks what arrived and gives the reason
// returned (empty when nothing failed).
std::string copy_when_newer(const platform::DirEntry& source, const platform::Folder& target) {
  std::string error;
  const auto place = platform::find_place(target, platform::fs_path(source.name).string(), platform::LastLink::Follow, error);
  if (!place) return error;
  if (const auto st = platform::look(*place); st && S_ISREG(st->st_mode) && !(source.date > platform::local_date(st->st_mtime)))
    return {};
  std::string bytes;
  if (!platform::read_file(platform::fs_path(source.folder + source.name), bytes, platform::kReadLimit, error))
    return error;
  const auto written = platform::write_file_atomically(*place, bytes);
  return written ? std::string() : written.error();
}

// Why the program's files did not arrive, one reason a line: for each mask, why its source is
// missing, when none of them listed a file; else why the copy of the first one listed failed.
std::string copy_reasons(const std::vector<std::string>& masks, const std::vector<platform::DirEntry>& listed,
                         const std::string& first_copy) {
  if (!listed.empty()) return first_copy.empty() ? std::string() : "\n" + first_copy;
  std::string why;
  for (const std::string& mask : masks)
    why += "\n" + platform::missing_file_reason(platform::fs_path(platform::GETPATHALONE(mask)),
                                                platform::GETPATHCOMPONENTS(mask));
  return why;
}

// Removes the index file whose absence makes the opening renew all index files. Its name goes,
// never a file that a link there leads to.
void remove_index_file(const std::optional<platform::Folder>& user) {
  std::string error;
  const auto folder = PFADE.cIndex == PFADE.cBenutzer && user ? user : platform::open_folder(platform::fs_path(PFADE.cIndex), error);
  if (!folder) return;
  if (const auto name = platform::find_name_nocase(*folder, kIndexFile)) {
    if (platform::remove_file(platform::Place{*folder, *name})) platform::sync_folder(*folder);
  }
}

void write_copyright(const std::string& ini) {
  library::WRITEINISTRING("Copyright", "Copyright", std::string(kMakerFirm), ini);
  library::WRITEINISTRING("Copyright", "Version", cProgName + " " + cVersion, ini);
}

// The program version whose change a start carried out last for this user, recorded where the
// settings file could not take the new version (it is read-only, or the user may not change it):
// without the record such a file would have the index files renewed and its notice shown at
// every start.
constexpr const char* kVersionChangeRecord = ".version-change";
constexpr std::uint64_t kVersionChangeRecordLimit = 256;

std::string version_change_line() { return cProgName + " " + cVersion + "\r\n"; }

bool version_change_done(const std::optional<platform::Folder>& user) {
  std::string bytes, error;
  return user &&
         platform::read_file(platform::Place{*user, kVersionChangeRecord}, bytes, kVersionChangeRecordLimit, error) &&
         bytes == version_change_line();
}

void record_version_change(const std::optional<platform::Folder>& user) {
  // A record that cannot be written only lets the next start carry out the change again.
  if (user)
    static_cast<void>(platform::write_file_atomically(platform::Place{*user, kVersionChangeRecord}, version_change_line()));
}

// Removes a settings file of an older major version. A link in its place is not removed
// through: what it leads to is no file of the start's, so the settings stay as they are.
platform::WriteStatus remove_settings(const std::string& ini) {
  std::string error;
  if (const auto place = platform::find_place(platform::fs_path(ini), platform::LastLink::Keep, error)) {
    if (const auto st = platform::look(*place); st && S_ISLNK(st->st_mode))
      return platform::WriteStatus::failure(std::string("Nicht gelöscht: "_cp) +
                                            platform::no_regular_file(place->path(), st->st_mode));
  }
  return platform::ini::remove_file(platform::fs_path(ini));
}

void check_version(bool development, const std::optional<platform::Folder>& user_folder, const StartMessage& message) {
  const std::string shared = shared_ini();
  const std::string user = user_ini();
  const bool separate = PFADE.cIndex != PFADE.cBenutzer;
  const double found = ini_version(library::GETINISTRING("Copyright", "Version", shared));
  const double program = ini_version(cVersion);
  if (!(program > found)) return;
  const bool first = !version_change_done(user_folder);
  bool taken = true;  // whether the shared settings file is gone or records the program's version
  std::string kept;   // why a settings file of an older major version was not removed
  if (!development && std::trunc(program) > std::trunc(found)) {
    // A file that may not be removed keeps its settings, and the user's file beside it keeps
    // theirs: they belong to the version that the shared file goes on recording.
    if (const auto removed = remove_settings(shared); !removed) {
      taken = false;
      kept = removed.error();
    } else if (separate) {
      if (const auto removed_user = remove_settings(user); !removed_user) kept = removed_user.error();
    }
  } else {
    taken = library::WRITEINISTRING("Copyright", "Version", cProgName + " " + cVersion, shared);
    if (separate) library::WRITEINISTRING("Copyright", "Version", cProgName + " " + cVersion, user);
  }
  // An earlier start of this version renewed the index files and told of a file it kept.
  if (!first) return;
  remove_index_file(user_folder);
  if (!taken) record_version_change(user_folder);
  if (!kept.empty())
    message(cProgName,
            std::string("Die Einstellungen einer älteren Version bleiben erhalten und werden nicht geändert:\n"_cp) + kept);
}

}  // namespace

bool GETPFADE(const Installation& installation, const StartMessage& message) {
  bool ok = true;
  std::string text;
  bool development = false;
  PFADE.lNetzwerk = false;
  const std::string program_folder = folder_text(installation.program_folder);
  const std::string program_data = folder_text(installation.program_data);
  // The user's folder, held from here on: every file the start puts into it is made there.
  std::optional<platform::Folder> user_folder;
  // The folders tried for it, and those passed over as not the user's own, with the reasons.
  std::vector<std::string> tried, refused;

  const int drive = platform::GETDRIVETYPDATEI(program_folder);
  if (drive == platform::kDriveUnknown || drive == platform::kDriveNoRoot) {
    text = "Error on access to directory\n" + program_folder;
    ok = false;
  } else if (drive == platform::kDriveRemote) {
    PFADE.lNetzwerk = true;
    PFADE.cDaten = PFADE.cIndex = program_data;
    PFADE.cBenutzer.clear();
  } else if (program_folder != program_data && platform::FFILE(program_folder + "blattix.aef")) {
    // Development marker: everything in the program-data folder. Where the program's own files
    // lie in the program-data folder (an installed program), a file of that name there is the
    // maintenance mode's mark of the register's folder, and the installation is a local one.
    // That folder is then the user's folder, by the rules of every user's folder: where it stands
    // but is not the user's own (a folder that the group may write), it is passed over for the
    // user's folder of an installed program, and the start says so. A missing one fails where it
    // is needed, as a missing register does.
    PFADE.cDaten = program_data;
    std::string error;
    if (!platform::open_folder(platform::fs_path(program_data), error)) {
      development = true;
    } else if (auto chosen = take_user_folder(program_data, tried, refused)) {
      development = true;
      user_folder = std::move(chosen->folder);
    }
    PFADE.cIndex = PFADE.cBenutzer = development ? program_data : std::string();
  } else {
    PFADE.cDaten = program_data;
    PFADE.cIndex.clear();
    PFADE.cBenutzer.clear();
  }

  if (ok && !development) {
    auto chosen = choose_user_folder(program_folder, tried, refused);
    if (!chosen) {
      // The folders that could not be made or used, one a line with the reason.
      text = "Error on create the programs data directory";
      for (const std::string& folder : tried) text += "\n" + folder;
      if (tried.empty()) text += "\nXDG_DATA_HOME und HOME sind nicht gesetzt";
      ok = false;
    } else {
      // A folder passed over for another is told, and the start goes on.
      for (const std::string& why : refused)
        message(cProgName, why + std::string("\nDas Programm verwendet stattdessen den Ordner "_cp) + chosen->text);
      PFADE.cBenutzer = chosen->text;
      user_folder = std::move(chosen->folder);
      if (!PFADE.lNetzwerk) PFADE.cIndex = PFADE.cBenutzer;
    }
  }

  if (ok && !development) {
    // Help pages into help/ of the user's folder, the order form beside the INI file.
    std::string why;
    const auto help = users_inner_folder(*user_folder, "help", why);
    const std::vector<std::string> masks = {program_folder + "help/*.html", program_folder + "info/bestellen.pdf"};
    const auto listed = platform::DIRECTORYA(masks);
    if (!help) {
      text = "Error on copy files to\n" + PFADE.cBenutzer + "\n" + why;
      ok = false;
    } else {
      const auto target_of = [&](const platform::DirEntry& e) -> const platform::Folder& {
        return e.folder == program_folder + "help/" ? *help : *user_folder;
      };
      std::string first_copy;
      for (const auto& e : listed) {
        std::string copy_error = copy_when_newer(e, target_of(e));
        if (&e == &listed.front()) first_copy = std::move(copy_error);
      }
      if (listed.empty() || !file_in(target_of(listed.front()), listed.front().name)) {
        // The folder the files go to, and on further lines why they did not arrive.
        text = "Error on copy files to\n" + PFADE.cBenutzer + copy_reasons(masks, listed, first_copy);
        ok = false;
      }
    }
  }

  if (ok && !development) {
    const std::string user_data = PFADE.cBenutzer + "UserData/";
    std::string why;
    const auto folder = users_inner_folder(*user_folder, "UserData", why);
    bool copied = folder.has_value();
    if (!copied) {
      why = "\n" + why;
    } else {
      const std::vector<std::string> masks = {program_folder + "UserData/demo.dat"};
      const auto listed = platform::DIRECTORYA(masks);
      const std::string first_copy = listed.empty() ? std::string() : copy_when_newer(listed.front(), *folder);
      copied = !listed.empty() && file_in(*folder, listed.front().name);
      if (!copied) why = copy_reasons(masks, listed, first_copy);
    }
    if (!copied) {
      text = "Error on copy files to\n" + user_data + why;
      ok = false;
    }
  }

  // Help from a network folder: the help's zone setting (nothing to set here, see docs/not-done.md).
  if (ok && PFADE.lNetzwerk && platform::GETDRIVETYPDATEI(PFADE.cBenutzer) == platform::kDriveRemote)
    platform::SETREGCHMHELP();

  // An INI file that cannot be read as one (a device, a folder, a huge file) stops the start
  // before anything reads or replaces it.
  for (const std::string& ini : {shared_ini(), user_ini()}) {
    if (!ok) break;
    if (const auto why = platform::ini::read_problem(platform::fs_path(ini))) {
      text = "Error on read INI-file\n" + *why;
      ok = false;
    }
  }

  if (ok && platform::FFILE(shared_ini())) check_version(development, user_folder, message);

  const bool separate = PFADE.cIndex != PFADE.cBenutzer;
  if (ok) {
    if (!platform::FFILE(shared_ini())) write_copyright(shared_ini());
    if (separate && !platform::FFILE(user_ini())) write_copyright(user_ini());
    if (!platform::FFILE(shared_ini())) {
      text = "Error on create INI-file\n" + shared_ini();
      ok = false;
    } else if (separate && !platform::FFILE(user_ini())) {
      text = "Error on create INI-file\n" + user_ini();
      ok = false;
    }
  }

  if (!ok && !text.empty()) message(cProgName, text);
  return ok;
}

}  // namespace bx::shell
