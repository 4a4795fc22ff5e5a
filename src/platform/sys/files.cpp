/*
 * Finds regular files in one folder by CP1252 name, first as spelt and then by a pass over the
 * folder's listing that ignores case. The path functions open the folder and hand it to a
 * FilesInFolder, which keeps the folder and its listing together. FFILE with a mask goes another
 * way: it lists the folder itself and tests the names with wildcard_match_nocase. Failures are
 * explained from errno, so it has to be read straight after the call that failed.
 */
#include "platform/sys/files.h"

#include <cerrno>

#include <sys/stat.h>

#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

namespace fs = std::filesystem;

namespace {

fs::path folder_of(std::string_view file) {
  // "a.txt" has no parent and gives ".", "/a.txt" gives "/".
  const fs::path p = fs_path(file);
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// Whether `name` in `folder` leads to a regular file (a link judged by the door's rule); its
// status into `st`.
bool regular_in(const Folder& folder, const std::string& name, struct stat& st) {
  std::string error;
  return find_place(folder, name, LastLink::Follow, error, &st) && S_ISREG(st.st_mode);
}

bool regular_in(const Folder& folder, const std::string& name) {
  struct stat st {};
  return regular_in(folder, name, st);
}

}  // namespace

bool wildcard_match_nocase(std::string_view mask, std::string_view name) {
  // On a mismatch the last star takes one character more and the match resumes behind it. "*ab"
  // against "aab": the star first takes nothing, "b" fails at the second "a", the star then takes
  // one "a" and "ab" fits.
  std::size_t m = 0, n = 0, star_m = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' ||
                            cp1252_upper(static_cast<unsigned char>(mask[m])) ==
                                cp1252_upper(static_cast<unsigned char>(name[n])))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star_m = m++;
      star_n = n;
    } else if (star_m != std::string_view::npos) {
      m = star_m + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up, so the rest of the mask may hold nothing but stars: "a?" fails against
  // "a".
  return m == mask.size();
}

std::optional<Place> FilesInFolder::find(std::string_view name, struct stat* status) {
  struct stat st {};
  const std::string exact = fs_path(name).string();
  if (regular_in(folder_, exact, st)) {
    if (status != nullptr) *status = st;
    return Place{folder_, exact};
  }
  if (!listed_) {
    // Set before the listing is tried, so a failed one is not repeated and leaves names_ empty.
    listed_ = true;
    if (auto names = list_folder(folder_)) names_ = std::move(*names);
  }
  // Of several names that differ in case alone, the first in listing order that is a regular file
  // wins.
  for (const std::string& listed : names_)
    if (cp1252_iequal(path_text(fs::path(listed)), name) && regular_in(folder_, listed, st)) {
      if (status != nullptr) *status = st;
      return Place{folder_, listed};
    }
  return std::nullopt;
}

Place FilesInFolder::resolve(std::string_view name) {
  if (auto found = find(name)) return std::move(*found);
  return Place{folder_, fs_path(name).string()};
}

std::optional<fs::path> find_file_nocase(const fs::path& folder, std::string_view name) {
  std::string error;
  auto held = open_folder(folder, error);
  if (!held) return std::nullopt;
  const auto found = FilesInFolder(std::move(*held)).find(name);
  if (!found) return std::nullopt;
  return folder / found->name;
}

fs::path resolve_file_nocase(const fs::path& folder, std::string_view name) {
  if (auto found = find_file_nocase(folder, name)) return *found;
  return folder / fs_path(name);
}

std::optional<std::string> folder_problem(const fs::path& folder) {
  std::string error;
  const auto held = open_folder(folder, error);
  // Whichever of the two calls failed left its errno; another call in between could overwrite it.
  if (!held || !list_folder(*held)) return error_text(errno);
  return std::nullopt;
}

std::string missing_file_reason(const fs::path& folder, std::string_view name) {
  if (const auto why = folder_problem(folder)) return path_text(folder) + ": " + *why;
  const fs::path file = folder / fs_path(name);
  std::string error;
  // The folder could be listed, so the fault lies with the name.
  return path_text(file) + ": " + error_text(open_folder(file, error) ? EISDIR : ENOENT);
}

bool FFILE(std::string_view file) {
  const std::string name = path_text(fs_path(file).filename());
  // A text ending in "/" has no name part.
  if (name.empty()) return false;
  if (name.find_first_of("*?") == std::string::npos) return find_file_nocase(folder_of(file), name).has_value();
  std::string error;
  const auto held = open_folder(folder_of(file), error);
  if (!held) return false;
  const auto names = list_folder(*held);
  if (!names) return false;
  // A folder that fits the mask does not count, and the search goes on.
  for (const std::string& listed : *names)
    if (wildcard_match_nocase(name, path_text(fs::path(listed))) && regular_in(*held, listed)) return true;
  return false;
}

}  // namespace bx::platform
