#pragma once
// Private-profile (INI) files: section header lines "[name]" and key lines "key=value", held as
// CP1252 bytes with CR LF line ends. Section and key names compare without regard to case (CP1252
// case rules); names and values are read trimmed of blanks and tabs. Every call reads the file
// afresh; nothing is cached. A write replaces the whole file at once or leaves it unchanged.
//
// Several programs may write one file: every write reads, changes and replaces the file under an
// exclusive lock on the lock file beside it (FileLock::lock_for_change: its name + ".lock"), so
// no program's key is lost to another's write; where two write the same key, the later write
// wins. A write waits a bounded time for another program's lock and then fails, naming the lock
// file. Under the lock it first removes the temporary files that cut-off writes of the file left.
// Readers take no lock, since the file is only ever replaced whole by a rename.
//
// A file that is a symbolic link is written through to the file at the end of its links, which
// keeps its links (and takes the lock beside it); a file that its owner made read-only, or that
// the caller may not write, is refused and left as it is (write_file_atomically). A write finds
// the file's place once through the door (door.h: every folder of the path held, every link on
// the way judged) and takes the lock, removes the leftovers, reads and replaces the file in that
// held folder; what it reads is the file it judged. In a folder that other users may write (the
// shared folder of a network installation) a link is followed only where no one but the caller
// or the folder's owner can have put it: one that the caller made, or one in a folder that no
// one but its owner may write, or whose owner owns the folder; any other is refused with its
// name and owner, and nothing is changed. Reads follow the same rule. Several users can share
// a file in a folder that their group may write, without the sticky bit, when the file is
// writable for the group too; in a folder with the sticky bit only the file's owner may replace
// it, and another user's write is refused saying so.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/atomic_file.h"
#include "platform/sys/file_lock.h"

namespace bx::platform::ini {

// INI files are small: a larger file, or one that is no regular file, is not read.
inline constexpr std::uint64_t kMaxIniFileSize = std::uint64_t{1} << 20;

// Why an existing file cannot be read as an INI file (no regular file, larger than
// kMaxIniFileSize, unreadable), naming it; nothing when it can or when it does not exist.
std::optional<std::string> read_problem(const std::filesystem::path& file);

// The value of key in section; nullopt when the file, the section or the key is missing.
std::optional<std::string> read_value(const std::filesystem::path& file, std::string_view section,
                                      std::string_view key);

// The names of all sections of the file in file order; empty when the file is missing.
std::vector<std::string> section_names(const std::filesystem::path& file);

// The same two look-ups on the bytes of an INI file already in memory.
std::optional<std::string> find_value(std::string_view bytes, std::string_view section, std::string_view key);
std::vector<std::string> find_section_names(std::string_view bytes);

// Where a section that the file does not hold yet is appended.
enum class NewSection {
  Adjoin,  // directly after the last line
  // After an empty line (none is added when the last line is empty already), unless the file
  // holds no section or one whose name contains the new name (case-sensitive): the Windows
  // profile functions' placement after their look at the section list. Decided on the file as it
  // stands under the lock.
  AfterBlankLineUnlessNamed,
};

struct Entry {
  std::string key;
  std::string value;
};

// Sets key=value in section: an existing key line is replaced, a new key follows the last
// non-empty line of its section, a new section goes to the end of the file. The file is created
// when missing. Names or values that would break the line structure (line breaks, "]" in a
// section name, "=" in a key) are refused, as is a file that exists but cannot be read.
// `lock_wait` is how long the write waits for another program's lock on the file.
WriteStatus write_value(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value, NewSection placement = NewSection::Adjoin,
                        std::chrono::milliseconds lock_wait = kChangeLockWait);

// Sets several keys of one section in one pass (one read, one replacement, under one lock), as
// write_value would one after another. An entry that write_value would refuse is left out and the
// others are written all the same; the result then names the first refused entry (its key and
// section) and why.
WriteStatus write_values(const std::filesystem::path& file, std::string_view section,
                         const std::vector<Entry>& entries, NewSection placement = NewSection::Adjoin,
                         std::chrono::milliseconds lock_wait = kChangeLockWait);

// Deletes the file under its lock, so that no write in progress puts it back with the old keys;
// a symbolic link stays and loses only its target, which the next write makes again. A missing
// file is no failure. A file that a write would refuse to replace (no regular file, made
// read-only by its owner, root included, or one the caller may not write) is refused with its
// name and the reason, and nothing is removed.
WriteStatus remove_file(const std::filesystem::path& file);

}  // namespace bx::platform::ini
