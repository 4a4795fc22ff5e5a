// The owner and link rules (door.h): their refusals, the step into what a place names, and what
// the program takes for its own in a folder or gives to the folder's owner.
#include <fcntl.h>
#include <unistd.h>

#include "platform/sys/door.h"
#include "platform/sys/door_parts.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using namespace door_parts;

namespace door_parts {

// Both users have the same type, so swapped arguments would compile and name the wrong owner;
// `from_link` changes only the wording.
std::string unsafe_step_text(const std::filesystem::path& into_path, uid_t into, uid_t from, bool from_link) {
  return path_text(into_path) + std::string(": gehört "_cp) + user_text(into) + std::string(", erreicht über "_cp) +
         std::string(from_link ? "eine Verknüpfung von "_cp : "einen Ordner von "_cp) + user_text(from);
}

std::string link_refusal_text(const std::filesystem::path& link, uid_t owner) {
  return path_text(link) + std::string(": fremde Verknüpfung ("_cp) + user_text(owner) +
         std::string(") in gemeinsamem Ordner"_cp);
}

}  // namespace door_parts

// Null means the step is allowed. With `place.from` 1000, `owner` 1001 and caller 1002 all three
// tests of the rule fail and the text is returned; with `place.from` 0 it is null for any owner.
std::optional<std::string> step_refusal(const Place& place, uid_t owner) {
  if (owner_rule_allows(place.from, owner, [] { return ::geteuid(); })) return std::nullopt;
  return unsafe_step_text(place.path(), owner, place.from, place.from_link);
}

// Root's files get no exemption: for caller 1000 in a folder of 1000's, a file of user 0 does not
// count.
bool made_by_caller_or_owner(const struct stat& st, const Folder& folder) {
  return st.st_uid == ::geteuid() || st.st_uid == folder.status().st_uid;
}

std::optional<std::string> not_own_file(const std::filesystem::path& path, const struct stat& st, const Folder& folder) {
  if (made_by_caller_or_owner(st, folder)) return std::nullopt;
  return path_text(path) + std::string(" gehört "_cp) + user_text(st.st_uid) + ", weder " + user_text(::geteuid()) +
         std::string(" noch dem Eigentümer des Ordners"_cp);
}

// Root in a folder of 1000's yields 1000; caller 1001 there stays 1001, as giving a file away
// takes privilege.
uid_t owner_of_new(const Folder& folder) {
  const uid_t caller = ::geteuid();
  const uid_t owner = folder.status().st_uid;
  return caller == 0 && owner != 0 ? owner : caller;
}

// The empty name with AT_EMPTY_PATH changes what `fd` itself holds, so no name is looked up again;
// group -1 leaves the group as it is. Where the caller is to stay owner, it returns true without
// touching the file.
bool give_to_folder_owner(int fd, const Folder& folder) {
  const uid_t owner = owner_of_new(folder);
  return owner == ::geteuid() || ::fchownat(fd, "", owner, static_cast<gid_t>(-1), AT_EMPTY_PATH) == 0;
}

}  // namespace bx::platform
