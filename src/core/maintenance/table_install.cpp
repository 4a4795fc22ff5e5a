#include "core/maintenance/table_install.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "platform/sys/atomic_file.h"
#include "platform/sys/error_text.h"
#include "platform/sys/flush.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/made_file.h"
#include "platform/sys/removal.h"
#include "platform/table/table_stamp.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using platform::Folder;
using platform::Place;
using Step = InstallFailure::Step;

constexpr std::string_view kAside = ".makedatabase-old";
constexpr std::string_view kAsideComplete = ".makedatabase-old-complete";
constexpr std::string_view kDone = ".makedatabase-done";
// The record of the new tables inside the aside folder (by this exact name; its temporary files
// are named as is_temporary_name says).
constexpr std::string_view kRecord = ".new-tables";
// The mark that the install writes into each folder it makes: its first line, then the name the
// folder was made as (two names while the run renames it from the one to the other), then the run
// that made it.
constexpr std::string_view kMark = ".makedatabase-mark";
constexpr std::string_view kMarkTitle = "Ordner eines Laufs des BLATTIX-Wartungsmodus\n";
constexpr std::string_view kMarkName = "Name: ";
constexpr std::string_view kMarkRun = "Lauf: ";
// The most that a mark holds.
constexpr std::size_t kMarkLimit = 1024;
// The mode of a new table: every user reads the register, its owner alone writes it.
constexpr mode_t kTableMode = 0644;

InstallFailure failure(Step step, std::string file, std::string reason) {
  InstallFailure f;
  f.step = step;
  f.file = std::move(file);
  f.reason = std::move(reason);
  return f;
}

InstallFailure failure(Step step, std::string file, const fs::path& path, int errnum) {
  return failure(step, std::move(file), platform::path_text(path) + ": " + platform::error_text(errnum));
}

bool is_record(std::string_view name) { return name == kRecord || platform::is_temporary_name(kRecord, name); }
// The install's own notes in its folders, which are no old files: the record and the mark (and the
// temporary files of their writes, which a cut may leave).
bool is_note(std::string_view name) {
  return is_record(name) || name == kMark || platform::is_temporary_name(kMark, name);
}

// What a mark says: the names its folder may stand under (the one it was made as, or given by the
// run since; two while the run renames it), and the run that made it.
struct MarkSays {
  std::vector<std::string> names;
  std::string run;
};

std::string mark_text(const MarkSays& says) {
  std::string text(kMarkTitle);
  for (const std::string& name : says.names) text.append(kMarkName).append(name).append("\n");
  return text.append(kMarkRun).append(says.run).append("\n");
}

// What the mark of text `bytes` says: nothing where it is none of this version's. `earlier` tells
// whether it is the mark of an earlier version, which named neither the folder nor the run.
std::optional<MarkSays> read_mark_text(std::string_view bytes, bool& earlier) {
  earlier = bytes == kMarkTitle;
  if (!bytes.starts_with(kMarkTitle)) return std::nullopt;
  MarkSays says;
  for (std::size_t at = kMarkTitle.size(), end; (end = bytes.find('\n', at)) != std::string_view::npos;
       at = end + 1) {
    const std::string_view line = bytes.substr(at, end - at);
    if (line.starts_with(kMarkName) && says.run.empty() && says.names.size() < 2) {
      says.names.emplace_back(line.substr(kMarkName.size()));
    } else if (line.starts_with(kMarkRun) && says.run.empty() && !says.names.empty() && end + 1 == bytes.size()) {
      says.run = line.substr(kMarkRun.size());
    } else {
      return std::nullopt;
    }
  }
  if (says.run.empty()) return std::nullopt;
  return says;
}

// The record's lines by table name, each as its words (the name first).
std::map<std::string, std::vector<std::string_view>, std::less<>> record_lines(std::string_view record) {
  std::map<std::string, std::vector<std::string_view>, std::less<>> lines;
  for (std::size_t at = 0, end; (end = record.find('\n', at)) != std::string_view::npos; at = end + 1) {
    auto words = platform::words_of(record.substr(at, end - at));
    if (!words.empty()) lines.emplace(std::string(words[0]), std::move(words));
  }
  return lines;
}

// What a record can show. Its lines have grown over the versions: name, size and checksum; then
// device and inode; now the birth mark too. A record is as weak as its weakest line.
enum class RecordKind { Contents, DeviceAndInode, Identity };

RecordKind kind_of(const std::map<std::string, std::vector<std::string_view>, std::less<>>& lines) {
  RecordKind kind = RecordKind::Identity;
  for (const auto& [name, words] : lines) {
    if (words.size() <= 3) return RecordKind::Contents;
    if (words.size() < 6 || words[5] == "-") kind = RecordKind::DeviceAndInode;
  }
  return kind;
}

// What identifies a file as the very one, beyond device and inode (which ext4 gives again to the
// next new file once a file is removed): "b<birth time in ns>", which a rename keeps and a new
// file does not share, or "g<generation>" of the inode where the file system notes no birth time;
// "-" where it has neither.
std::string birth_mark(const struct statx& sx) {
  // A file system that fills in no birth time may still report zero.
  if ((sx.stx_mask & STATX_BTIME) == 0 || (sx.stx_btime.tv_sec == 0 && sx.stx_btime.tv_nsec == 0)) return {};
  return "b" + std::to_string(static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec);
}

std::string generation_mark(int fd) {
  int generation = 0;
  if (::ioctl(fd, FS_IOC_GETVERSION, &generation) != 0) return {};
  return "g" + std::to_string(static_cast<unsigned>(generation));
}

std::string id_text(const struct statx& sx) {
  char text[48];
  std::snprintf(text, sizeof text, "%" PRIu64 " %" PRIu64,
                static_cast<std::uint64_t>(::makedev(sx.stx_dev_major, sx.stx_dev_minor)),
                static_cast<std::uint64_t>(sx.stx_ino));
  return text;
}

constexpr unsigned kStatxWanted = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BTIME;

// What identifies a table's contents in the record: its size and the checksum of its bytes.
std::string fingerprint(std::string_view bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%zu %016" PRIx64, bytes.size(), platform::fnv1a(bytes));
  return text;
}

// The record's line for a table (without its line end): its name, size, checksum, device, inode
// and birth mark, all of the open file `fd`.
bool record_line(const std::string& table, int fd, const fs::path& shown, std::string& line, std::string& error) {
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH, kStatxWanted, &sx) != 0) {
    error = platform::path_text(shown) + ": " + platform::error_text(errno);
    return false;
  }
  std::string mark = birth_mark(sx);
  if (mark.empty()) mark = generation_mark(fd);
  if (mark.empty()) mark = "-";
  std::string bytes;
  if (!platform::read_open_file(fd, shown, bytes, platform::kReadLimit, error)) return false;
  line = table + " " + fingerprint(bytes) + " " + id_text(sx) + " " + mark;
  return true;
}

// Whether the file at `place` is the one that `words` (a whole line of the record) names: its
// device, inode and birth time are compared first, from the name without opening the file, so a
// copy is refused unread; only then is the file opened, found to be the same, and its contents
// compared.
bool is_recorded_file(const Place& place, const std::vector<std::string_view>& words) {
  struct statx sx {};
  if (::statx(place.folder.fd(), place.name.c_str(), AT_SYMLINK_NOFOLLOW, kStatxWanted, &sx) != 0) return false;
  if (!S_ISREG(sx.stx_mode) || id_text(sx) != std::string(words[3]) + " " + std::string(words[4])) return false;
  const std::string_view mark = words[5];
  if (mark.starts_with('b') && birth_mark(sx) != mark) return false;
  std::string error;
  const platform::UniqueFd fd = platform::open_file(place, O_RDONLY, error);
  struct statx opened {};
  if (!fd || ::statx(fd.get(), "", AT_EMPTY_PATH, kStatxWanted, &opened) != 0 || id_text(opened) != id_text(sx))
    return false;
  if (mark.starts_with('g') && generation_mark(fd.get()) != mark) return false;
  if (!mark.starts_with('b') && !mark.starts_with('g')) return false;
  std::string bytes;
  if (!platform::read_open_file(fd.get(), place.path(), bytes, platform::kReadLimit, error)) return false;
  return fingerprint(bytes) == std::string(words[1]) + " " + std::string(words[2]);
}

// Whether two names are links of one regular file (device and inode).
bool same_file(const Place& a, const Place& b) {
  const auto sa = platform::look(a);
  const auto sb = platform::look(b);
  return sa && sb && S_ISREG(sa->st_mode) && S_ISREG(sb->st_mode) && platform::same_file(*sa, *sb);
}

// Renames a file never replacing (platform::rename_noreplace): nothing, or why not, naming
// `shown`. On a file system without RENAME_NOREPLACE the file is linked into its new place
// instead; where the file system refuses that too (EPERM: it makes no hard links), the reason
// says that it lacks both. Which of the two refused shows a second renameat2, which such a file
// system refuses before it changes anything.
std::optional<std::string> move_file(const Place& from, const Place& to, const fs::path& shown) {
  if (platform::rename_noreplace(from, to)) return std::nullopt;
  const int errnum = errno;
  std::string reason = platform::path_text(shown) + ": " + platform::error_text(errnum);
  if (errnum == EPERM) {
    if (::renameat2(from.folder.fd(), from.name.c_str(), to.folder.fd(), to.name.c_str(), RENAME_NOREPLACE) == 0)
      return std::nullopt;
    if (errno == EINVAL || errno == ENOSYS)
      reason += " (das Dateisystem kann weder umbenennen, ohne zu ersetzen, noch feste Verknüpfungen anlegen)"_cp;
  }
  errno = errnum;
  return reason;
}

// Why `shown` is not on disk: its flush (platform::flush_to_disk) ended with `errnum`.
std::string not_flushed_text(const fs::path& shown, int errnum) {
  return platform::path_text(shown) + std::string(" kann nicht auf den Datenträger geschrieben werden: "_cp) +
         platform::error_text(errnum);
}

// The failure of a flush that ended with `errnum` (platform::flush_to_disk), naming `shown`;
// nothing where it succeeded.
std::optional<InstallFailure> flushed(int errnum, Step step, std::string file, const fs::path& shown) {
  if (errnum == 0) return std::nullopt;
  return failure(step, std::move(file), not_flushed_text(shown, errnum));
}

// What the install's mark in `folder` says, where it is one made for `owner`: a regular file of
// that user's with one link, writable by no one else, holding a mark's text. No one but `owner` can
// have put it there, as no one else may write the folder. Nothing otherwise; `earlier` tells
// whether it is the mark of an earlier version (read_mark_text).
std::optional<MarkSays> mark_of(const Folder& folder, uid_t owner, bool& earlier) {
  earlier = false;
  const Place place{folder, std::string(kMark)};
  std::string error, bytes;
  struct stat st {};
  const platform::UniqueFd fd = platform::open_file(place, O_RDONLY | O_NONBLOCK, error, 0666, &st);
  if (!fd || st.st_uid != owner || st.st_nlink != 1 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return std::nullopt;
  if (!platform::read_open_file(fd.get(), place.path(), bytes, kMarkLimit, error)) return std::nullopt;
  return read_mark_text(bytes, earlier);
}

// Whether `folder` holds a folder, read from the folder itself (its link count tells nothing on
// btrfs, which counts 1 for every folder); nothing where it cannot be read (errno set).
std::optional<bool> holds_a_folder(const Folder& folder) {
  const auto names = platform::list_folder(folder);
  if (!names) return std::nullopt;
  return std::any_of(names->begin(), names->end(), [&folder](const std::string& name) {
    const auto st = platform::look(Place{folder, name});
    return st && S_ISDIR(st->st_mode);
  });
}

// Whether `folder` holds nothing but, perhaps, a mark file of `owner`'s with one link (of any
// contents: a cut may come while it is written): what a run cut off between the make of its folder
// and its mark leaves. Such a folder of the owner's, which no one else may write, goes as a run's
// own: it holds nothing to lose.
bool holds_only_a_mark(const Folder& folder, uid_t owner) {
  const auto names = platform::list_folder(folder);
  if (!names || names->size() > 1) return false;
  if (names->empty()) return true;
  const auto st = platform::look(Place{folder, std::string(kMark)});
  return st && S_ISREG(st->st_mode) && st->st_uid == owner && st->st_nlink == 1;
}

// The names a mark gives, as a message names them: "X" or "X oder Y".
std::string names_text(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : " oder ") + names[i];
  return text;
}

// Why the folder `found` at `name` in `target` is not taken for an install's own; nothing where
// it is (the proof above).
std::optional<std::string> not_the_installs(const Folder& target, const Folder& found, std::string_view name) {
  const struct stat& st = found.status();
  const uid_t owner = platform::owner_of_new(target);
  const std::string owner_text = platform::user_text(st.st_uid);
  const std::string named = platform::path_text(found.path()) + " (" + owner_text + ", Rechte " +
                            platform::mode_text(st.st_mode) + ")";
  constexpr std::string_view stays = ". Er bleibt, wie er ist; der Lauf ändert nichts. Abhilfe: "_cp;
  std::string why;
  if (st.st_uid != owner) {
    why = std::string("er gehört nicht "_cp) + platform::user_text(owner);
  } else if (found.writable_by_others()) {
    why = std::string("auch andere dürfen in ihn schreiben"_cp);
  } else if (auto inside = platform::not_own_tree(found)) {
    return inside;
  } else if (const auto sub = holds_a_folder(found); !sub || *sub) {
    why = sub ? std::string("er enthält einen Ordner"_cp)
              : std::string("er lässt sich nicht lesen: "_cp) + platform::error_text(errno);
  } else if (holds_only_a_mark(found, owner)) {
    return std::nullopt;
  } else {
    bool earlier = false;
    const auto says = mark_of(found, owner, earlier);
    if (says && std::find(says->names.begin(), says->names.end(), name) != says->names.end()) return std::nullopt;
    if (says)
      // Another user who may write the register folder may rename the run's folders among the run's
      // names, and so change what the next run makes of them (old tables deleted as left over).
      return named + " ist unter diesem Namen kein Ordner eines Laufs des Wartungsmodus: der Lauf von " + says->run +
             " hat ihn als " + names_text(says->names) + " angelegt, und jemand hat ihn umbenannt" + std::string(stays) +
             std::string("nachsehen, wer ihn umbenannt hat und was er enthält, und ihn wieder "_cp) + says->names.front() +
             " nennen (" + owner_text + std::string(" oder root), dann den Lauf erneut starten."_cp);
    why = earlier ? std::string("seine Marke ist die einer früheren Version, die nicht vermerkte, unter welchem Namen "
                                "ein Lauf ihn angelegt hat"_cp)
                  : std::string("ihm fehlt die Marke, die ein Lauf in seine Ordner schreibt");
  }
  return named + " ist kein Ordner eines Laufs des Wartungsmodus: " + why + std::string(stays) +
         std::string("nachsehen, was er enthält, und ihn aus dem Zielordner nehmen ("_cp) + owner_text +
         " oder root), dann den Lauf erneut starten.";
}

// Why the thing of status `st` at the install's folder name `shown` is not taken: it is no folder
// (a file, a pipe, a link), named with its kind, owner and mode, and what to do.
std::string no_folder_text(const fs::path& shown, const struct stat& st) {
  const std::string owner = st.st_uid == 0 ? std::string() : platform::user_text(st.st_uid) + " oder ";
  return platform::path_text(shown) + ": ist kein Ordner, sondern " + platform::kind_text(st.st_mode) +
         std::string(" (gehört "_cp) + platform::user_text(st.st_uid) + ", Rechte " + platform::mode_text(st.st_mode) +
         std::string("). Es bleibt, wie es ist; der Lauf ändert nichts. Abhilfe: es aus dem Zielordner nehmen ("_cp) +
         owner + "root), dann den Lauf erneut starten.";
}

// Writes the install's mark into the folder just made: made only here, writable by its owner
// alone, the folder's owner's, and on disk before the folder is relied on.
std::optional<std::string> write_mark(const Folder& folder, const MarkSays& says) {
  const Place place{folder, std::string(kMark)};
  const auto fail = [&](int errnum) {
    return std::optional(platform::path_text(place.path()) + ": " + platform::error_text(errnum));
  };
  std::string error;
  const platform::UniqueFd fd = platform::open_file(place, O_WRONLY | O_CREAT | O_EXCL, error, 0644);
  if (!fd) return error;
  if (::fchmod(fd.get(), 0644) != 0 || !platform::give_to_folder_owner(fd.get(), folder)) return fail(errno);
  if (const int errnum = platform::write_all(fd.get(), mark_text(says)); errnum != 0) return fail(errnum);
  if (const int errnum = platform::flush_to_disk(fd.get()); errnum != 0)
    return not_flushed_text(place.path(), errnum);
  return std::nullopt;
}

// Gives the mark of the held install folder `folder` the names `names`, the run that made it kept:
// written whole in place of the old one, and on disk (the folder flushed) before the name it
// gives is relied on.
std::optional<std::string> rename_mark(const Folder& folder, std::vector<std::string> names) {
  bool earlier = false;
  auto says = mark_of(folder, folder.status().st_uid, earlier);
  if (!says) return platform::path_text(folder.path_of(kMark)) + ": ist keine Marke eines Laufs";
  says->names = std::move(names);
  if (const platform::WriteStatus written =
          platform::write_file_atomically(Place{folder, std::string(kMark)}, mark_text(*says));
      !written)
    return written.error();
  if (const int errnum = platform::flush_to_disk(folder); errnum != 0)
    return not_flushed_text(folder.path(), errnum);
  return std::nullopt;
}

// Why the held state folder is not at `place` (any more): what stands there (or nothing) stays.
std::string not_the_held(const Place& place) {
  const auto there = platform::look(place);
  return platform::path_text(place.path()) +
         std::string(": führt nicht mehr zu dem Ordner, den der Lauf dort angelegt hat"_cp) +
         (there ? std::string("; was dort jetzt steht (") + platform::user_text(there->st_uid) +
                      "), bleibt, wie es ist"
                : std::string("; der Name fehlt"));
}

}  // namespace

std::optional<Folder> open_install_folder(const Folder& target, std::string_view name, std::string& error) {
  error.clear();
  const fs::path shown = target.path_of(name);
  const std::string own_name(name);
  platform::UniqueFd fd(::openat(target.fd(), own_name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    const int errnum = errno;
    if (errnum == ENOENT) return std::nullopt;
    const auto st = platform::look(Place{target, own_name});
    error = (errnum == ENOTDIR || errnum == ELOOP) && st
                ? no_folder_text(shown, *st)
                : platform::path_text(shown) + ": " + platform::error_text(errnum);
    errno = errnum;
    return std::nullopt;
  }
  auto folder = Folder::hold_at(std::move(fd), target, name);
  if (!folder) {
    error = platform::path_text(shown) + ": " + platform::error_text(errno);
    return std::nullopt;
  }
  if (auto why = not_the_installs(target, *folder, name)) {
    error = std::move(*why);
    errno = EPERM;
    return std::nullopt;
  }
  return folder;
}

std::optional<Folder> make_install_folder(const Folder& target, std::string_view name, std::string_view run,
                                          std::string& error, const std::function<void()>& made) {
  // Readable as the register folder is; writable by its owner alone, without a setgid bit.
  auto folder = platform::make_held_folder(target, name, 0755, error, made);
  if (!folder) return std::nullopt;
  if (auto why = write_mark(*folder, MarkSays{{std::string(name)}, std::string(run)})) {
    // Without its mark no run would take it for its own: it goes again, as it came.
    std::string ignored;
    static_cast<void>(remove_install_folder(*folder, Place{target, std::string(name)}, ignored));
    error = std::move(*why);
    return std::nullopt;
  }
  return folder;
}

bool remove_install_folder(const Folder& held, const Place& place, std::string& error) {
  return platform::remove_own_tree(held, place, error, nullptr, kMark);
}

std::optional<std::string> rename_install_folder(const Folder& target, const Folder& held, std::string_view from,
                                                 std::string_view to, const std::function<void()>& renamed,
                                                 bool* moved) {
  if (moved != nullptr) *moved = false;
  const Place before{target, std::string(from)}, after{target, std::string(to)};
  if (!platform::leads_to(before, held)) return not_the_held(before);
  // While it goes from the one name to the other the mark gives both: a run cut off in between
  // leaves the folder proven under either, and under no other.
  if (auto why = rename_mark(held, {std::string(from), std::string(to)})) return why;
  bool done = ::renameat2(target.fd(), before.name.c_str(), target.fd(), after.name.c_str(), RENAME_NOREPLACE) == 0;
  if (!done && (errno == EINVAL || errno == ENOSYS)) {
    // The file system cannot rename without replacing, and a folder cannot be hard-linked as the
    // door does for a file. Only this install works in the folder: once the new name is seen free
    // a plain rename takes it. A folder made there meanwhile by hand stops the rename unless
    // empty, and an empty one holds nothing that could be lost.
    if (platform::look(after))
      errno = EEXIST;
    else if (errno == ENOENT)
      done = platform::rename_replacing(before, after);
  }
  if (!done) return platform::path_text(after.path()) + ": " + platform::error_text(errno);
  if (renamed) renamed();
  // What the new name leads to is the folder held, or the install goes no further.
  if (!platform::leads_to(after, held)) return not_the_held(after);
  if (moved != nullptr) *moved = true;
  // The rename is on disk before the mark gives the new name alone.
  if (const int errnum = platform::flush_to_disk(target); errnum != 0)
    return not_flushed_text(target.path(), errnum);
  // Named by its new name in what the mark's write may say.
  const auto renamed_held = Folder::hold_at(platform::UniqueFd(::fcntl(held.fd(), F_DUPFD_CLOEXEC, 0)), target, to);
  return rename_mark(renamed_held ? *renamed_held : held, {std::string(to)});
}

std::string new_install_run() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm utc{};
  ::gmtime_r(&now.tv_sec, &utc);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &utc);
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, ".%03ld", now.tv_nsec / 1000000);
  return platform::user_text(::geteuid()) + ", Prozess " + std::to_string(::getpid()) + ", begonnen " + when +
         fraction + " UTC";
}

TableInstall::TableInstall(fs::path folder, std::vector<std::string> tables, std::vector<std::string> leftovers,
                           Announce announce, BeforeChange before_change)
    : path_(std::move(folder)),
      run_(new_install_run()),
      tables_(std::move(tables)),
      leftovers_(std::move(leftovers)),
      announce_(std::move(announce)),
      before_change_(std::move(before_change)) {}

TableInstall::TableInstall(Folder folder, std::vector<std::string> tables, std::vector<std::string> leftovers,
                           Announce announce, BeforeChange before_change)
    : path_(folder.path()),
      folder_(std::move(folder)),
      run_(new_install_run()),
      tables_(std::move(tables)),
      leftovers_(std::move(leftovers)),
      announce_(std::move(announce)),
      before_change_(std::move(before_change)) {}

std::optional<InstallFailure> TableInstall::hold() {
  if (folder_) return std::nullopt;
  std::string error;
  folder_ = platform::open_folder(path_, error);
  if (!folder_) return failure(Step::State, platform::path_text(path_), error);
  return std::nullopt;
}

void TableInstall::announce(InstallPhase phase) const {
  if (announce_) announce_(phase);
}

void TableInstall::before_change() const {
  if (before_change_) before_change_();
}

std::optional<InstallFailure> TableInstall::flush(int fd, Step step, std::string file, const fs::path& shown) const {
  return flushed(platform::flush_to_disk(fd), step, std::move(file), shown);
}

std::optional<InstallFailure> TableInstall::flush(const Folder& folder, Step step, std::string file) const {
  return flushed(platform::flush_to_disk(folder), step, std::move(file), folder.path());
}

bool TableInstall::remove_state(const Folder& held, std::string_view state, std::string& error) const {
  return remove_install_folder(held, inside(state), error);
}

std::optional<std::string> TableInstall::rename_state(const Folder& held, std::string_view from,
                                                      std::string_view to, bool& moved) const {
  return rename_install_folder(*folder_, held, from, to, renamed_, &moved);
}

Folder TableInstall::named(const Folder& held, std::string_view name) const {
  auto again = Folder::hold_at(platform::UniqueFd(::fcntl(held.fd(), F_DUPFD_CLOEXEC, 0)), *folder_, name);
  return again ? *again : held;
}

Place TableInstall::inside(std::string_view name) const { return Place{*folder_, std::string(name)}; }

fs::path TableInstall::path_of(std::string_view name) const { return folder_->path_of(name); }

const std::string* TableInstall::table_of(std::string_view name) const {
  const auto t = std::find_if(tables_.begin(), tables_.end(),
                              [name](const std::string& table) { return platform::cp1252_iequal(table, name); });
  return t == tables_.end() ? nullptr : &*t;
}

bool TableInstall::goes_aside(std::string_view name) const {
  return table_of(name) || platform::cp1252_lower(name).ends_with(".ntx") ||
         std::any_of(leftovers_.begin(), leftovers_.end(),
                     [name](const std::string& l) { return platform::cp1252_iequal(l, name); });
}

std::optional<std::vector<TableInstall::OwnedFile>> TableInstall::kept_by_sticky_bit() {
  if (hold()) return std::nullopt;
  const struct stat& folder = folder_->status();
  const uid_t caller = ::geteuid();
  std::vector<OwnedFile> kept;
  if ((folder.st_mode & S_ISVTX) == 0 || caller == 0 || caller == folder.st_uid) return kept;
  const auto old = files_in(*folder_, [this](std::string_view n) { return goes_aside(n); });
  if (!old) return std::nullopt;
  for (const std::string& name : *old)
    if (const auto st = platform::look(inside(name)); st && st->st_uid != caller) kept.push_back({name, st->st_uid});
  return kept;
}

template <class Pick>
std::optional<std::vector<std::string>> TableInstall::files_in(const Folder& folder, Pick pick) const {
  auto names = platform::list_folder(folder);
  if (!names) return std::nullopt;
  std::vector<std::string> files;
  for (std::string& name : *names) {
    if (!pick(platform::path_text(name))) continue;
    const auto st = platform::look(Place{folder, name});
    if (st && S_ISREG(st->st_mode)) files.push_back(std::move(name));
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<InstallFailure> TableInstall::state_problem(std::string_view state) const {
  std::string error;
  const auto folder = open_install_folder(*folder_, state, error);
  if (!folder) return error.empty() ? std::nullopt : std::optional(failure(Step::State, std::string(state), error));
  if (state == kDone) return std::nullopt;
  // The record decides which tables are taken out: it must be the install's own too.
  const Place record{*folder, std::string(kRecord)};
  const auto st = platform::look(record);
  if (!st) return std::nullopt;
  if (!S_ISREG(st->st_mode))
    return failure(Step::State, std::string(state), platform::no_regular_file(record.path(), st->st_mode));
  if (auto why = platform::not_own_file(record.path(), *st, *folder_))
    return failure(Step::State, std::string(state), *why);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::states_together() const {
  std::optional<std::string_view> first;
  for (const std::string_view state : {kAsideComplete, kAside, kDone}) {
    if (!platform::look(inside(state))) continue;
    if (!first) {
      first = state;
      continue;
    }
    return failure(Step::State, std::string(state),
                   platform::path_text(path_of(state)) + ": liegt neben " + platform::path_text(path_of(*first)));
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::unproven_new(const Folder& complete,
                                                         const std::vector<std::string>& fresh) const {
  const Place record_place{complete, std::string(kRecord)};
  // An aside folder left by a version that wrote no record has none: then only its old copies
  // show which tables are new.
  const bool recorded = platform::look(record_place).has_value();
  std::string record, error;
  if (recorded) {
    const platform::UniqueFd fd = platform::open_file(record_place, O_RDONLY, error);
    if (!fd || !platform::read_open_file(fd.get(), record_place.path(), record, platform::kReadLimit, error))
      return failure(Step::State, std::string(kAsideComplete), error);
  }
  std::set<std::string> old;
  if (!recorded) {
    const auto files = files_in(complete, [this](std::string_view n) { return table_of(n) != nullptr; });
    if (!files) return failure(Step::State, std::string(kAsideComplete), complete.path(), errno);
    for (const std::string& name : *files) old.insert(*table_of(platform::path_text(name)));
  }
  const auto lines = record_lines(record);
  // A record of an earlier version shows contents, or device and inode, which a copy may share.
  const RecordKind kind = recorded ? kind_of(lines) : RecordKind::Identity;
  std::string unproven;
  for (const std::string& name : fresh) {
    const std::string& table = *table_of(platform::path_text(name));
    bool proven = false;
    if (!recorded) {
      proven = old.count(table) > 0;
    } else if (kind == RecordKind::Identity) {
      const auto line = lines.find(table);
      proven = line != lines.end() && is_recorded_file(inside(name), line->second);
    }
    if (!proven) unproven += (unproven.empty() ? "" : ", ") + platform::path_text(name);
  }
  if (unproven.empty()) return std::nullopt;
  const std::string_view why =
      !recorded ? " im Zielordner weder die alte Fassung noch einen Vermerk als neue Tabelle"_cp
      : kind == RecordKind::Contents
          ? " im Zielordner nur einen Vermerk einer früheren Version, ohne Gerät und Inode der Dateien"_cp
      : kind == RecordKind::DeviceAndInode
          ? " im Zielordner nur einen Vermerk ohne Geburtszeit der Dateien"_cp
          : " im Zielordner keinen Vermerk als neue Tabelle (Datei oder Inhalt anders als vermerkt)"_cp;
  return failure(Step::State, std::string(kAsideComplete),
                 platform::path_text(complete.path()) + std::string(": enthält für "_cp) + unproven + std::string(why));
}

std::optional<InstallFailure> TableInstall::in_the_way(const Folder& aside, std::string_view state,
                                                      const std::vector<std::string>& leaving) const {
  const auto old = files_in(aside, [](std::string_view n) { return !is_note(n); });
  if (!old) return failure(Step::State, std::string(state), aside.path(), errno);
  const auto names = platform::list_folder(*folder_);
  if (!names) return failure(Step::State, std::string(state), path_, errno);
  for (const std::string& name : *old) {
    for (const std::string& there : *names) {
      if (!platform::cp1252_iequal(platform::path_text(there), platform::path_text(name))) continue;
      if (std::find(leaving.begin(), leaving.end(), there) != leaving.end()) continue;
      if (there == name && same_file(Place{aside, name}, inside(there))) continue;
      return failure(Step::State, std::string(state),
                     platform::path_text(path_of(there)) + ": liegt schon im Zielordner, die alte Fassung in " +
                         platform::path_text(aside.path()));
    }
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::take_new_out(Folder& complete) {
  const auto fresh = files_in(*folder_, [this](std::string_view n) { return table_of(n) != nullptr; });
  if (!fresh) return failure(Step::RemoveNew, platform::path_text(path_), path_, errno);
  // Everything that would stop the old files' way back is found before the first new table goes.
  if (auto f = unproven_new(complete, *fresh)) return f;
  if (auto f = in_the_way(complete, kAsideComplete, *fresh)) return f;
  for (const std::string& name : *fresh) {
    before_change();
    if (!platform::remove_file(inside(name)))
      return failure(Step::RemoveNew, platform::path_text(name), path_of(name), errno);
  }
  if (auto f = flush(*folder_, Step::RemoveNew, std::string(kAsideComplete))) return f;
  // No new table is left: from here on the old files may come back, which the name "-old" says.
  // Where the name no longer leads to the folder held (another put something else there, which
  // stays), the state is held by the descriptor alone, and the old files come back through it.
  if (!platform::leads_to(inside(kAsideComplete), complete)) return std::nullopt;
  before_change();
  bool moved = false;
  const auto why = rename_state(complete, kAsideComplete, kAside, moved);
  if (moved) complete = named(complete, kAside);
  if (why) return failure(Step::RemoveNew, std::string(kAsideComplete), *why);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::put_back(const Folder& aside) {
  // The folder holds no file of the install's here: one of an old file's name (in any case) came
  // from elsewhere and is neither replaced by the old copy nor put beside it.
  if (auto f = in_the_way(aside, kAside, {})) return f;
  // Only files ever go aside.
  const auto old = files_in(aside, [](std::string_view n) { return !is_note(n); });
  if (!old) return failure(Step::PutBack, std::string(kAside), aside.path(), errno);
  for (const std::string& name : *old) {
    const Place from{aside, name};
    // A rename cut off on a file system without RENAME_NOREPLACE may have linked the very file
    // into its place already: then only its name aside goes.
    const bool linked_back = same_file(from, inside(name));
    before_change();
    if (linked_back) {
      if (platform::remove_file(from)) continue;
      return failure(Step::PutBack, platform::path_text(name), path_of(name), errno);
    }
    if (const auto why = move_file(from, inside(name), path_of(name)))
      return failure(Step::PutBack, platform::path_text(name), *why);
  }
  if (auto f = flush(*folder_, Step::PutBack, std::string(kAside))) return f;
  // The record and the mark go with the folder, the mark last: until then the folder is the
  // install's own to the next run.
  auto notes = files_in(aside, is_note);
  if (!notes) return failure(Step::PutBack, std::string(kAside), aside.path(), errno);
  std::stable_partition(notes->begin(), notes->end(), [](const std::string& name) { return name != kMark; });
  for (const std::string& name : *notes) {
    before_change();
    if (!platform::remove_file(Place{aside, name}))
      return failure(Step::PutBack, std::string(kAside), aside.path_of(name), errno);
  }
  // Its name goes only while it leads to the folder emptied; what took its place stays.
  if (!platform::leads_to(inside(kAside), aside)) return std::nullopt;
  before_change();
  if (!platform::remove_folder(inside(kAside))) return failure(Step::PutBack, std::string(kAside), aside.path(), errno);
  return flush(*folder_, Step::PutBack, std::string(kAside));
}

std::optional<InstallFailure> TableInstall::settle(Folder aside, std::string_view state) {
  if (state == kDone) {
    announce(InstallPhase::RemoveOld);
    before_change();
    if (std::string error; !remove_state(aside, kDone, error))
      return failure(Step::RemoveOld, std::string(kDone), std::move(error));
    return std::nullopt;
  }
  announce(InstallPhase::PutBack);
  if (state == kAsideComplete)
    if (auto f = take_new_out(aside)) return f;
  return put_back(aside);
}

std::optional<InstallFailure> TableInstall::recover() {
  if (auto f = hold()) return f;
  for (const std::string_view state : {kAsideComplete, kAside, kDone})
    if (auto f = state_problem(state)) return f;
  if (auto f = states_together()) return f;
  // At most one state folder stands, proven the install's own: it is settled through the
  // descriptor that held it for the proof.
  for (const std::string_view state : {kAsideComplete, kAside, kDone}) {
    std::string error;
    const auto found = open_install_folder(*folder_, state, error);
    if (found) return settle(*found, state);
    if (!error.empty()) return failure(Step::State, std::string(state), error);
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::record_of(const Folder& work, std::string& record) const {
  for (const std::string& table : tables_) {
    const Place file{work, platform::find_name_nocase(work, table).value_or(table)};
    std::string line, error;
    const platform::UniqueFd fd = platform::open_file(file, O_RDONLY, error);
    if (!fd || !record_line(table, fd.get(), file.path(), line, error)) return failure(Step::Record, table, error);
    // Every user reads the register, whatever the umask of the run that made it.
    if (::fchmod(fd.get(), kTableMode) != 0)
      return failure(Step::Record, table,
                     platform::path_text(file.path()) +
                         std::string(": die Rechte der neuen Tabelle lassen sich nicht setzen: "_cp) +
                         platform::error_text(errno));
    // On disk before the old table goes aside.
    if (auto f = flush(fd.get(), Step::Record, table, file.path())) return f;
    record += line + "\n";
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_aside(const std::string& record) {
  announce(InstallPhase::Aside);
  before_change();
  std::string error;
  // Held from its make on; setting its mode and owner after the make is a change of its own.
  aside_ = make_install_folder(*folder_, kAside, run_, error, [this] { before_change(); });
  if (!aside_) return failure(Step::AsideFolder, std::string(kAside), error);
  aside_state_ = kAside;
  // Written whole before "-old-complete" can exist (the folder is flushed below).
  before_change();
  if (const platform::WriteStatus written =
          platform::write_file_atomically(Place{*aside_, std::string(kRecord)}, record);
      !written)
    return failure(Step::Record, std::string(kAside), written.error());
  const auto old = files_in(*folder_, [this](std::string_view n) { return goes_aside(n); });
  if (!old) return failure(Step::Aside, platform::path_text(path_), path_, errno);
  for (const std::string& name : *old) {
    before_change();
    const auto why = move_file(inside(name), Place{*aside_, name}, path_of(name));
    if (!why) continue;
    // A table is named as the run knows it, whatever the case of its file name.
    const std::string file = platform::path_text(name);
    const std::string* table = table_of(file);
    return failure(Step::Aside, table ? *table : file, *why);
  }
  if (auto f = flush(*aside_, Step::Aside, std::string(kAside))) return f;
  if (auto f = flush(*folder_, Step::Aside, std::string(kAside))) return f;
  // From here on every old table is aside: the new ones may come in.
  before_change();
  bool moved = false;
  const auto why = rename_state(*aside_, kAside, kAsideComplete, moved);
  if (moved) {
    aside_ = named(*aside_, kAsideComplete);
    aside_state_ = kAsideComplete;
  }
  if (why) return failure(Step::Aside, std::string(kAside), *why);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_in(const Folder& work) {
  announce(InstallPhase::In);
  for (const std::string& table : tables_) {
    const Place from{work, platform::find_name_nocase(work, table).value_or(table)};
    before_change();
    if (const auto why = move_file(from, inside(table), path_of(table))) return failure(Step::In, table, *why);
  }
  if (auto f = flush(*folder_, Step::Commit, std::string(kAsideComplete))) return f;
  before_change();
  bool moved = false;
  const auto why = rename_state(*aside_, kAsideComplete, kDone, moved);
  if (!moved) return failure(Step::Commit, std::string(kAsideComplete), why.value_or(std::string()));
  aside_ = named(*aside_, kDone);
  aside_state_ = kDone;
  if (!why) return std::nullopt;
  auto f = std::optional(failure(Step::Commit, std::string(kAsideComplete), *why));
  // The install is not on disk as done (the flush or the mark after the rename failed): it goes
  // back to "-old-complete", from which the failure's recovery takes the new tables out. Where
  // even that fails, the folder says done, and the next run keeps the new tables.
  before_change();
  bool back = false;
  const auto why_not_back = rename_state(*aside_, kDone, kAsideComplete, back);
  if (back) {
    aside_ = named(*aside_, kAsideComplete);
    aside_state_ = kAsideComplete;
  }
  if (why_not_back) {
    f->recovery = failure(Step::Commit, std::string(kDone), *why_not_back);
    f->kept = path_of(back ? kAsideComplete : kDone);
  }
  return f;
}

std::optional<InstallFailure> TableInstall::install(const fs::path& work) {
  std::string error;
  const auto held = platform::open_folder(work, error);
  if (!held) return failure(Step::Record, platform::path_text(work), error);
  return install(*held);
}

std::optional<InstallFailure> TableInstall::install(const Folder& work) {
  left_over_.reset();
  aside_.reset();
  if (auto f = recover()) return f;
  std::string record;
  if (auto f = record_of(work, record)) return f;
  auto f = move_aside(record);
  if (!f) f = move_in(work);
  if (!f) {
    // The old files are no longer needed; what cannot be removed now goes with the next run.
    announce(InstallPhase::RemoveOld);
    before_change();
    if (std::string error; !remove_state(*aside_, kDone, error)) {
      const bool taken = errno == EEXIST;
      left_over_ = failure(Step::RemoveOld, std::string(kDone), std::move(error));
      left_over_->name_taken = taken;
    }
    return std::nullopt;
  }
  // Nothing made, nothing to put back; a failed rename back from "-done" keeps the new tables.
  if (f->recovery || !aside_) return f;
  // The old files come back through the folder held, from the state it was last given, as after
  // a run cut off there; a second state name beside it (which no install leaves) stops that
  // before anything changes.
  auto back = states_together();
  if (!back) back = settle(*aside_, aside_state_);
  if (back) {
    f->recovery = std::move(*back);
    f->kept = kept_in(*aside_);
  }
  return f;
}

fs::path TableInstall::kept_in(const Folder& aside) const {
  // The old files leave it only by the put-back; where none is left, they are back (only the
  // last flush failed).
  const auto old = files_in(aside, [](std::string_view n) { return !is_note(n); });
  if (old && old->empty()) return {};
  for (const std::string_view state : {kAsideComplete, kAside, kDone})
    if (platform::leads_to(inside(state), aside)) return path_of(state);
  return aside.path();
}

}  // namespace bx::core
