// Held folders, and the texts that the door's messages share.
#include "platform/sys/door.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/sys/door_parts.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using namespace door_parts;

namespace {

// Appends `part` to the path `text` as std::filesystem::path's operator/ does on this system: an
// absolute part replaces the path, and a separator goes between where the path ends in a name.
void append_part(std::string& text, std::string_view part) {
  if (!part.empty() && part.front() == '/') {
    text.assign(part);
    return;
  }
  if (!text.empty() && text.back() != '/') text += '/';
  text += part;
}

// Appends the path of a folder's route: its parent's first, then its own part. Joined in one
// string, not as a path part by part, a message path costs an allocation or two, however deep the
// folder lies.
template <class Route>
void append_route(std::string& text, const Route& route) {
  if (route.parent) append_route(text, *route.parent);
  append_part(text, route.part);
}

}  // namespace

std::filesystem::path Folder::route_path(const Route& route) {
  std::string text;
  append_route(text, route);
  return text;
}

std::filesystem::path Folder::path() const { return route_path(*held_->route); }

std::string Folder::name() const {
  const Route& route = *held_->route;
  if (route.parent || route.part == "/") return route.part;
  std::string_view whole = route.part;
  if (ends_in_slash(whole)) whole.remove_suffix(1);
  const std::size_t slash = whole.rfind('/');
  return std::string(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
}

std::filesystem::path Folder::path_of(std::string_view name) const {
  std::string here;
  append_route(here, *held_->route);
  if (name == ".") return here.empty() ? std::filesystem::path(".") : std::filesystem::path(std::move(here));
  append_part(here, name);
  return here;
}

std::optional<Folder> Folder::hold(UniqueFd fd, std::shared_ptr<const Route> route) {
  if (!fd) return std::nullopt;
  auto held = std::make_shared<Held>();
  if (::fstat(fd.get(), &held->status) != 0) return std::nullopt;
  if (!S_ISDIR(held->status.st_mode)) {
    errno = ENOTDIR;
    return std::nullopt;
  }
  held->fd = std::move(fd);
  held->route = std::move(route);
  return Folder(std::move(held));
}

std::optional<Folder> Folder::hold(UniqueFd fd, std::filesystem::path path) {
  return hold(std::move(fd), std::make_shared<const Route>(Route{nullptr, std::move(path).native()}));
}

std::optional<Folder> Folder::hold_at(UniqueFd fd, const Folder& parent, std::string_view name) {
  const std::shared_ptr<const Route>& from = parent.held_->route;
  if (name != "..") return hold(std::move(fd), std::make_shared<const Route>(Route{from, std::string(name)}));
  // The parent's route, as far as the route knows it; past its start, ".." is named as such.
  if (from->parent) return hold(std::move(fd), from->parent);
  if (from->part == "/") return hold(std::move(fd), from);
  return hold(std::move(fd), std::make_shared<const Route>(Route{from, ".."}));
}

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

namespace {

// `kind` with the name of the entry that `call` finds for `id` ("Benutzer „name“"), or with its
// number where there is none ("Benutzer Nr. 1000").
template <class Entry, class Id>
std::string entry_text(int (*call)(Id, Entry*, char*, std::size_t, Entry**), Id id, char* Entry::*name,
                       const char* kind) {
  std::vector<char> buffer;
  Entry entry{};
  const Entry* found = look_up(call, id, entry, buffer);
  if (found != nullptr && found->*name != nullptr)
    return kind + std::string(" „"_cp) + utf8_to_cp1252(found->*name) + std::string("“"_cp);
  return kind + std::string(" Nr. ") + std::to_string(id);
}

}  // namespace

std::string user_text(uid_t uid) { return entry_text(::getpwuid_r, uid, &passwd::pw_name, "Benutzer"); }

std::string group_text(gid_t gid) { return entry_text(::getgrgid_r, gid, &group::gr_name, "Gruppe"); }

std::optional<std::string> folder_not_writable(const Folder& folder, int errnum) {
  if (errnum != EACCES && errnum != EPERM && errnum != EROFS) return std::nullopt;
  if (::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
  return "der Ordner " + path_text(folder.path()) + " ist nicht beschreibbar (" + error_text(errnum) + ")";
}

}  // namespace bx::platform

