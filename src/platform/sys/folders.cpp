/*
 * Tests, makes and lists folders, splits path texts and tells the kind of drive. CP1252 texts are
 * turned into file-system paths on the way in, and names back into CP1252 on the way out. A
 * listing splits its mask with the path functions, holds the folder, filters its names and builds
 * entries from the status of those left. Splitting works on the text alone and never asks the file
 * system.
 */
#include "platform/sys/folders.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include "platform/sys/door.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/unique_fd.h"

namespace bx::platform {

namespace fs = std::filesystem;

namespace {

std::string_view without_closing_slash(std::string_view p) {
  // One slash goes at most, and "/" stays whole as the root.
  if (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  return p;
}

DirEntry entry_of(const std::string& name, const struct stat& st, const std::string& folder) {
  DirEntry e;
  e.name = path_text(fs::path(name));
  e.folder = folder;
  e.size = static_cast<std::uintmax_t>(st.st_size);
  e.date = local_date(st.st_mtime);
  std::tm local{};
  ::localtime_r(&st.st_mtime, &local);
  // Eight characters and the closing null.
  char time[9];
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  e.time = time;
  // The owner's write bit decides, not whether this process may write: mode 0644 gives "A", 0444
  // gives "AR".
  e.attributes = (st.st_mode & S_IWUSR) != 0 ? "A" : "AR";
  return e;
}

// The status of what `name` in `folder` leads to (a link judged and followed by the door's
// rule); nothing where it is missing or refused.
std::optional<struct stat> status_in(const Folder& folder, const std::string& name) {
  std::string error;
  const auto place = find_place(folder, name, LastLink::Follow, error);
  if (!place) return std::nullopt;
  return look(*place);
}

}  // namespace

std::chrono::year_month_day local_date(std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 arrives as 124, 2, 5.
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

bool ISDIR(std::string_view cPath) {
  const std::string_view p = without_closing_slash(cPath);
  if (p.empty()) return false;
  std::string error;
  // A folder that is there but cannot be opened answers false too.
  return open_folder(fs_path(p), error).has_value();
}

bool DIRMAKEEX(std::string_view cFolder) {
  const std::string_view p = without_closing_slash(cFolder);
  if (ISDIR(p)) return true;
  if (p.empty()) return false;
  std::string error;
  const auto place = find_place(fs_path(p), LastLink::Follow, error);
  // Makes the last level alone; DIRMAKEPATH is the one that makes missing parents.
  return place && make_folder_at(place->folder, place->name, 0777, error).has_value();
}

bool DIRMAKEPATH(std::string_view cPath) {
  const std::string_view path = without_closing_slash(cPath);
  if (ISDIR(path)) return true;
  if (path.empty()) return false;
  // Each missing level made in the folder held before it; folders made before a failure stay.
  std::string error;
  return make_folders(fs_path(path), 0777, error).has_value();
}

std::vector<DirEntry> DIRECTORYA(const std::vector<std::string>& aMasks) {
  std::vector<DirEntry> result;
  for (const auto& mask : aMasks) {
    const std::string folder = GETPATHALONE(mask);
    const std::string pattern = GETPATHCOMPONENTS(mask);
    if (pattern.empty()) continue;
    std::string error;
    const auto held = open_folder(folder.empty() ? fs::path(".") : fs_path(folder), error);
    // A folder that cannot be opened or listed adds no entries and raises no error; the other
    // masks still run.
    if (!held) continue;
    auto names = list_folder(*held);
    if (!names) continue;
    // Sorted by the bytes of the file-system names, so "B" comes before "a".
    std::sort(names->begin(), names->end());
    for (const std::string& name : *names) {
      if (!wildcard_match_nocase(pattern, path_text(fs::path(name)))) continue;
      // Looked up after the mask test, so names that do not fit cost no lookup; a file removed
      // since the listing drops out here.
      if (const auto st = status_in(*held, name); st && S_ISREG(st->st_mode))
        result.push_back(entry_of(name, *st, folder));
    }
  }
  return result;
}

// "/a/b.tar.gz" gives folder "/a/", name "b.tar" and extension ".gz"; ".profile" gives an empty
// name and extension ".profile". The parts are views into cFullPath until they are copied, so no
// output may be the string it views.
std::string GETPATHCOMPONENTS(std::string_view cFullPath, std::string* cDirPart, std::string* cDrive,
                              std::string* cDir, std::string* cName, std::string* cExt) {
  const auto slash = cFullPath.rfind('/');
  const std::string_view dir = slash == std::string_view::npos ? std::string_view{} : cFullPath.substr(0, slash + 1);
  const std::string_view file = cFullPath.substr(dir.size());
  const auto dot = file.rfind('.');
  // Without a dot the count is npos, which takes the whole file part.
  const std::string_view name = file.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : file.substr(dot);
  if (cDirPart != nullptr) *cDirPart = dir;
  if (cDrive != nullptr) cDrive->clear();
  if (cDir != nullptr) *cDir = dir;
  if (cName != nullptr) *cName = name;
  if (cExt != nullptr) *cExt = ext;
  return std::string(file);
}

std::string GETPATHALONE(std::string_view cFullPath) {
  std::string dir;
  GETPATHCOMPONENTS(cFullPath, &dir);
  return dir;
}

int drive_type_of_file_system(std::uint64_t fs_type) {
  switch (fs_type) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
      return kDriveRemote;
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
      return kDriveCdRom;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
      return kDriveRamDisk;
    case 0x4D44:      // FAT (memory sticks, cards)
    case 0x2011BAB0:  // exFAT
      return kDriveRemovable;
    default:
      // Any type not named above counts as a fixed disk.
      return kDriveFixed;
  }
}

int GETDRIVETYPDATEI(std::string_view cPath) {
  if (cPath.empty()) return kDriveNoRoot;
  // The nearest part of the path that is there, reached through the door.
  for (fs::path p = fs_path(cPath); !p.empty();) {
    std::string error;
    if (const auto place = find_place(p, LastLink::Follow, error)) {
      const UniqueFd held(::openat(place->folder.fd(), place->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      struct statfs st {};
      // A place can name an entry that is not there; the open then fails and the parent is tried.
      if (held) {
        // Ends the search, since a parent may lie on another file system.
        if (::fstatfs(held.get(), &st) != 0) return kDriveUnknown;
        return drive_type_of_file_system(static_cast<std::uint64_t>(st.f_type));
      }
    }
    const fs::path parent = p.parent_path();
    // The root is its own parent and would loop for ever.
    if (parent == p) break;
    p = parent;
  }
  // A relative path runs out of parents, as "new/x", "new", "", and is judged by the current
  // folder.
  struct statfs st {};
  if (::statfs(".", &st) != 0) return kDriveUnknown;
  return drive_type_of_file_system(static_cast<std::uint64_t>(st.f_type));
}

}  // namespace bx::platform
