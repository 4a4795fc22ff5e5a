#pragma once
// Writes a whole file or nothing: the bytes go to a temporary file in the same folder, every
// write is checked and flushed, and only then is the temporary file renamed over the target.
// A file that its owner protected, and the target of a symbolic link, are treated as QSaveFile
// treats them: the first is refused, the second is written and keeps its link. In a folder that
// other users may write, a link is followed only where the system itself would follow it
// (write_target), and a file that the folder does not let the caller replace (the sticky bit) is
// refused before anything is written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/write_target.h"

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

// Writes `bytes` as the whole new content of `file`. A symbolic link is followed to the file at
// the end of its chain (write_target, which refuses a link that another user may have planted),
// which is written and keeps its links; a dangling link gets its file made. The replaced file
// keeps its permissions and, where the caller may keep them, its owner and group. Refused with
// the file and the reason, leaving everything as it is: an existing name that is no regular
// file, a file that `replace` does not allow to be replaced, one that its folder's sticky bit
// keeps the caller from replacing, and a folder that the caller may not write (named as such).
// The temporary file is not inherited by programs that the caller starts. The folder is not
// flushed (see sync_folder): writers of many files flush it once after them.
WriteStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes,
                                  Replace replace = Replace::Writable);
// The same for a name already resolved, as it stands: a symbolic link in its place now is refused.
WriteStatus write_file_atomically(const WriteTarget& target, std::string_view bytes,
                                  Replace replace = Replace::Writable);

// Why write_file_atomically(target, ..., replace) would refuse to replace the existing file at
// `target`, looked at as it stands: it is no regular file (a link in its place included), or it
// is protected as `replace` says. Nothing when it would be replaced, or does not exist. For
// callers that change a file otherwise (remove it) and hold to the protection that writing
// honours.
std::optional<std::string> replace_refusal(const WriteTarget& target, Replace replace = Replace::Writable);

// Removes the temporary files that writes of `file` (not a symbolic link) left when they were cut
// off: the regular files beside it named as write_file_atomically names its temporary files, the
// file's name + ".tmp" + six letters or digits, and nothing else (a link of such a name stays).
// Only for a caller that holds the lock that every writer of the file holds
// (FileLock::lock_for_change), so that no write in progress loses its temporary file. What cannot
// be removed stays for the next write. The names are compared as the folder lists them, so a
// folder full of other files costs little more than reading its list.
void remove_leftover_temporaries(const std::filesystem::path& file);

// Flushes the entries of a folder (the renames and removals in it) to disk, so that they survive
// a power cut together with the files written before them; about as costly as the flush of a
// small file. Only for durability: a file system that cannot flush a folder is no failure.
void sync_folder(const std::filesystem::path& folder);

// The most that read_file takes in without a limit of its caller's.
inline constexpr std::uint64_t kReadLimit = std::uint64_t{1} << 30;

// Reads a whole regular file of at most max_bytes. False when the file is missing, is no
// regular file (a folder, a device, a pipe), holds more, or cannot be read; error then says
// which, naming the file. bytes is unchanged on failure.
bool read_file(const std::filesystem::path& file, std::string& bytes, std::uint64_t max_bytes, std::string& error);
// The same with kReadLimit, without the reason.
bool read_file(const std::filesystem::path& file, std::string& bytes);

}  // namespace bx::platform
