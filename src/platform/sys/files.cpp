#include "platform/sys/files.h"

#include <cerrno>
#include <system_error>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

namespace fs = std::filesystem;

namespace {

fs::path folder_of(std::string_view file) {
  const fs::path p = fs_path(file);
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

}  // namespace

bool wildcard_match_nocase(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0, star_m = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' ||
                            cp1252_upper(static_cast<unsigned char>(mask[m])) ==
                                cp1252_upper(static_cast<unsigned char>(name[n])))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star_m = m++;
      star_n = n;
    } else if (star_m != std::string_view::npos) {
      m = star_m + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::optional<fs::path> find_file_nocase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path exact = folder / fs_path(name);
  if (fs::is_regular_file(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (cp1252_iequal(path_text(it->path().filename()), name)) return it->path();
  }
  return std::nullopt;
}

fs::path resolve_file_nocase(const fs::path& folder, std::string_view name) {
  if (auto found = find_file_nocase(folder, name)) return *found;
  return folder / fs_path(name);
}

std::optional<std::string> folder_problem(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return error_text(ec.value());
  return std::nullopt;
}

std::string missing_file_reason(const fs::path& folder, std::string_view name) {
  if (const auto why = folder_problem(folder)) return path_text(folder) + ": " + *why;
  const fs::path file = folder / fs_path(name);
  std::error_code ec;
  return path_text(file) + ": " + error_text(fs::is_directory(file, ec) ? EISDIR : ENOENT);
}

bool FFILE(std::string_view file) {
  const std::string name = path_text(fs_path(file).filename());
  if (name.empty()) return false;
  if (name.find_first_of("*?") == std::string::npos) return find_file_nocase(folder_of(file), name).has_value();
  std::error_code ec;
  for (fs::directory_iterator it(folder_of(file), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && wildcard_match_nocase(name, path_text(it->path().filename()))) return true;
  return false;
}

}  // namespace bx::platform
