/*
 * Reads the beginning of a file into memory for an editor and compares file names. load_text_file
 * opens the file, takes its size from the descriptor, reads at most the limit and, after a cut,
 * drops a character split at the end. When opening, status or reading fails, it returns nothing
 * and leaves the reason in the caller's string.
 */
#include "batch/editors/editor_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/utf8_check.h"

namespace bx::batch {

namespace {

// A UTF-8 text cut inside its last character: the complete part, when that is UTF-8.
void drop_cut_character(std::string& bytes) {
  if (platform::is_utf8_beyond_ascii(bytes)) return;
  // A UTF-8 character has at most four bytes, so a cut leaves at most three of it. With two of the
  // three bytes of "€" left, drop 1 fails and drop 2 fits. When no length fits, the bytes stay as
  // they are, as for a Windows-1252 text.
  for (std::size_t drop = 1; drop <= 3 && drop < bytes.size(); ++drop) {
    const std::string_view head(bytes.data(), bytes.size() - drop);
    if (platform::is_utf8_beyond_ascii(head)) {
      bytes.resize(head.size());
      return;
    }
  }
}

}  // namespace

std::optional<LoadedFile> load_text_file(const std::string& path, std::size_t limit) {
  std::string error;
  return load_text_file(path, error, limit);
}

std::optional<LoadedFile> load_text_file(const std::string& path, std::string& error, std::size_t limit) {
  error.clear();
  if (path.empty()) return std::nullopt;
  const platform::UniqueFd fd = platform::open_file(platform::fs_path(path), O_RDONLY, error);
  struct stat st {};
  if (!fd) return std::nullopt;
  if (!platform::status_of(fd.get(), st)) {
    error = path + ": " + platform::error_text(errno);
    return std::nullopt;
  }
  LoadedFile loaded;
  // A file of exactly limit bytes is not cut.
  loaded.cut = static_cast<std::uint64_t>(st.st_size) > limit;
  loaded.bytes.resize(loaded.cut ? limit : static_cast<std::size_t>(st.st_size));
  // A file shortened while it is read gives what there is.
  const ssize_t done = platform::read_at(fd.get(), loaded.bytes.data(), loaded.bytes.size(), 0);
  if (done < 0) {
    // Building the message may change errno, so it is kept and put back for the caller.
    const int e = errno;
    error = path + ": " + platform::error_text(e);
    errno = e;
    return std::nullopt;
  }
  loaded.bytes.resize(static_cast<std::size_t>(done));
  if (loaded.cut) drop_cut_character(loaded.bytes);
  return loaded;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  const std::filesystem::path pa = platform::fs_path(a);
  const std::filesystem::path pb = platform::fs_path(b);
  // Settles the case of one existing file reached by two names, also through links. It is false
  // too when a path does not exist, so the names are compared next, with links in their existing
  // part resolved.
  if (std::filesystem::equivalent(pa, pb, ec)) return true;
  std::error_code ea;
  std::error_code eb;
  const std::filesystem::path ca = std::filesystem::weakly_canonical(pa, ea);
  const std::filesystem::path cb = std::filesystem::weakly_canonical(pb, eb);
  if (ea || eb) return pa.lexically_normal() == pb.lexically_normal();
  return ca == cb;
}

}  // namespace bx::batch
