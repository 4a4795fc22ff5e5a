#pragma once
// The register's two folders, held for one opening: the tables' and the index files'. Every file
// of the opening is found and opened in them by its name, without walking their paths again, and
// each folder is listed at most once for the names that are not there as spelt.

#include <optional>
#include <string_view>

#include "core/register/servers.h"
#include "platform/sys/files.h"
#include "platform/table/file_at.h"

namespace bx::core {

class RegisterFolders {
 public:
  // Holds both folders where they open; one that does not is named by its path in every file.
  explicit RegisterFolders(const RegisterPaths& paths);

  // The same folders, their files looked at anew (no listing made before is used).
  RegisterFolders again() const;

  const RegisterPaths& paths() const { return paths_; }
  // The data folder, where it opened.
  const std::optional<platform::FilesInFolder>& data() const { return data_; }
  // The table file `name` (found without regard to case), else the name as given.
  platform::FileAt table_file(std::string_view name);
  // Whether the table file `name` is there (a regular file, in any case of its name); its status
  // into `status` where given.
  bool has_table(std::string_view name, struct stat* status = nullptr);
  // The index file `name` as the folder spells it, else the name as given.
  platform::FileAt index_file(std::string_view name);
  // The index file `name` exactly as given (where a missing one is built).
  platform::FileAt new_index_file(std::string_view name) const;
  // Whether the index file `name` is there (a regular file, in any case of its name).
  bool has_index(std::string_view name);
  // Removes every index file `name` in any case of its name; stops at one that cannot go.
  void remove_index(std::string_view name);

 private:
  RegisterFolders(const RegisterPaths& paths, std::optional<platform::FilesInFolder> data,
                  std::optional<platform::FilesInFolder> index);
  static platform::FileAt resolved(std::optional<platform::FilesInFolder>& folder, const std::string& path,
                                   std::string_view name);

  RegisterPaths paths_;
  std::optional<platform::FilesInFolder> data_;
  std::optional<platform::FilesInFolder> index_;
};

}  // namespace bx::core
