// The user's own folders (door.h): the way there as StrictModes judges it, the folder itself the
// user's alone, and a group that counts as the user's own.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <mutex>

#include "platform/sys/door.h"
#include "platform/sys/door_parts.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using namespace door_parts;

namespace {

// Whether no user but `uid` has the group `gid` as primary group. The user database is walked
// whole, as Debian's OpenSSH does; its walk has one position for the whole process.
bool no_other_primary_member(gid_t gid, uid_t uid) {
  static std::mutex walking;
  const std::lock_guard<std::mutex> lock(walking);
  ::setpwent();
  std::vector<char> buffer(1024);
  passwd entry{};
  bool alone = true;
  for (;;) {
    passwd* found = nullptr;
    const int r = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found);
    if (r == ERANGE && buffer.size() < kMostEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (r != 0 || found == nullptr) break;
    if (found->pw_gid == gid && found->pw_uid != uid) {
      alone = false;
      break;
    }
  }
  ::endpwent();
  return alone;
}

// Whether the group `gid` holds no one but `uid`: the user's primary group named like the user
// (the private group that useradd makes), with no named member but the user and no other user
// whose primary group it is.
bool private_group(gid_t gid, uid_t uid) {
  std::vector<char> group_buffer;
  std::vector<char> user_buffer;
  group group_entry{};
  passwd user{};
  const group* found = look_up(::getgrgid_r, gid, group_entry, group_buffer);
  if (found == nullptr || look_up(::getpwuid_r, uid, user, user_buffer) == nullptr) return false;
  if (user.pw_gid != gid || std::string_view(found->gr_name) != user.pw_name) return false;
  // Any named member other than the user makes the group shared.
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member)
    if (std::string_view(*member) != user.pw_name) return false;
  return no_other_primary_member(gid, uid);
}

bool others_may_write(const struct stat& st, uid_t caller) {
  return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !private_group(st.st_gid, caller));
}

}  // namespace

namespace door_parts {

// Why a folder on the way to a folder of the user's own may not lead there (StrictModes): it
// belongs to another user than root and the caller, or others may write it without the sticky
// bit; nothing when it may.
std::optional<std::string> not_on_own_way(const Folder& folder, uid_t caller, const std::filesystem::path& target) {
  const struct stat& st = folder.status();
  const bool owner_may = st.st_uid == 0 || st.st_uid == caller;
  if (owner_may && ((st.st_mode & S_ISVTX) != 0 || !others_may_write(st, caller))) return std::nullopt;
  return std::string("Der Ordner "_cp) + path_text(folder.path()) + " auf dem Weg zu " + path_text(target) +
         std::string(" gehört "_cp) + user_text(st.st_uid) + " (Rechte " + mode_text(st.st_mode) +
         std::string("); das Programm legt seine Daten nur in einen Ordner, zu dem nur Ordner von root oder dem "
                     "Benutzer führen, in die kein anderer schreiben darf (außer mit Sticky-Bit, wie /tmp). "
                     "Abhilfe: einen anderen Ordner wählen (XDG_DATA_HOME) oder diesen mit chown/chmod root "
                     "oder dem Benutzer allein geben."_cp);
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
  if (st.st_uid == caller && !others_may_write(st, caller)) return std::nullopt;
  const std::string why = st.st_uid != caller ? std::string()
                                               : std::string(", aber auch andere dürfen in ihn schreiben"_cp);
  return std::string("Der Ordner "_cp) + path_text(folder.path()) + std::string(" gehört "_cp) + user_text(st.st_uid) +
         why + " (Rechte " + mode_text(st.st_mode) +
         std::string("); das Programm legt seine Daten nur in einen Ordner, der dem Benutzer gehört und in den "
                     "kein anderer schreiben darf. Abhilfe: den Ordner entfernen oder mit chown/chmod dem "
                     "Benutzer allein geben."_cp);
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
