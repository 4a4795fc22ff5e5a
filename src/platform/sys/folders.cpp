#include "platform/sys/folders.h"

#include <algorithm>
#include <ctime>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <system_error>

#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"

namespace bx::platform {

namespace fs = std::filesystem;

namespace {

std::string_view without_closing_slash(std::string_view p) {
  if (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  return p;
}

DirEntry entry_of(const fs::path& file, const std::string& folder) {
  DirEntry e;
  e.name = path_text(file.filename());
  e.folder = folder;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return e;
  e.size = static_cast<std::uintmax_t>(st.st_size);
  std::tm local{};
  ::localtime_r(&st.st_mtime, &local);
  e.date = std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  char time[9];
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  e.time = time;
  e.attributes = (st.st_mode & S_IWUSR) != 0 ? "A" : "AR";
  return e;
}

}  // namespace

bool ISDIR(std::string_view cPath) {
  const std::string_view p = without_closing_slash(cPath);
  if (p.empty()) return false;
  std::error_code ec;
  return fs::is_directory(fs_path(p), ec);
}

bool DIRMAKEEX(std::string_view cFolder) {
  const std::string_view p = without_closing_slash(cFolder);
  if (ISDIR(p)) return true;
  if (p.empty()) return false;
  std::error_code ec;
  fs::create_directory(fs_path(p), ec);
  return !ec && ISDIR(p);
}

bool DIRMAKEPATH(std::string_view cPath) {
  const std::string_view path = without_closing_slash(cPath);
  if (ISDIR(path)) return true;
  if (path.empty()) return false;
  // The levels from the longest down; the root "/" is not a level.
  std::vector<std::string_view> levels;
  for (std::string_view level = path; !level.empty();) {
    levels.push_back(level);
    const auto slash = level.rfind('/');
    if (slash == std::string_view::npos || slash == 0) break;
    level = level.substr(0, slash);
  }
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    if (!ISDIR(*it) && !DIRMAKEEX(*it)) return false;
  return ISDIR(path);
}

std::vector<DirEntry> DIRECTORYA(const std::vector<std::string>& aMasks) {
  std::vector<DirEntry> result;
  for (const auto& mask : aMasks) {
    const std::string folder = GETPATHALONE(mask);
    const std::string pattern = GETPATHCOMPONENTS(mask);
    if (pattern.empty()) continue;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs_path(folder), ec), end; !ec && it != end;
         it.increment(ec))
      if (it->is_regular_file(ec) && wildcard_match_nocase(pattern, path_text(it->path().filename())))
        files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) result.push_back(entry_of(f, folder));
  }
  return result;
}

std::string GETPATHCOMPONENTS(std::string_view cFullPath, std::string* cDirPart, std::string* cDrive,
                              std::string* cDir, std::string* cName, std::string* cExt) {
  const auto slash = cFullPath.rfind('/');
  const std::string_view dir = slash == std::string_view::npos ? std::string_view{} : cFullPath.substr(0, slash + 1);
  const std::string_view file = cFullPath.substr(dir.size());
  const auto dot = file.rfind('.');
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
      return kDriveFixed;
  }
}

int GETDRIVETYPDATEI(std::string_view cPath) {
  if (cPath.empty()) return kDriveNoRoot;
  fs::path p = fs_path(cPath);
  std::error_code ec;
  while (!p.empty() && !fs::exists(p, ec)) {
    const fs::path parent = p.parent_path();
    if (parent == p) break;
    p = parent;
  }
  if (p.empty()) p = ".";
  struct statfs st {};
  if (::statfs(p.c_str(), &st) != 0) return kDriveUnknown;
  return drive_type_of_file_system(static_cast<std::uint64_t>(st.f_type));
}

}  // namespace bx::platform
