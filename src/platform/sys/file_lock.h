#pragma once
// An advisory lock on a lock file, held for the lifetime of the object.
//
// The lock is an open file description lock (fcntl F_OFD_SETLK on the whole file): it belongs to
// the open file, so it goes with the process (a killed process leaves no stale lock), and two
// objects of one process exclude each other like two processes. The system grants an exclusive
// (write) lock only on a descriptor open for writing and a shared (read) one only on a descriptor
// open for reading, so a lock that shuts others out can be taken only by those who may write its
// file. flock(2) locks do not meet these locks: every program and script that takes one of the
// program's locks takes this kind (scripts through tools/lockfile, blattix-lock).
//
// Every lock file is taken exclusively by writers, and shared at most by those who may also write
// it: a user who may only read a lock file could hold a shared lock against every writer, so it
// is readable only by those who may also write it. No one waits on a lock that a mere reader
// could hold; readers that must see whether a writer is at work look at the lock file's status
// (set_size: its size is a mark that a holder sets) and ask the system whether a lock is held on it
// (look_at_mark): through the file where they may read it, by a query that takes no lock, else
// from the system's list of held locks, which needs no permission on the file.
//
// A new lock file's mode follows its folder: 0600, and read and write for the group, or for
// everyone, where that class may write the folder and the folder has no sticky bit (whoever may
// replace the guarded file may lock it; in a sticky folder only the file's owner may); where the
// group may, the lock file belongs to the folder's group. Only what the caller can show is its own
// lock file is ever changed (mode, owner, size), always through the descriptor that was judged:
// one it has just made, or one of the caller's in a folder that no one else may write (no one
// else can have put it there). Such a lock file whose mode gives more than the folder's, or lets
// a class read that may not write (an older version made some readable by everyone), is set right;
// a user who opened it before keeps that descriptor, as the system checks permissions only when a
// file is opened. Any other lock file that lets a class read that may not write it (another
// user's, or the caller's where others could have moved it in from elsewhere) is refused for an
// exclusive lock, naming the file, its owner and mode and what to do, and left as it is. A lock
// file with a second name (a link count above 1) is refused at once for every way of locking,
// named, and left as it is: anyone who may write a file may link it (a group's file, say) at a
// lock file's name in a folder that they may write, and a lock file's mode or mark would then
// change that file. A lock file that root makes in a folder of another user is
// given to that user (and the folder's group), who could not open it otherwise. An exclusive
// lock on a lock file that the caller may not open for writing is refused, naming the file, its
// owner and mode and what to do; it is never taken through a descriptor for reading. The lock
// file itself is never removed (removing it would let a second process lock a new file of the
// same name while a third still holds the old one).
//
// Anyone who may make files in a folder can take a lock file's name there first. A lock file of
// another user than the caller and the folder's owner is taken only where that user may replace
// the guarded file as well (a folder that its group or everyone may write, without the sticky
// bit). Anywhere else, above all in a sticky folder that everyone may write (1777), where only a
// file's owner may replace it, such a lock file is refused at once, naming the file, its owner
// and what to do; it is never waited on.
//
// A lock file may lie in a folder that other users may write, where anyone can put something else
// in its place, and may be anyone's: it is opened through the door (door.h, open_file) in its held
// folder, without blocking and without following a symbolic link, and only a regular file serves:
// the name is held and judged first and the very file judged is opened, so a pipe, a device, a
// folder or a link of its name (there at the look or swapped in after it) is refused at once with
// its name, for every way of locking; nothing waits on it and nothing is made beside it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/door.h"

namespace bx::platform {

// How long a change of a shared file waits for another program's lock on it before it gives up:
// long enough for any write of a settings file, short enough that a program stopped while it
// holds the lock (in a debugger, on a frozen network file system) blocks nobody for long.
inline constexpr std::chrono::milliseconds kChangeLockWait{5000};

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  // Why a lock was not taken: `busy` when another holder has it (at once for try_lock, or still
  // at the end of a bounded wait), else the lock file could not be opened or locked; `reason`
  // names the file with the system's reason.
  struct Failure {
    bool busy = false;
    std::string reason;
  };

  // Takes the lock, waiting for other holders to let go of it. An exclusive lock makes the lock
  // file when it is missing (its mode as `readers` says); a shared one fails on a missing file (no
  // exclusive holder can have had it then). A lock file that cannot be made because the caller
  // may not write its folder is refused naming that folder. A path's folders are walked and
  // judged; its own name is the lock file's and is never followed.
  static FileLock lock(const Place& file, Mode mode, Failure& failure);
  static FileLock lock(const std::filesystem::path& file, Mode mode, Failure& failure);
  // The same, waiting at most `wait` for other holders.
  static FileLock lock(const Place& file, Mode mode, Failure& failure, std::chrono::milliseconds wait);
  static FileLock lock(const std::filesystem::path& file, Mode mode, Failure& failure, std::chrono::milliseconds wait);
  // Takes the lock only when nobody holds it in a conflicting mode; otherwise fails at once.
  static FileLock try_lock(const Place& file, Mode mode, Failure& failure);
  static FileLock try_lock(const std::filesystem::path& file, Mode mode, Failure& failure);
  // An exclusive lock on a file the caller holds open for writing (`fd`, which must stay open
  // while the lock is held), waiting at most `wait`; `file` only names it in the failure. Only
  // for a file that no one can read who may not also write it: a reader's shared lock on it
  // would hold the writers off.
  static FileLock lock_open_file(int fd, const std::filesystem::path& file, std::chrono::milliseconds wait,
                                 Failure& failure);
  // The exclusive lock that every program changing the file at `file` holds while it reads,
  // changes and replaces it: on the lock file beside it (lock_file_of), waiting at most `wait`
  // for other writers. A name that stands for something other than a regular file (a device, a
  // folder, a link) gets no lock file. When the lock cannot be taken, failure.reason is the
  // whole message: the file, or the lock file and the reason, or that another program holds it.
  static FileLock lock_for_change(const Place& file, Failure& failure,
                                  std::chrono::milliseconds wait = kChangeLockWait);
  // The same with the message only.
  static FileLock lock_for_change(const Place& file, std::string& error,
                                  std::chrono::milliseconds wait = kChangeLockWait);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Whether the lock is held.
  explicit operator bool() const { return fd_ >= 0; }

  // Sets the size of the held lock file (held exclusively: it is open for writing then): a mark
  // that anyone who may look at the file's status sees, without reading it or meeting the lock
  // (look_at_mark). False with errno where that failed.
  bool set_size(std::int64_t size) const;

 private:
  FileLock() = default;
  // wait: nothing to wait without end, zero to try once.
  static FileLock take(const Place& file, Mode mode, std::optional<std::chrono::milliseconds> wait, Failure& failure);
  static FileLock take(const std::filesystem::path& file, Mode mode, std::optional<std::chrono::milliseconds> wait,
                       Failure& failure);
  void release() noexcept;

  int fd_ = -1;
};

// The lock file that guards the changes of the file at `file`: its name + ".lock", beside it.
Place lock_file_of(const Place& file);
// Why the thing of status `st` at the lock file's name `file`, no regular file, is not used as a
// lock file (a pipe or a link planted there would hold up or redirect every lock): the whole
// message, naming what it is, its owner and mode, and who may take it away so that the lock file
// is made anew.
std::string not_a_lock_file(const Place& file, const struct stat& st);

// A lock file's mark (FileLock::set_size) as anyone sees it who may look at the file's status,
// without meeting the lock.
enum class Mark {
  None,    // no mark: no lock file, its size 0, or no lock file that the folder's lock holders use
  Held,    // set, and someone holds a lock on the lock file: its holder is at work
  Left,    // set, and no one holds the lock file: its holder ended without clearing it (cut off)
  Unseen,  // set, and whether someone holds the lock file cannot be seen here (unseen_lock_text)
};
// The mark on the lock file at `file`. It counts only on a regular file with one name that a
// holder of the folder's lock can have set: root's or the folder owner's, or anyone's where others
// may replace files in the folder (elsewhere another user's lock file is refused by every holder,
// so a name taken first holds up no one who looks). Whether a lock is held on it is asked of the
// system in a way that every local file system answers alike: through the lock file opened for
// reading (without waiting), where the caller may open it, by a query that takes no lock
// (F_OFD_GETLK); else from the system's list of held locks (/proc/locks, readable by everyone),
// which names a lock by its file system's device as the mount list gives it and by the inode, on
// the file systems whose inode numbers stat shows as that list does and whose locks the system
// keeps itself (ext2/3/4, xfs, btrfs, tmpfs, overlayfs; FUSE may leave them to its server). Where
// neither answers, and on a network file system, where a lock taken on another machine is seen by
// neither, a set mark is Unseen.
Mark look_at_mark(const Place& file);

// Why a set mark on the lock file at `file` is Unseen, for a message: the file system (a network
// one), or that the caller may not open the lock file on a file system whose locks the system's
// list does not name.
std::string unseen_lock_text(const Place& file);

// A process that holds a lock on a lock file.
struct LockHolder {
  pid_t pid = 0;
  uid_t user = 0;
  std::string program;  // its name as the system keeps it (at most 15 characters)
};
// The processes that hold a lock (of any kind: open file description, POSIX or flock lock) on the
// lock file at `file`, as far as the caller may see them (its own processes, or every one for
// root): each open file of theirs that is the lock file (device and inode, as stat shows them) and
// holds a lock, as the system lists it for the open file. `unseen` (where given) tells whether
// some processes could not be looked at.
std::vector<LockHolder> lock_holders(const Place& file, bool* unseen = nullptr);
// Who holds the lock on the lock file at `file`, as a message names them: "Benutzer „anna“
// (Prozess 4711 „blattix“)", each process seen; where none could be seen, that the caller cannot
// see it and who may hold it (whoever may write the lock file: its owner, its group, everyone, as
// its mode lets them, and root).
std::string lock_holders_text(const Place& file);

// Locks the open file of `fd` (the whole file) in `mode`, waiting for other holders at most
// `wait` (without end where there is none, once for zero); true when it is held. The lock stays
// with the open file until it is unlocked (unlock_descriptor) or its last descriptor is closed,
// also after this process ends where another process shares the open file (a shell that gave
// the descriptor to a program). `file` only names it in the failure; a descriptor not open as the
// mode needs (for writing for an exclusive lock) is refused with that reason.
bool lock_descriptor(int fd, FileLock::Mode mode, std::optional<std::chrono::milliseconds> wait,
                     const std::filesystem::path& file, FileLock::Failure& failure);
// Lets go of the lock on the open file of `fd`; false with errno where that failed.
bool unlock_descriptor(int fd);
// Whether no one may open the file of `fd` for reading who may not also open it for writing, by
// its mode (each class that may read may write); a file with an access ACL, which can let named
// users read, counts as readable by others. Only such a file may be locked exclusively through
// itself (FileLock::lock_open_file).
bool only_writers_read(int fd);

}  // namespace bx::platform
