#include "batch/editors/editor_files.h"

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "platform/sys/fs_path.h"
#include "platform/text/utf8_check.h"

namespace bx::batch {

namespace {

// A UTF-8 text cut inside its last character: the complete part, when that is UTF-8.
void drop_cut_character(std::string& bytes) {
  if (platform::is_utf8_beyond_ascii(bytes)) return;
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
  const std::filesystem::path file = platform::fs_path(path);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  in.seekg(0, std::ios::beg);
  LoadedFile loaded;
  loaded.cut = static_cast<std::uint64_t>(size) > limit;
  loaded.bytes.resize(loaded.cut ? limit : static_cast<std::size_t>(size));
  if (!loaded.bytes.empty() && !in.read(loaded.bytes.data(), static_cast<std::streamsize>(loaded.bytes.size())))
    return std::nullopt;
  if (loaded.cut) drop_cut_character(loaded.bytes);
  return loaded;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  const std::filesystem::path pa = platform::fs_path(a);
  const std::filesystem::path pb = platform::fs_path(b);
  if (std::filesystem::equivalent(pa, pb, ec)) return true;
  std::error_code ea;
  std::error_code eb;
  const std::filesystem::path ca = std::filesystem::weakly_canonical(pa, ea);
  const std::filesystem::path cb = std::filesystem::weakly_canonical(pb, eb);
  if (ea || eb) return pa.lexically_normal() == pb.lexically_normal();
  return ca == cb;
}

}  // namespace bx::batch
