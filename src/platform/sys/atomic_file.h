#pragma once
// Writes a whole file or nothing: the bytes go to a temporary file in the same folder, every
// write is checked and flushed, and only then is the temporary file renamed over the target.
// A file that its owner protected, and the target of a symbolic link, are treated as QSaveFile
// treats them: the first is refused, the second is written and keeps its link. Every name goes
// through the door (door.h): a link is followed only where its rule lets it, and a file that the
// folder does not let the caller replace (the sticky bit) is refused before anything is written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/sys/door.h"
#include "platform/sys/unique_fd.h"

namespace bx::platform {

// The outcome of a file write: ok, or the reason it failed (the target is then unchanged).
class WriteStatus {
 public:
  static WriteStatus success() { return WriteStatus{}; }
  static WriteStatus failure(std::string reason) { return WriteStatus{std::move(reason)}; }
  explicit operator bool() const { return ok_; }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  WriteStatus() = default;
  explicit WriteStatus(std::string reason) : ok_(false), error_(std::move(reason)) {}
  bool ok_ = true;
  std::string error_;
};

// Which existing file a write may replace.
enum class Replace {
  // Only one that the caller may write, as QSaveFile does: one that the caller may not write is
  // refused and stays as it is. Root, whom the system lets write anything, is held to the owner's
  // write permission, so a file made read-only (chmod a-w) is refused for root too.
  Writable,
  // Also one that the caller may not write but may replace in its folder: for files that the
  // program derives itself and any user of a shared installation renews (the index files).
  AnyInItsFolder,
};

// An existing file that a write is to replace, opened (O_PATH, its name not followed) and judged
// once: its status is what the new file takes its owner and mode from, and a read of the old content reads what was
// judged, never the name again. An empty Replaced stands for a name where nothing is yet.
class Replaced {
 public:
  bool exists() const { return static_cast<bool>(fd_); }
  const struct stat& status() const { return status_; }
  // The user it was judged for.
  uid_t caller() const { return caller_; }
  // Reads the whole judged file (at most max_bytes); false with an error that names it.
  bool read(std::string& bytes, std::uint64_t max_bytes, std::string& error) const;

 private:
  friend bool find_replaced(const Place& place, Replace replace, Replaced& replaced, std::string& error);
  UniqueFd fd_;
  struct stat status_ {};
  uid_t caller_ = 0;
  std::optional<Place> place_;
};

// Judges what stands at `place` for a write that replaces it: nothing (fine: a new file), or a
// regular file that `replace` lets the caller replace and that the folder's sticky bit does not
// keep from the caller. False, with the whole message naming the file, for anything else (a
// link, pipe, socket, device or folder in its place, a protected file).
bool find_replaced(const Place& place, Replace replace, Replaced& replaced, std::string& error);

// A new content of a file written in pieces: into a temporary file beside it (close-on-exec,
// made only by this object), put in the file's place by commit() and removed when the object
// goes without it. The new file is never opened further than the file it replaces:
// - replacing a file of the caller's or of the folder's owner's, it keeps that file's owner and
//   group as far as the caller may give them (root both, others a group they belong to) and its
//   permissions;
// - replacing another user's file (one that a member put into a shared folder), it takes nothing
//   from it: it is made as a new file is, with no more for its group and for everyone than the
//   old file gave them;
// - never with a set-ID bit, and where its group is another than the old file's, that group gets
//   no more than everyone got.
// A new one gets 0666 less the umask (made by root in another user's folder, it is that user's:
// give_to_folder_owner). A change of owner or permissions that the system refuses fails begin(),
// naming the file: a file that others must read is never left the caller's alone.
class StagedFile {
 public:
  // Judges the place (find_replaced) and makes the temporary file; nothing, with the reason, when
  // it is refused or the folder takes no new file (a folder the caller may not write is named).
  static std::optional<StagedFile> begin(const Place& place, Replace replace, std::string& error);
  // The same for a place whose old file the caller judged already.
  static std::optional<StagedFile> begin(const Place& place, const Replaced& replaced, std::string& error);
  StagedFile(StagedFile&&) noexcept = default;
  StagedFile& operator=(StagedFile&&) noexcept = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  int fd() const { return fd_.get(); }
  // Appends bytes; false with the reason (naming the file) when a write fails.
  bool write(std::string_view bytes, std::string& error);
  // Flushes the temporary file and renames it over the file: the whole new content or nothing.
  WriteStatus commit();

 private:
  StagedFile(Place place, std::string temporary, UniqueFd fd, bool replaces);
  Place place_;
  std::string temporary_;
  UniqueFd fd_;
  bool replaces_;  // a file stood in the place when it was judged (a failed rename names either)
  bool done_ = false;
};

// Writes `bytes` as the whole new content of the file at `place` (StagedFile). Refused with the
// file and the reason, leaving everything as it is: an existing name that is no regular file, a
// file that `replace` does not allow to be replaced, one that its folder's sticky bit keeps the
// caller from replacing, and a folder that the caller may not write (named as such). The folder
// is not flushed (see sync_folder): writers of many files flush it once after them.
WriteStatus write_file_atomically(const Place& place, std::string_view bytes, Replace replace = Replace::Writable);
// The same where the caller judged the old file already (and read it through `replaced`).
WriteStatus write_file_atomically(const Place& place, const Replaced& replaced, std::string_view bytes);
// The same for a path: its folders walked and judged, a link at its end followed where the rule
// lets it (door.h) and refused otherwise; the file at the end of the chain is written and keeps
// its links.
WriteStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes,
                                  Replace replace = Replace::Writable);

// Whether `name` is a temporary file name of a write of `file`: the file's name + ".tmp" + six
// letters or digits.
bool is_temporary_name(std::string_view file, std::string_view name);

// The permissions of a new file made with `mode`: `mode` less the process's umask.
mode_t new_file_mode(mode_t mode = 0666);
// Removes the temporary files that writes of the file at `place` left when they were cut off:
// regular files beside it named as is_temporary_name says, that the caller or the folder's
// owner made (another user's stay in a shared folder), nothing else. Only for a caller that
// holds the lock that every writer of the file holds (FileLock::lock_for_change).
void remove_leftover_temporaries(const Place& place);

// The most that read_file takes in without a limit of its caller's.
inline constexpr std::uint64_t kReadLimit = std::uint64_t{1} << 30;

// Reads a whole regular file of at most max_bytes: the name at `place` is not followed, a path
// is walked and judged as door.h says. False when the file is missing, is no regular file (a
// folder, a device, a pipe: never opened for reading), holds more, or cannot be read; error then
// says which, naming the file, and errno is kept. bytes is unchanged on failure.
bool read_file(const Place& place, std::string& bytes, std::uint64_t max_bytes, std::string& error);
bool read_file(const std::filesystem::path& file, std::string& bytes, std::uint64_t max_bytes, std::string& error);
// The same with kReadLimit, without the reason.
bool read_file(const std::filesystem::path& file, std::string& bytes);
// Reads up to `size` bytes at `offset` of the open file `fd`, going on after short reads: the
// number read (fewer only at the file's end), or -1 when a read fails (errno set).
ssize_t read_at(int fd, void* to, std::size_t size, std::uint64_t offset);
// Writes all of `bytes` to the open file `fd`, going on after a short write or an interrupted
// one: 0, or the errno of the write that failed (EIO where one wrote nothing).
int write_all(int fd, std::string_view bytes);
// Reads the whole open file `fd` from its start (at most max_bytes); `shown` names it in errors.
bool read_open_file(int fd, const std::filesystem::path& shown, std::string& bytes, std::uint64_t max_bytes,
                    std::string& error);

}  // namespace bx::platform
