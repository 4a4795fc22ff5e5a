#include "platform/sys/file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/sys/access_lists.h"
#include "platform/sys/error_text.h"
#include "platform/sys/folders.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/mounts.h"
#include "platform/sys/unique_fd.h"
#include "platform/text/cp1252.h"
#include "platform/text/sentences.h"

namespace bx::platform {

using namespace literals;
using std::chrono::milliseconds;

namespace {

// The longest pause between two tries of a bounded wait: the wait ends at most this late after
// the holder lets go, and the waiting process stays asleep in between.
constexpr milliseconds kLongestPause{50};

// The mode of a lock file in `folder`: its writers are its owner and each class that may replace
// files in the folder (write permission without the sticky bit); they alone may read it too.
mode_t lock_file_mode(const Folder& folder) {
  const mode_t folder_mode = folder.status().st_mode;
  mode_t mode = S_IRUSR | S_IWUSR;
  if ((folder_mode & S_ISVTX) == 0) {
    if (folder_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
    if (folder_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
  }
  return mode;
}

// Whether users besides the folder's owner may replace files in `folder`: its group or everyone
// may write it, and no sticky bit keeps them to their own files.
bool others_replace_in(const Folder& folder) {
  const mode_t folder_mode = folder.status().st_mode;
  return (folder_mode & S_ISVTX) == 0 && (folder_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// How every lock file is opened: a pipe in its place must not block an open by name, and a
// terminal does not become the program's (the door opens only regular files, without following
// a link, close-on-exec).
constexpr int kLockFileFlags = O_NONBLOCK | O_NOCTTY;

// Why the existing lock file at `file` cannot be locked exclusively by the caller, who may not
// open it for writing (`errnum`): its owner and mode, and what to do. In a folder with the sticky
// bit a lock file of another user than the caller and the folder's owner is not taken even where
// the caller may write it (not_taken), so there only its removal helps.
std::string not_writable(const Place& file, int errnum) {
  const auto st = look(file);
  if (!st || errnum == EROFS) return path_text(file.path()) + ": " + error_text(errnum);
  const bool taken_all_the_same = !made_by_caller_or_owner(*st, file.folder) && !others_replace_in(file.folder);
  return path_text(file.path()) + std::string(": die Sperrdatei gehört "_cp) + user_text(st->st_uid) + " (Rechte " +
         mode_text(st->st_mode) + std::string(") und ist für "_cp) + user_text(::geteuid()) +
         std::string(" nicht beschreibbar; sperren kann sie nur, wer sie schreiben darf. Abhilfe: "_cp) +
         (taken_all_the_same
              ? std::string("ihr Eigentümer, der Eigentümer des Ordners oder root entfernt sie"_cp)
              : std::string("ihr Eigentümer entfernt sie oder gibt allen, die die Datei daneben ändern, "
                            "Schreibrecht auf sie (chmod)"_cp));
}

// Whether `mode` lets some class read without letting it write.
bool reader_not_writer(mode_t mode) {
  return ((mode & S_IRUSR) && !(mode & S_IWUSR)) || ((mode & S_IRGRP) && !(mode & S_IWGRP)) ||
         ((mode & S_IROTH) && !(mode & S_IWOTH));
}

// Why the lock file at `file` (of status `st`) is not used: it has another name as well, so it may
// be any file that someone who may write it linked at this name (a link needs no permission on
// the folder the file lies in).
std::string second_name(const Place& file, const struct stat& st) {
  const auto others = static_cast<unsigned long>(st.st_nlink - 1);
  return path_text(file.path()) + std::string(": die Sperrdatei gehört "_cp) + user_text(st.st_uid) + " (Rechte " +
         mode_text(st.st_mode) + ") und hat noch " + std::to_string(others) +
         (others == 1 ? " weiteren Namen" : " weitere Namen") +
         std::string(" (harte Verknüpfung): sie kann eine andere Datei sein, die jemand unter diesem Namen verknüpft "
                     "hat, und wird weder gesperrt noch verändert. Abhilfe: der Eigentümer des Ordners oder root "
                     "entfernt diesen Namen (die Datei bleibt unter ihrem anderen Namen erhalten)"_cp);
}

// Sets the mode and owner of a lock file right through its descriptor, only where it is the
// caller's own work: one it has just made (`made`) gets the mode of its folder and no access list
// beside it (what the folder's default list would give it), goes to the
// folder's owner where root makes it in another user's folder (root's older one there the door
// does not open: no walk steps from a user's folder into root's file), and to the folder's group
// where that group shares it or root makes it in a user's folder; an existing one of the caller's
// in a folder that no one else may write (no one else can have put it there) gets that mode where
// its mode gives more or lets someone read who may not write it. Anything else at the name (a file
// moved in from elsewhere, a file of another user) is left as it is: a lax one is refused
// (not_taken). Nothing that the lock relies on depends on these steps, so a failure of one is not
// reported; `st` is what the file's status is afterwards.
void set_right(int fd, struct stat& st, const Place& file, bool made) {
  const Folder& folder = file.folder;
  const mode_t wanted = lock_file_mode(folder);
  if (!made) {
    const mode_t mode = st.st_mode & 07777;
    const bool lax = (mode & ~wanted) != 0 || reader_not_writer(mode);
    if (!lax || st.st_uid != ::geteuid() || folder.writable_by_others()) return;
    if (::fchmod(fd, wanted) == 0) st.st_mode = (st.st_mode & ~mode_t{07777}) | wanted;
    return;
  }
  // What the folder's default access list gave it goes first: the mode says all who may use it.
  static_cast<void>(drop_access_lists(fd, false));
  static_cast<void>(::fchmod(fd, wanted));
  static_cast<void>(give_to_folder_owner(fd, folder));
  const struct stat& where = folder.status();
  if (((wanted & S_IWGRP) != 0 || (::geteuid() == 0 && where.st_uid != 0)) && st.st_gid != where.st_gid)
    // The folder's group shares the lock (a folder without the set-group-ID bit gives a new file
    // the maker's group), and root's lock file in a user's folder takes that folder's group as
    // well; a maker outside that group keeps its own.
    static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), where.st_gid));
  struct stat after {};
  if (status_of(fd, after)) st = after;
}

// Why the opened lock file at `file` (of status `st`, set right as far as the caller may) is not
// taken in `mode`: another user than the caller and the folder's owner made it first where that
// user may not replace the guarded file (a sticky folder above all), or, for an exclusive lock,
// it lets someone read it who may not write it. Nothing when it is taken; the text, which looks
// the owner up, is made only for a refusal.
std::optional<std::string> not_taken(const struct stat& st, const Place& file, FileLock::Mode mode) {
  const bool taken_first = !made_by_caller_or_owner(st, file.folder) && !others_replace_in(file.folder);
  if (!taken_first && (mode != FileLock::Mode::Exclusive || !reader_not_writer(st.st_mode))) return std::nullopt;
  const std::string named =
      path_text(file.path()) + std::string(": die Sperrdatei gehört "_cp) + user_text(st.st_uid) + " (Rechte " +
      mode_text(st.st_mode) + ")";
  if (taken_first)
    return named + ", weder " + user_text(::geteuid()) +
           std::string(" noch dem Eigentümer des Ordners (Rechte "_cp) + mode_text(file.folder.status().st_mode) +
           std::string("), und ihr Eigentümer darf die Datei daneben nicht ersetzen; wer in einem Ordner, in den "
                       "andere schreiben dürfen, ihren Namen zuerst belegt, hielte so die Sperre gegen alle. Abhilfe: "
                       "der Eigentümer des Ordners oder root entfernt sie, oder ein Ordner, in den kein anderer "
                       "schreiben darf"_cp);
  return named + std::string(" und ist auch für Benutzer lesbar, die sie nicht schreiben dürfen: ein Leser könnte "
                             "jede ausschließende Sperre auf ihr aufhalten. Abhilfe: ihr Eigentümer entfernt sie oder "
                             "nimmt ihnen das Leserecht (chmod)"_cp);
}

// Judges an opened lock file (`made` by this open or found) and sets it right where it is the
// caller's to do (set_right): the descriptor, or nothing with the reason. One with a second name
// is refused before anything of it changes.
UniqueFd judged(UniqueFd fd, const Place& file, FileLock::Mode mode, bool made, std::string& reason) {
  struct stat st {};
  if (!status_of(fd.get(), st)) {
    reason = path_text(file.path()) + ": " + error_text(errno);
    return {};
  }
  if (st.st_nlink > 1) {
    reason = second_name(file, st);
    return {};
  }
  set_right(fd.get(), st, file, made);
  if (auto why = not_taken(st, file, mode)) {
    reason = std::move(*why);
    return {};
  }
  return fd;
}

// Opens a lock file in its held folder through the door, a regular file only (anyone's): for a
// shared lock for reading, for an exclusive one for reading and writing, making a missing one.
// Nothing, with the reason naming the file, when it cannot be opened or is not taken (not_taken).
UniqueFd open_lock_file(const Place& file, FileLock::Mode mode, std::string& reason) {
  const int access = mode == FileLock::Mode::Exclusive ? O_RDWR : O_RDONLY;
  // Another process may make or remove the file between the two opens; a few rounds settle that.
  for (int round = 0; round < 8; ++round) {
    if (UniqueFd fd = open_file(file, access | kLockFileFlags, reason))
      return judged(std::move(fd), file, mode, false, reason);
    const int err = errno;
    if (err == EINTR) continue;
    if (mode == FileLock::Mode::Exclusive && (err == EACCES || err == EPERM || err == EROFS)) {
      // Where the door's owner rule refused the step into the lock file, its reason stands.
      const auto st = look(file);
      if (!st || !step_refusal(file, st->st_uid)) reason = not_writable(file, err);
      return {};
    }
    if (err != ENOENT || mode == FileLock::Mode::Shared) return {};
    if (UniqueFd fd = open_file(file, O_RDWR | O_CREAT | O_EXCL | kLockFileFlags, reason, S_IRUSR | S_IWUSR))
      return judged(std::move(fd), file, mode, true, reason);
    if (errno != EEXIST && errno != EINTR) return {};
  }
  return {};
}

// lock_descriptor, with the file named only where a failure is told: `name()` gives its path
// (making a held folder's path text costs more than the lock itself).
template <class Name>
bool lock_named(int fd, FileLock::Mode mode, std::optional<milliseconds> wait, const Name& name,
                FileLock::Failure& failure) {
  struct flock whole {};
  whole.l_type = mode == FileLock::Mode::Shared ? F_RDLCK : F_WRLCK;
  whole.l_whence = SEEK_SET;
  const auto deadline = std::chrono::steady_clock::now() + wait.value_or(milliseconds{0});
  milliseconds pause{1};
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLK : F_OFD_SETLKW, &whole) == 0) return true;
    const int err = errno;
    if (err == EINTR) continue;
    if (err == EBADF && fd >= 0) {
      failure.reason = path_text(name()) + (mode == FileLock::Mode::Exclusive
                                                ? std::string(": nicht zum Schreiben geöffnet, eine ausschließende "
                                                              "Sperre braucht Schreibrecht"_cp)
                                                : std::string(": nicht zum Lesen geöffnet"_cp));
      return false;
    }
    if (err != EAGAIN && err != EACCES) {
      failure.reason = path_text(name()) + ": " + error_text(err);
      return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      failure.busy = true;
      failure.reason = path_text(name()) + std::string(": ein anderes Programm hält die Sperre"_cp);
      return false;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

}  // namespace

bool lock_descriptor(int fd, FileLock::Mode mode, std::optional<milliseconds> wait, const std::filesystem::path& file,
                     FileLock::Failure& failure) {
  return lock_named(fd, mode, wait, [&file] { return file; }, failure);
}

bool unlock_descriptor(int fd) {
  struct flock whole {};
  whole.l_type = F_UNLCK;
  whole.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

bool only_writers_read(int fd) {
  struct stat st {};
  if (!status_of(fd, st) || reader_not_writer(st.st_mode)) return false;
  const auto list = read_access_list(fd, AccessListKind::Access);
  return list && list->empty();
}

FileLock FileLock::take(const Place& file, Mode mode, std::optional<milliseconds> wait, Failure& failure) {
  failure = {};
  FileLock lock;
  UniqueFd fd = open_lock_file(file, mode, failure.reason);
  if (fd && lock_named(fd.get(), mode, wait, [&file] { return file.path(); }, failure)) lock.fd_ = fd.release();
  return lock;
}

FileLock FileLock::take(const std::filesystem::path& file, Mode mode, std::optional<milliseconds> wait,
                        Failure& failure) {
  failure = {};
  // The lock file's own name is never followed: a link in its place is refused.
  const auto place = find_place(file, LastLink::Keep, failure.reason);
  if (!place) return FileLock{};
  return take(*place, mode, wait, failure);
}

FileLock FileLock::lock(const Place& file, Mode mode, Failure& failure) {
  return take(file, mode, std::nullopt, failure);
}

FileLock FileLock::lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, std::nullopt, failure);
}

FileLock FileLock::lock(const Place& file, Mode mode, Failure& failure, milliseconds wait) {
  return take(file, mode, wait, failure);
}

FileLock FileLock::lock(const std::filesystem::path& file, Mode mode, Failure& failure, milliseconds wait) {
  return take(file, mode, wait, failure);
}

FileLock FileLock::try_lock(const Place& file, Mode mode, Failure& failure) {
  return take(file, mode, milliseconds{0}, failure);
}

FileLock FileLock::try_lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, milliseconds{0}, failure);
}

FileLock FileLock::lock_open_file(int fd, const std::filesystem::path& file, milliseconds wait, Failure& failure) {
  failure = {};
  FileLock lock;
  // A second descriptor of the same open file: the lock is the open file's, and this object lets
  // go of it without closing the caller's descriptor.
  UniqueFd second(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!second) {
    failure.reason = path_text(file) + ": " + error_text(errno);
    return lock;
  }
  if (lock_descriptor(second.get(), Mode::Exclusive, wait, file, failure)) lock.fd_ = second.release();
  return lock;
}

FileLock FileLock::lock_for_change(const Place& file, Failure& failure, milliseconds wait) {
  failure = {};
  // The file's own name as it stands: a device, a folder or a link in its place gets no lock file.
  if (const auto st = look(file); st && !S_ISREG(st->st_mode)) {
    failure.reason = no_regular_file(file.path(), st->st_mode);
    return FileLock{};
  }
  FileLock lock = FileLock::lock(lock_file_of(file), Mode::Exclusive, failure, wait);
  if (!lock) failure.reason = "Sperrfehler " + failure.reason;
  return lock;
}

FileLock FileLock::lock_for_change(const Place& file, std::string& error, milliseconds wait) {
  Failure failure;
  FileLock lock = lock_for_change(file, failure, wait);
  if (!lock) error = failure.reason;
  return lock;
}

Place lock_file_of(const Place& file) { return Place{file.folder, file.name + ".lock"}; }

std::string not_a_lock_file(const Place& file, const struct stat& st) {
  const uid_t folder_owner = file.folder.status().st_uid;
  std::string removers;
  if (st.st_uid != 0) removers = user_text(st.st_uid) + std::string(" (ihr Eigentümer), "_cp);
  if (folder_owner != 0 && folder_owner != st.st_uid)
    removers += user_text(folder_owner) + std::string(" (Eigentümer des Ordners), "_cp);
  removers = removers.empty() ? std::string("root") : removers.substr(0, removers.size() - 2) + " oder root";
  return no_regular_file(file.path(), st.st_mode) + ", sondern " + kind_text(st.st_mode) +
         std::string(" (gehört "_cp) + user_text(st.st_uid) + ", Rechte " + mode_text(st.st_mode) +
         std::string("); eine Sperrdatei muss eine gewöhnliche Datei sein, und das Programm öffnet an ihrem Namen "
                     "nichts anderes. Abhilfe: "_cp) +
         removers + std::string(" entfernt es; danach legt das Programm die Sperrdatei neu an"_cp);
}

namespace {

// Whether a line of /proc/locks lists a lock held (not one waited for: "->") on the file of
// device `major`:`minor` and inode `inode`. A line reads "1: OFDLCK ADVISORY WRITE -1 fe:01:1234 0
// EOF": the file as major and minor number in hex and the inode in decimal.
bool lists_held_lock(std::string_view line, unsigned major, unsigned minor, unsigned long long inode) {
  bool found = false;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view word = line.substr(at, end - at);
    at = end + 1;
    if (word == "->") return false;
    if (std::count(word.begin(), word.end(), ':') != 2) continue;
    unsigned listed_major = 0;
    unsigned listed_minor = 0;
    unsigned long long listed_inode = 0;
    const std::string text(word);
    if (std::sscanf(text.c_str(), "%x:%x:%llu", &listed_major, &listed_minor, &listed_inode) == 3)
      found = listed_major == major && listed_minor == minor && listed_inode == inode;
  }
  return found;
}

// The file systems whose locks the system's list names as stat shows their files: by the file
// system's own device (which the mount list gives; stat shows another on btrfs and overlayfs) and
// by the inode number that stat shows. Each keeps its locks in the system (FUSE may hand them to
// its server, which the list never sees).
bool lists_its_locks(std::string_view type) {
  static constexpr std::string_view kTypes[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs", "overlay"};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool on_network_file_system(const Folder& folder) {
  struct statfs where {};
  return ::fstatfs(folder.fd(), &where) != 0 ||
         drive_type_of_file_system(static_cast<std::uint64_t>(where.f_type)) == kDriveRemote;
}

// Whether the system lists a lock held on the file of status `st` at `file`, where its list names
// the file's locks; nothing where it does not (lists_its_locks) or cannot be read.
std::optional<bool> lock_listed(const struct stat& st, const Place& file) {
  const auto mount = mount_of(file.folder, file.name);
  if (!mount || !lists_its_locks(mount->type)) return std::nullopt;
  const auto locks = read_system_file("/proc/locks");
  if (!locks) return std::nullopt;
  const std::string_view text = *locks;
  const auto inode = static_cast<unsigned long long>(st.st_ino);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (lists_held_lock(text.substr(at, end - at), major(mount->device), minor(mount->device), inode)) return true;
    at = end + 1;
  }
  return false;
}

// Whether someone holds a lock on the lock file of status `st` at `file`: asked through the file
// opened for reading (the very file looked at), by a query that takes no lock; else from the
// system's list (lock_listed). Nothing where neither can tell, and on a network file system.
std::optional<bool> lock_held(const struct stat& st, const Place& file) {
  if (on_network_file_system(file.folder)) return std::nullopt;
  std::string error;
  struct stat opened {};
  if (const UniqueFd fd = open_file(file, O_RDONLY | kLockFileFlags, error, 0666, &opened);
      fd && same_file(opened, st)) {
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    if (::fcntl(fd.get(), F_OFD_GETLK, &query) == 0) return query.l_type != F_UNLCK;
  }
  return lock_listed(st, file);
}

// A small file of a process's under /proc (`pid`/`name`, `folder` being /proc), read whole;
// nothing where it cannot be read (another user's process, one that ended).
std::optional<std::string> process_file(int proc, const std::string& name) {
  const UniqueFd fd(::openat(proc, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return std::nullopt;
  return read_to_end(fd.get());
}

// The effective user of a process, from its status ("Uid:\treal\teffective\t...").
std::optional<uid_t> process_user(int proc, const std::string& pid) {
  const auto status = process_file(proc, pid + "/status");
  if (!status) return std::nullopt;
  const std::size_t at = status->find("\nUid:");
  unsigned long real = 0;
  unsigned long effective = 0;
  if (at == std::string::npos || std::sscanf(status->c_str() + at + 5, "%lu %lu", &real, &effective) != 2)
    return std::nullopt;
  return static_cast<uid_t>(effective);
}

// Whether the process `pid` has the lock file of status `st` open with a lock on it: one of its
// open files (each stat'ed through /proc, as stat shows the lock file) whose entry in the system's
// list of the open file ("lock:" lines of fdinfo) names a lock. Nothing where its open files
// cannot be looked at.
std::optional<bool> holds_lock_on(int proc, const std::string& pid, const struct stat& st) {
  const UniqueFd fds(::openat(proc, (pid + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fds) return std::nullopt;
  UniqueFd listed(::openat(fds.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(listed ? ::fdopendir(listed.get()) : nullptr, ::closedir);
  if (!dir) return std::nullopt;
  static_cast<void>(listed.release());
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string fd = entry->d_name;
    struct stat open_file_status {};
    if (fd == "." || fd == ".." || ::fstatat(fds.get(), fd.c_str(), &open_file_status, 0) != 0 ||
        !same_file(open_file_status, st))
      continue;
    const auto info = process_file(proc, pid + "/fdinfo/" + fd);
    if (info && info->find("\nlock:") != std::string::npos) return true;
  }
  return false;
}

// The users that may write the lock file of status `st` (and so hold it): its owner, its group,
// everyone, as its mode lets them, and root, as a message names them.
std::string writers_of(const struct stat& st) {
  if ((st.st_mode & S_IWOTH) != 0) return "jeder Benutzer";
  std::vector<std::string> who;
  if ((st.st_mode & S_IWUSR) != 0 && st.st_uid != 0) who.push_back(user_text(st.st_uid));
  if ((st.st_mode & S_IWGRP) != 0) who.push_back("die Mitglieder der " + group_text(st.st_gid));
  who.emplace_back("root");
  return enumeration(who);
}

}  // namespace

Mark look_at_mark(const Place& file) {
  const auto st = look(file);
  if (!st || !S_ISREG(st->st_mode) || st->st_size == 0 || st->st_nlink != 1) return Mark::None;
  if (st->st_uid != 0 && st->st_uid != file.folder.status().st_uid && !others_replace_in(file.folder))
    return Mark::None;
  const auto held = lock_held(*st, file);
  return !held ? Mark::Unseen : *held ? Mark::Held : Mark::Left;
}

std::string unseen_lock_text(const Place& file) {
  const auto mount = mount_of(file.folder, file.name);
  const std::string type = mount ? mount->type : std::string("unbekannt");
  if (on_network_file_system(file.folder))
    return std::string("ob ein Lauf die Sperre noch hält, ist auf einem Netzwerk-Dateisystem ("_cp) + type +
           std::string(") nicht zu sehen: eine Sperre eines anderen Rechners zeigt das System hier nicht"_cp);
  return std::string("ob ein Lauf die Sperre noch hält, kann "_cp) + user_text(::geteuid()) +
         std::string(" nicht sehen: er darf die Sperrdatei nicht öffnen, und die Liste der gehaltenen Sperren "
                     "nennt auf diesem Dateisystem ("_cp) +
         type + ") nicht jede";
}

std::vector<LockHolder> lock_holders(const Place& file, bool* unseen) {
  if (unseen != nullptr) *unseen = false;
  std::vector<LockHolder> holders;
  const auto st = look(file);
  std::string error;
  const auto proc = open_folder("/proc", error);
  if (!st || !proc) {
    if (unseen != nullptr) *unseen = true;
    return holders;
  }
  const auto pids = list_folder(*proc);
  const UniqueFd listed(::openat(proc->fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!pids || !listed) {
    if (unseen != nullptr) *unseen = true;
    return holders;
  }
  for (const std::string& pid : *pids) {
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const auto holds = holds_lock_on(listed.get(), pid, *st);
    if (!holds) {
      if (unseen != nullptr) *unseen = true;
      continue;
    }
    if (!*holds) continue;
    LockHolder holder;
    holder.pid = static_cast<pid_t>(std::stol(pid));
    holder.user = process_user(listed.get(), pid).value_or(static_cast<uid_t>(-1));
    holder.program = process_file(listed.get(), pid + "/comm").value_or("");
    while (!holder.program.empty() && holder.program.back() == '\n') holder.program.pop_back();
    holders.push_back(std::move(holder));
  }
  return holders;
}

std::string lock_holders_text(const Place& file) {
  const auto holders = lock_holders(file);
  std::string text;
  for (const LockHolder& holder : holders)
    text += (text.empty() ? "" : ", ") + user_text(holder.user) + " (Prozess " + std::to_string(holder.pid) +
            (holder.program.empty() ? std::string() : std::string(" „"_cp) + holder.program + std::string("“"_cp)) + ")";
  if (!text.empty()) return text;
  const auto st = look(file);
  return std::string("ein Prozess, den "_cp) + user_text(::geteuid()) + " nicht sehen kann" +
         (st ? std::string(" (halten kann sie, wer sie schreiben darf: "_cp) + writers_of(*st) + ")" : std::string());
}

bool FileLock::set_size(std::int64_t size) const {
  for (;;) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() noexcept {
  // Unlocking first lets go of a lock taken through a second descriptor of a file that stays
  // open elsewhere; for a lock file of its own, closing it would do.
  if (fd_ >= 0) {
    unlock_descriptor(fd_);
    ::close(fd_);
  }
  fd_ = -1;
}

}  // namespace bx::platform
