#pragma once
// Where the table engine reads and writes a file: a path, walked and judged through the door at
// every read and write (door.h), or a name in a folder held already, which every read and write
// goes through without looking up the folder's path again. A file of a folder that the caller
// made and holds is so written, read and replaced in that very folder, wherever it is moved and
// whatever comes into its place by its name.

#include <concepts>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"

namespace bx::platform {

// Made from either where a file is asked for, as a path is from its text.
class FileAt {
 public:
  template <class Path>
    requires std::constructible_from<std::filesystem::path, const Path&>
  FileAt(const Path& path) : shown_(path) {}
  FileAt(Place place) : shown_(place.path()), place_(std::move(place)) {}

  // The path that names it in messages (and a path's file is found by).
  const std::filesystem::path& path() const { return shown_; }
  // Reads the whole file (at most kReadLimit); false with the reason, naming it.
  bool read(std::string& bytes, std::string& error) const;
  // Writes `bytes` as its whole new content (write_file_atomically).
  WriteStatus write(std::string_view bytes, Replace replace = Replace::Writable) const;

 private:
  std::filesystem::path shown_;
  std::optional<Place> place_;
};

}  // namespace bx::platform
