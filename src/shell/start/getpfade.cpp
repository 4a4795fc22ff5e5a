#include "shell/start/getpfade.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "library/functions/ini_func.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/computer_info.h"
#include "platform/sys/error_text.h"
#include "platform/sys/files.h"
#include "platform/sys/folders.h"
#include "platform/sys/fs_path.h"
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

// Why a folder could not be made: the first part of its path that stands in the way and what is
// wrong with it. Learnt by looking only, so asking makes no folder.
struct UnmadeFolder {
  std::string part;
  std::string why;
  std::string text() const { return part + ": " + why; }
};

UnmadeFolder unmade_folder_reason(const std::string& folder) {
  const std::filesystem::path target = platform::fs_path(folder);
  const auto failed = [](const std::filesystem::path& part, int error) {
    return UnmadeFolder{platform::path_text(part), platform::error_text(error)};
  };
  std::filesystem::path part;
  std::filesystem::path parent = target.is_absolute() ? std::filesystem::path() : std::filesystem::path(".");
  for (const auto& component : target) {
    if (component.empty()) continue;  // after a closing "/"
    part /= component;
    struct stat st {};
    if (::stat(part.c_str(), &st) != 0) {
      const int error = errno;
      // A missing part in a folder that cannot be written: the folder is in the way.
      if (error == ENOENT && !parent.empty() && ::access(parent.c_str(), W_OK | X_OK) != 0)
        return failed(parent, errno);
      return failed(part, error);
    }
    if (!S_ISDIR(st.st_mode)) return failed(part, ENOTDIR);
    parent = part;
  }
  if (::access(part.c_str(), W_OK | X_OK) != 0) return failed(part, errno);
  return failed(part, EEXIST);
}

// The user's folder, the first that can be made: below XDG_DATA_HOME; on a network
// installation below the program folder's user/ for the logged-on user; below the home folder.
// Empty when none can be made; `tried` then lists the folders tried, each with why it could not
// be made.
std::string make_user_folder(const std::string& program_folder, std::vector<std::string>& tried) {
  const auto made = [&tried](const std::string& folder) {
    if (platform::DIRMAKEPATH(folder)) return true;
    const UnmadeFolder reason = unmade_folder_reason(folder);
    tried.push_back(reason.part == folder ? reason.text() : folder + " (" + reason.text() + ")");
    return false;
  };
  if (const std::string xdg = env("XDG_DATA_HOME"); !xdg.empty()) {
    const std::string folder = folder_text(xdg) + "blattix";
    if (made(folder)) return folder_text(folder);
  }
  if (PFADE.lNetzwerk) {
    if (const std::string user = platform::GETNETUSERNAME(); !user.empty()) {
      const std::string folder = program_folder + "user/" + user;
      if (made(folder)) return folder_text(folder);
    }
  }
  if (const std::string home = env("HOME"); !home.empty()) {
    const std::string folder = folder_text(home) + ".local/share/blattix";
    if (made(folder)) return folder_text(folder);
  }
  return {};
}

std::optional<std::chrono::year_month_day> file_date(const std::string& file) {
  const auto listed = platform::DIRECTORYA({file});
  if (listed.empty()) return std::nullopt;
  return listed.front().date;
}

// Copies the listed file into the target folder when it is missing there or older by calendar
// day. A failed copy is not reported here; the caller checks what arrived and gives the reason
// returned (empty when nothing failed).
std::string copy_when_newer(const platform::DirEntry& source, const std::string& target_folder) {
  const std::string target = target_folder + source.name;
  if (const auto date = file_date(target); date && !(source.date > *date)) return {};
  std::string bytes, error;
  if (!platform::read_file(platform::fs_path(source.folder + source.name), bytes, platform::kReadLimit, error))
    return error;
  const auto written = platform::write_file_atomically(platform::fs_path(target), bytes);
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

void remove_index_file() {
  if (const auto found = platform::find_file_nocase(platform::fs_path(PFADE.cIndex), kIndexFile)) {
    std::error_code ec;
    std::filesystem::remove(*found, ec);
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

bool version_change_done() {
  std::string bytes, error;
  return platform::read_file(platform::fs_path(PFADE.cBenutzer + kVersionChangeRecord), bytes,
                             kVersionChangeRecordLimit, error) &&
         bytes == version_change_line();
}

void record_version_change() {
  // A record that cannot be written only lets the next start carry out the change again.
  static_cast<void>(platform::write_file_atomically(platform::fs_path(PFADE.cBenutzer + kVersionChangeRecord),
                                                    version_change_line()));
}

void check_version(bool development, const StartMessage& message) {
  const std::string shared = shared_ini();
  const std::string user = user_ini();
  const bool separate = PFADE.cIndex != PFADE.cBenutzer;
  const double found = ini_version(library::GETINISTRING("Copyright", "Version", shared));
  const double program = ini_version(cVersion);
  if (!(program > found)) return;
  const bool first = !version_change_done();
  bool taken = true;  // whether the shared settings file is gone or records the program's version
  std::string kept;   // why a settings file of an older major version was not removed
  if (!development && std::trunc(program) > std::trunc(found)) {
    // A file that may not be removed keeps its settings, and the user's file beside it keeps
    // theirs: they belong to the version that the shared file goes on recording.
    if (const auto removed = platform::ini::remove_file(platform::fs_path(shared)); !removed) {
      taken = false;
      kept = removed.error();
    } else if (separate) {
      if (const auto removed_user = platform::ini::remove_file(platform::fs_path(user)); !removed_user)
        kept = removed_user.error();
    }
  } else {
    taken = library::WRITEINISTRING("Copyright", "Version", cProgName + " " + cVersion, shared);
    if (separate) library::WRITEINISTRING("Copyright", "Version", cProgName + " " + cVersion, user);
  }
  // An earlier start of this version renewed the index files and told of a file it kept.
  if (!first) return;
  remove_index_file();
  if (!taken) record_version_change();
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

  const int drive = platform::GETDRIVETYPDATEI(program_folder);
  if (drive == platform::kDriveUnknown || drive == platform::kDriveNoRoot) {
    text = "Error on access to directory\n" + program_folder;
    ok = false;
  } else if (drive == platform::kDriveRemote) {
    PFADE.lNetzwerk = true;
    PFADE.cDaten = PFADE.cIndex = program_data;
    PFADE.cBenutzer.clear();
  } else if (platform::FFILE(program_folder + "blattix.aef")) {
    // Development marker: everything in the program-data folder.
    development = true;
    PFADE.cDaten = PFADE.cIndex = PFADE.cBenutzer = program_data;
  } else {
    PFADE.cDaten = program_data;
    PFADE.cIndex.clear();
    PFADE.cBenutzer.clear();
  }

  if (ok && !development) {
    std::vector<std::string> tried;
    PFADE.cBenutzer = make_user_folder(program_folder, tried);
    if (PFADE.cBenutzer.empty()) {
      // The folders that could not be made, one a line with the reason.
      text = "Error on create the programs data directory";
      for (const std::string& folder : tried) text += "\n" + folder;
      if (tried.empty()) text += "\nXDG_DATA_HOME und HOME sind nicht gesetzt";
      ok = false;
    } else if (!PFADE.lNetzwerk) {
      PFADE.cIndex = PFADE.cBenutzer;
    }
  }

  if (ok && !development) {
    // Help pages into help/ of the user's folder, the order form beside the INI file.
    const std::string help_target = PFADE.cBenutzer + "help/";
    platform::DIRMAKEEX(help_target);
    const std::vector<std::string> masks = {program_folder + "help/*.html", program_folder + "info/bestellen.pdf"};
    const auto listed = platform::DIRECTORYA(masks);
    auto target_of = [&](const platform::DirEntry& e) { return e.folder == program_folder + "help/" ? help_target : PFADE.cBenutzer; };
    std::string first_copy;
    for (const auto& e : listed) {
      std::string why = copy_when_newer(e, target_of(e));
      if (&e == &listed.front()) first_copy = std::move(why);
    }
    if (listed.empty() || !platform::FFILE(target_of(listed.front()) + listed.front().name)) {
      // The folder the files go to, and on further lines why they did not arrive.
      text = "Error on copy files to\n" + PFADE.cBenutzer + copy_reasons(masks, listed, first_copy);
      ok = false;
    }
  }

  if (ok && !development) {
    const std::string user_data = PFADE.cBenutzer + "UserData/";
    bool copied = platform::DIRMAKEEX(user_data);
    std::string why;
    if (!copied) {
      why = "\n" + unmade_folder_reason(user_data).text();
    } else {
      const std::vector<std::string> masks = {program_folder + "UserData/demo.dat"};
      const auto listed = platform::DIRECTORYA(masks);
      const std::string first_copy = listed.empty() ? std::string() : copy_when_newer(listed.front(), user_data);
      copied = !listed.empty() && platform::FFILE(user_data + listed.front().name);
      if (!copied) why = copy_reasons(masks, listed, first_copy);
    }
    if (!copied) {
      text = "Error on copy files to\n" + user_data + why;
      ok = false;
    }
  }

  // Help from a network folder: the help's zone setting (nothing to set here, see README).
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

  if (ok && platform::FFILE(shared_ini())) check_version(development, message);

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
