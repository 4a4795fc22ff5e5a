#pragma once
// The map list: a text file (Windows-1252, CR LF) in which the user collects the sheets to order,
// one record per line, only ever appended. A record is the series in 9 columns, the sheet number
// in 9, the sheet name in 38 (a longer name is cut) and the source of supply in brackets.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/unique_fd.h"

namespace bx::shell {

// One record with its CR LF.
std::string map_list_record(std::string_view series, std::string_view number, std::string_view name,
                            std::string_view source);

// The file, held open for appending from the first append until it is closed.
//
// Several programs may write the list: every append and the deletion hold an exclusive lock on
// the lock file beside it (FileLock::lock_for_change: its name + ".lock", beside the file at the
// end of a symbolic link). Where no one may read the list who may not also write it, every
// append also locks the list file itself, so that a program that cannot use the lock file (a
// folder it may not write, a lock file it may not write) still excludes the others; a list that
// others may read is never locked through itself (a reader could hold such a lock against every
// writer), and an append that can use neither lock is refused, naming both reasons. Each lock
// is waited for at most `lock_wait`. An append goes to the file's end as it is at that moment
// (O_APPEND), and one that stops short is cut off again under the locks, so that no program
// overwrites or cuts another's line. When another program has deleted or replaced the list
// meanwhile, the append reopens it by its name first. The list is found through the door
// (door.h): a symbolic link is followed only as its rule allows (not a link that another user
// planted in a folder that others may write), and only a regular file is opened (a pipe in its
// place is refused at once); opening, each append and the deletion find the place once and go
// by that answer.
class MapListFile {
 public:
  explicit MapListFile(std::string path, std::chrono::milliseconds lock_wait = platform::kChangeLockWait)
      : path_(std::move(path)), lock_wait_(lock_wait) {}
  ~MapListFile() { BESTELLSCHLIESSEN(); }
  MapListFile(const MapListFile&) = delete;
  MapListFile& operator=(const MapListFile&) = delete;

  const std::string& path() const { return path_; }
  bool is_open() const { return static_cast<bool>(fd_); }
  // Why the last open or append failed (German).
  const std::string& error() const { return error_; }

  // Opens the file for appending, creating it when missing; false when that fails.
  bool BESTELLOEFFNEN();
  void BESTELLSCHLIESSEN();
  // Writes the record at the end of the file. A write that stops short is undone (the file is
  // cut back to its length before the record), so the list never holds half a line; false then.
  bool append(std::string_view record);
  // Closes the file and deletes it under the lock; a symbolic link stays and loses only its
  // target. A missing file is no failure.
  bool remove();

 private:
  // The list's place, found through the door; nothing (error_ set) when refused.
  std::optional<platform::Place> find();
  // Finds the list and opens the file it stands for.
  bool open_file();
  bool open_at(const platform::Place& place);
  // Whether the open file is still the one at `place`.
  bool still_named(const platform::Place& place) const;

  std::string path_;
  std::chrono::milliseconds lock_wait_;
  platform::UniqueFd fd_;
  std::string error_;
};

}  // namespace bx::shell
