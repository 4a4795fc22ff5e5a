#pragma once
// The file in a message that it could not be opened or made.

#include <string>

namespace bx::batch {

// The second line of "Fehler beim Öffnen der Datei\n…" and its like: `path` as the user gave it,
// or, where the door (platform/sys/door.h) refused what stands in the file's place as no regular
// file (errnum EINVAL or EISDIR), the door's reason, which names it with its one wording.
std::string file_in_message(const std::string& path, const std::string& reason, int errnum);

}  // namespace bx::batch
