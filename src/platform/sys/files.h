#pragma once
// File functions of the utility library: existence tests with masks and case-insensitive name
// resolution inside a folder. Whole-file reads and writes are in platform/sys/atomic_file.h.
// Every path goes through the door (door.h): a link is followed only where its rule lets it, and
// a file counts only when what the name leads to is a regular file.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/door.h"

namespace bx::platform {

// True when the file exists. A name holding "*" or "?" counts as existing when the mask matches
// at least one file in its folder. The name part matches without regard to case.
bool FFILE(std::string_view file);

// True when name matches the mask ("*" any run, "?" one character), ignoring CP1252 case.
bool wildcard_match_nocase(std::string_view mask, std::string_view name);

// Names are CP1252 texts.
// The files of a held folder, found by names without regard to case. The folder is listed once,
// at the first name that is not there exactly, so that many names cost one listing; a finder
// therefore serves one look at the folder, and a file found is looked at again on every find.
class FilesInFolder {
 public:
  explicit FilesInFolder(Folder folder) : folder_(std::move(folder)) {}

  const Folder& folder() const { return folder_; }
  // The regular file that `name` leads to (an exact match wins; a link judged by the door's
  // rule), with its status into `status` where given; nothing when there is none.
  std::optional<Place> find(std::string_view name, struct stat* status = nullptr);
  // The file found, or `name` as given where there is none yet.
  Place resolve(std::string_view name);

 private:
  Folder folder_;
  bool listed_ = false;
  std::vector<std::string> names_;  // the listing once made (empty where it failed)
};

// The file in folder whose name equals name without regard to case (an exact match wins);
// nothing when there is none.
std::optional<std::filesystem::path> find_file_nocase(const std::filesystem::path& folder,
                                                      std::string_view name);

// The existing file for a folder text and a file name (case-insensitive), or folder/name as
// given when no such file exists yet.
std::filesystem::path resolve_file_nocase(const std::filesystem::path& folder, std::string_view name);

// Why the entries of a folder cannot be listed, in German (CP1252), e.g. "Datei oder Ordner nicht
// vorhanden" or "keine Berechtigung"; nothing when they can.
std::optional<std::string> folder_problem(const std::filesystem::path& folder);
// Why the file `name` (a name or a mask) of a folder is not there to be read, naming what failed:
// the folder and its reason when the folder cannot be listed, else the file's path and its reason.
std::string missing_file_reason(const std::filesystem::path& folder, std::string_view name);

}  // namespace bx::platform
