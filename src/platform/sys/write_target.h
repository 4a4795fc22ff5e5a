#pragma once
// The file that a write of a name changes, and the rules of the folders it lies in. A folder
// that other users may write (a shared folder of a network installation, /tmp) is hostile
// ground: a symbolic link there is followed only where the system itself would follow it, so
// that no other user's link carries a write into a file that user may not touch, and a file that
// cannot be made or replaced there is refused with the folder and the system's rule named.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace bx::platform {

// The folder that holds `file`: its parent path, or "." for a bare file name.
std::filesystem::path folder_of(const std::filesystem::path& file);

// The file that a write of a name changes: the name itself, or the end of its chain of symbolic
// links, as write_target found it (it need not exist yet). Writers that lock, clean up and
// replace one file resolve its name once and hand this on, so that every step works on one answer.
class WriteTarget {
 public:
  const std::filesystem::path& file() const { return file_; }

 private:
  friend std::optional<WriteTarget> write_target(const std::filesystem::path& file, std::string& error);
  explicit WriteTarget(std::filesystem::path file) : file_(std::move(file)) {}
  std::filesystem::path file_;
};

// Follows the chain of symbolic links of `file` (a relative link counts from its own folder).
// Each link is followed only where no one but the caller or the folder's owner can have put it
// there: the link belongs to the caller, or no one but its folder's owner may write that folder
// (no write permission for group or others), or the link's owner owns that folder. Nothing, with
// the reason in `error`, when a link is refused (naming the link and its owner), the chain loops
// or a link cannot be read; nothing has been changed then.
std::optional<WriteTarget> write_target(const std::filesystem::path& file, std::string& error);

// Why a file could not be made in `folder` when that failed with `errnum`: "der Ordner … ist
// nicht beschreibbar" with the system's reason where the caller may not write the folder;
// nothing where the failure has another cause.
std::optional<std::string> folder_not_writable(const std::filesystem::path& folder, int errnum);

// Why the caller may not replace the existing file `file`, which belongs to `owner`, in its
// folder: in a folder with the sticky bit (such as /tmp) only the file's owner, the folder's
// owner and root may replace or remove a file. The whole message, naming the file and its owner;
// nothing where the folder lets the caller.
std::optional<std::string> sticky_refusal(const std::filesystem::path& file, uid_t owner);

}  // namespace bx::platform
