/*
 * Opens the data and index folders once and answers each question about a file from the held
 * folder, falling back to a joined path where the folder did not open. The public constructor
 * opens both and hands them to the private one, which again() reuses for fresh listings of the
 * same folders. Removal and the naming of a new index file use the bare folder instead of its
 * listing.
 */
#include "core/register/register_folders.h"

#include <string>

#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"

namespace bx::core {

namespace {

std::optional<platform::FilesInFolder> hold(const std::string& folder) {
  std::string error;
  auto held = platform::open_folder(platform::fs_path(folder), error);
  if (!held) return std::nullopt;
  return platform::FilesInFolder(std::move(*held));
}

// A folder that did not open stays absent here; opening it is not tried again.
std::optional<platform::FilesInFolder> anew(const std::optional<platform::FilesInFolder>& files) {
  if (!files) return std::nullopt;
  return platform::FilesInFolder(files->folder());
}

}  // namespace

RegisterFolders::RegisterFolders(const RegisterPaths& paths)
    : RegisterFolders(paths, hold(paths.cDaten), hold(paths.cIndex)) {}

RegisterFolders::RegisterFolders(const RegisterPaths& paths, std::optional<platform::FilesInFolder> data,
                                 std::optional<platform::FilesInFolder> index)
    : paths_(paths), data_(std::move(data)), index_(std::move(index)) {}

RegisterFolders RegisterFolders::again() const { return RegisterFolders(paths_, anew(data_), anew(index_)); }

platform::FileAt RegisterFolders::resolved(std::optional<platform::FilesInFolder>& folder, const std::string& path,
                                           std::string_view name) {
  if (folder) return folder->resolve(name);
  return platform::fs_path(path) / platform::fs_path(name);
}

platform::FileAt RegisterFolders::table_file(std::string_view name) { return resolved(data_, paths_.cDaten, name); }

bool RegisterFolders::has_table(std::string_view name, struct stat* status) {
  return data_ && data_->find(name, status);
}

platform::FileAt RegisterFolders::index_file(std::string_view name) { return resolved(index_, paths_.cIndex, name); }

platform::FileAt RegisterFolders::new_index_file(std::string_view name) const {
  // The name is taken as spelt, without a search.
  if (index_) return platform::Place{index_->folder(), platform::fs_path(name).string()};
  return platform::fs_path(paths_.cIndex) / platform::fs_path(name);
}

bool RegisterFolders::has_index(std::string_view name) { return index_ && index_->find(name); }

void RegisterFolders::remove_index(std::string_view name) {
  if (!index_) return;
  const platform::Folder& folder = index_->folder();
  // Each pass searches the folder again, so A.NTX and a.ntx go in two passes. Without the break, a
  // file that cannot be removed would be found forever.
  while (auto found = platform::find_name_nocase(folder, name))
    if (!platform::remove_file(platform::Place{folder, *found})) break;
}

}  // namespace bx::core
