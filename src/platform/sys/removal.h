#pragma once
// Removes a folder that the program made, with what it put there, and nothing else. A user who
// may write a folder may move into it a folder that he may not empty himself (a third user's, or
// root's); a plain recursive removal would then delete its contents with the remover's rights.
// So this removal keeps to the owner of the folder it removes: it enters no folder of another
// owner, and follows no link. It looks at the whole tree before it removes anything: a folder of
// another owner found in it stops it, named with its owner, and nothing is removed. While it
// looks and removes, each entry is held first (O_PATH, a link as itself) and judged by what was
// held: a folder is entered through that descriptor, never by its name again, and its owner read
// from it, so a folder of another owner moved in after the look stops it where it is met, and a
// link that takes a folder's place leads nowhere.
// A folder is removed only when empty (rmdir) and while its name still leads to the folder
// emptied. Files, links and other entries go whoever owns them: unlinking a name in a folder of
// the owner's loses nothing that their mover could not have removed himself (he could write the
// folder they came from), and a program's folder may hold files that other users made (the index
// files of a shared register that an install moves aside).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/door.h"

namespace bx::platform {

// Removes the folder at `place` (not followed) with everything in it, where every folder in it
// belongs to the folder's owner. True when it is gone (or was not there). False with errno and `error`
// naming what stopped it; `refused` (where given) tells whether that was something of another
// owner's (errno EPERM; nothing was removed where it was found before the first removal), rather
// than a failure of the system's.
bool remove_own_tree(const Place& place, std::string& error, bool* refused = nullptr);
// The same for a folder held already (`folder`, whose owner counts): everything in it is removed,
// and then the folder's name at `place` where it still leads to that very folder; a name that
// leads elsewhere by then stays, and the removal fails (errno EEXIST). The entry `last` of the
// folder (where given) goes only once everything else in it is gone: a mark that tells what the
// folder is stays as long as the folder holds anything. `before_enter` (where given) is called
// with each folder in the tree once it is judged and before it is entered (tests race the removal
// there: what is entered is the folder judged, whatever has taken its name since).
using BeforeEnter = std::function<void(const Place&)>;
bool remove_own_tree(const Folder& folder, const Place& place, std::string& error, bool* refused = nullptr,
                     std::string_view last = {}, const BeforeEnter& before_enter = {});
// Why remove_own_tree would not remove everything in `folder`: the first folder of another owner
// found in it, named as remove_own_tree names it, or why it could not be looked at; nothing when
// every folder in it is the folder's owner's.
std::optional<std::string> not_own_tree(const Folder& folder);

}  // namespace bx::platform
