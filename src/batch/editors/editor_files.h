#pragma once
// Reading a text file into an editor: at most the first 60,000 bytes, as the editors have always
// shown; a longer file is cut and the caller is told so.

#include <cstddef>
#include <optional>
#include <string>

namespace bx::batch {

inline constexpr std::size_t kLoadLimit = 60'000;

struct LoadedFile {
  std::string bytes;
  bool cut = false;  // the file is longer than the limit; bytes holds its beginning
};

// The file's bytes (CP1252 path, through the door: platform/sys/door.h), or nothing when it is no
// readable regular file (a pipe is never opened for reading). A cut that
// splits the last character of a UTF-8 file leaves that character out.
std::optional<LoadedFile> load_text_file(const std::string& path, std::size_t limit = kLoadLimit);
// The same, saying why not in `error` (naming the file; errno set).
std::optional<LoadedFile> load_text_file(const std::string& path, std::string& error, std::size_t limit = kLoadLimit);

// Whether two path texts name the same file: the same existing file, or the same path.
bool same_file(const std::string& a, const std::string& b);

}  // namespace bx::batch
