#pragma once
// Folder functions of the utility library: existence, creation, listings over several masks,
// path splitting and the kind of drive a path lies on. Path texts are CP1252, use "/" and a
// folder text handed out ends in "/"; a folder handed in may end in "/" or not. Every path goes
// through the door (door.h): its folders are walked and held, a link is followed only where the
// door's rule lets it, and a folder is made in the folder held before it.

#include <chrono>
#include <ctime>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bx::platform {

bool ISDIR(std::string_view cPath);
// Creates one folder; TRUE when it exists afterwards.
bool DIRMAKEEX(std::string_view cFolder);
// Creates a folder with all its missing parents, shortest first; stops at the first failure.
bool DIRMAKEPATH(std::string_view cPath);

// One entry of a directory listing; folder is the folder part of the mask that listed it.
struct DirEntry {
  std::string name;
  std::uintmax_t size = 0;
  std::chrono::year_month_day date;  // last change, local time
  std::string time;                  // "hh:mm:ss"
  std::string attributes;            // "A", with "R" for a read-only file
  std::string folder;
};

// The calendar day of a time in local time (a listing's date).
std::chrono::year_month_day local_date(std::time_t time);

// The plain files matching each mask (name part with "*" and "?", without regard to case), in
// mask order and by name within a mask.
std::vector<DirEntry> DIRECTORYA(const std::vector<std::string>& aMasks);

// Splits a path into folder part, drive, folder, name and extension (with its dot); each
// pointer that is not null receives its component. Returns name + extension. There are no
// drive letters here: the drive is always "".
std::string GETPATHCOMPONENTS(std::string_view cFullPath, std::string* cDirPart = nullptr,
                              std::string* cDrive = nullptr, std::string* cDir = nullptr,
                              std::string* cName = nullptr, std::string* cExt = nullptr);
// The folder part of a path, ending in "/" ("" when the path has no folder part).
std::string GETPATHALONE(std::string_view cFullPath);

// Drive types: 0 not determinable, 1 no root folder, 2 removable, 3 fixed, 4 remote, 5 CD-ROM,
// 6 RAM disk.
enum DriveType : int { kDriveUnknown = 0, kDriveNoRoot, kDriveRemovable, kDriveFixed, kDriveRemote,
                       kDriveCdRom, kDriveRamDisk };

// The drive type of the file system that holds the path (of its nearest existing folder when the
// path does not exist yet), taken from the file-system type.
int GETDRIVETYPDATEI(std::string_view cPath);
// The drive type that a file-system type (statfs f_type) stands for.
int drive_type_of_file_system(std::uint64_t fs_type);

}  // namespace bx::platform
