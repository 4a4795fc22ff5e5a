// The user's own folders (door.h): the way there as StrictModes judges it, the folder itself the
// user's alone, and a folder held from its make on.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <memory>

#include "platform/sys/door.h"
#include "platform/sys/door_parts.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using namespace door_parts;

namespace {

// Whether the folder open as `fd` holds no entry; false (errno set) where it cannot be listed.
bool holds_nothing(int fd) {
  const int listed = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return false;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listed), ::closedir);
  if (!dir) {
    ::close(listed);
    return false;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") return false;
  }
  return errno == 0;
}

// Whether the folder open as `fd`, found where the caller made a folder, is the one made: the
// caller's, 0700 or less (a set-group-ID bit may come from the folder above), holding no entry at
// all (read from the folder: its link count tells nothing on btrfs, which counts 1 for every
// folder), and born no earlier than `began` (a second's grace for the clock; a file system that
// notes no birth time answers by the rest). Another folder cannot meet all of these: only the
// caller makes folders of the caller's, and the caller's older folders were born before.
bool is_just_made(int fd, const struct stat& st, const timespec& began) {
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return false;
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME) != 0 &&
      (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0)) {
    const bool before = sx.stx_btime.tv_sec < began.tv_sec - 1 ||
                        (sx.stx_btime.tv_sec == began.tv_sec - 1 && sx.stx_btime.tv_nsec < began.tv_nsec);
    if (before) return false;
  }
  return holds_nothing(fd);
}

}  // namespace

std::optional<Folder> make_held_folder(const Folder& folder, std::string_view name, mode_t mode, std::string& error,
                                       const std::function<void()>& made) {
  const std::string own(name);
  const auto fail = [&](std::string why, int errnum) {
    error = path_text(folder.path_of(name)) + ": " + std::move(why);
    errno = errnum;
    return std::nullopt;
  };
  const auto failed = [&] {
    const int e = errno;
    return fail(error_text(e), e);
  };
  timespec began{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &began);
  if (::mkdirat(folder.fd(), own.c_str(), 0700) != 0) return failed();
  if (made) made();
  UniqueFd fd(::openat(folder.fd(), own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (fd ? ::fstat(fd.get(), &st) != 0 : errno != ELOOP && errno != ENOTDIR) return failed();
  // A link or a file that came in is named as any other thing in the way.
  if (!fd && ::fstatat(folder.fd(), own.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return failed();
  if (!fd || !is_just_made(fd.get(), st, began))
    return fail(std::string("etwas anderes trat nach dem Anlegen an seine Stelle (gehört "_cp) + user_text(st.st_uid) +
                    ", Rechte " + mode_text(st.st_mode) + "); es bleibt, wie es ist",
                EEXIST);
  if (!drop_access_lists(fd.get(), true) || ::fchmod(fd.get(), mode) != 0) return failed();
  if (!give_to_folder_owner(fd.get(), folder)) {
    const int e = errno;
    return fail(std::string("Eigentümer lässt sich nicht auf "_cp) + user_text(folder.status().st_uid) +
                    " setzen: " + error_text(e),
                e);
  }
  auto held = Folder::hold_at(std::move(fd), folder, name);
  if (!held) return failed();
  return held;
}

bool leads_to(const Place& place, const Folder& folder) {
  struct stat st {};
  return ::fstatat(place.folder.fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         same_file(st, folder.status());
}

std::string also_writes_text(const OtherWriter& writer, const char* joint) {
  return std::string(joint) + (writer.kind == OtherWriter::Kind::Unknown ? " " : " auch ") + other_writer_text(writer);
}

namespace door_parts {

// Why a folder on the way to a folder of the user's own may not lead there (StrictModes): it
// belongs to another user than root and the caller, or others may write it without the sticky
// bit, or write what is made in it (its default access list, which the sticky bit does not
// cover); nothing when it may.
std::optional<std::string> not_on_own_way(const Folder& folder, uid_t caller, const std::filesystem::path& target) {
  const struct stat& st = folder.status();
  const bool owner_may = st.st_uid == 0 || st.st_uid == caller;
  // The sticky bit keeps others from what stands on the way, not from what is made there.
  const bool sticky = (st.st_mode & S_ISVTX) != 0;
  std::optional<OtherWriter> writer;
  if (owner_may) writer = other_writer(folder, caller, sticky);
  if (owner_may && !writer) return std::nullopt;
  std::string text("Der Ordner ");
  text.append(path_text(folder.path()))
      .append(" auf dem Weg zu ")
      .append(path_text(target))
      .append(" gehört "_cp)
      .append(user_text(st.st_uid))
      .append(" (Rechte ")
      .append(mode_text(st.st_mode))
      .append(")");
  if (writer && writer->entry) text += also_writes_text(*writer, ", und");
  text.append("; das Programm legt seine Daten nur in einen Ordner, zu dem nur Ordner von root oder dem Benutzer "
              "führen, in die kein anderer schreiben darf (außer mit Sticky-Bit, wie /tmp). Abhilfe: "_cp);
  if (writer && writer->entry)
    return text + other_writer_remedy(*writer, folder.path()) +
           std::string(", oder einen anderen Ordner wählen (XDG_DATA_HOME)."_cp);
  return text + std::string("einen anderen Ordner wählen (XDG_DATA_HOME) oder diesen mit chown/chmod root oder dem "
                            "Benutzer allein geben."_cp);
}

std::string not_own_link_text(const std::filesystem::path& link, uid_t owner, const std::filesystem::path& target) {
  return std::string("Die Verknüpfung "_cp) + path_text(link) + " auf dem Weg zu " + path_text(target) +
         std::string(" gehört "_cp) + user_text(owner) +
         std::string("; das Programm folgt auf dem Weg zu seinem Ordner nur Verknüpfungen von root oder dem "
                     "Benutzer."_cp);
}

}  // namespace door_parts

std::optional<std::string> not_own_folder(const Folder& folder) {
  const struct stat& st = folder.status();
  const uid_t caller = ::geteuid();
  std::optional<OtherWriter> writer;
  if (st.st_uid == caller) writer = other_writer(folder, caller);
  if (st.st_uid == caller && !writer) return std::nullopt;
  // Who else may write it: named where an access list's entry (or an unreadable one) lets him.
  const bool named = writer && (writer->entry || writer->kind == OtherWriter::Kind::Unknown);
  std::string text("Der Ordner ");
  text.append(path_text(folder.path())).append(" gehört "_cp).append(user_text(st.st_uid));
  if (writer && !named) text.append(", aber auch andere dürfen in ihn schreiben"_cp);
  text.append(" (Rechte ").append(mode_text(st.st_mode)).append(")");
  if (named) text += also_writes_text(*writer, ", aber");
  text.append("; das Programm legt seine Daten nur in einen Ordner, der dem Benutzer gehört und in den kein anderer "
              "schreiben darf. Abhilfe: "_cp);
  if (const std::string remedy = named ? other_writer_remedy(*writer, folder.path()) : std::string(); !remedy.empty())
    return text + remedy + ", oder den Ordner entfernen.";
  return text + std::string("den Ordner entfernen oder mit chown/chmod dem Benutzer allein geben."_cp);
}

std::optional<Folder> own_folder(const std::filesystem::path& path, std::string& error, mode_t mode, bool* refused) {
  bool stopped = false;
  auto place = walk(path, LastLink::Follow, {mode, true, &stopped}, error);
  auto folder = place ? make_and_enter(*place, mode, error, &stopped) : std::nullopt;
  if (folder) {
    if (auto why = not_own_folder(*folder)) {
      error = std::move(*why);
      errno = EACCES;
      stopped = true;
      folder.reset();
    }
  }
  if (refused != nullptr) *refused = stopped;
  return folder;
}

}  // namespace bx::platform
