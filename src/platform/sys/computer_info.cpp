#include "platform/sys/computer_info.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "platform/sys/atomic_file.h"
#include "platform/sys/files.h"
#include "platform/sys/folders.h"
#include "platform/sys/fs_path.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

namespace fs = std::filesystem;

namespace {

std::string with_slash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// The sub-folders of a folder whose names begin with a letter or a digit, by name.
std::vector<std::string> sub_folders(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(fs_path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = path_text(it->path().filename());
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    if ((cp1252_is_alpha(first) || cp1252_is_digit(first)) && it->is_directory(ec))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The value of one "Name:   123 kB" line of /proc/meminfo, in bytes; -1 when missing.
double meminfo_bytes(std::string_view text, std::string_view name) {
  for (std::size_t at = 0; at < text.size();) {
    const auto eol = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, eol - at);
    at = eol + 1;
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':') continue;
    std::string_view rest = trim_view(line.substr(name.size() + 1));
    unsigned long long kb = 0;
    if (std::from_chars(rest.data(), rest.data() + rest.size(), kb).ec != std::errc{}) return -1;
    return static_cast<double>(kb) * 1024.0;
  }
  return -1;
}

}  // namespace

std::string GETNETUSERNAME() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && *found->pw_name != '\0')
    return utf8_to_cp1252(found->pw_name);
  if (const char* user = std::getenv("USER"); user != nullptr) return utf8_to_cp1252(user);
  return {};
}

std::vector<std::string> GETINSTPATH() {
  std::vector<std::string> folders;
  for (const char* f : {"/opt/", "/usr/local/"})
    if (ISDIR(f)) folders.emplace_back(f);
  return folders;
}

std::string GETAPPPATH(std::string_view cExeName, std::string_view cFolder) {
  return GETAPPPATH(cExeName, cFolder, GETINSTPATH());
}

std::string GETAPPPATH(std::string_view cExeName, std::string_view cFolder,
                       const std::vector<std::string>& program_folders) {
  const std::string exe(trim_view(cExeName));
  const std::string folder(trim_view(cFolder));
  if (exe.empty()) return {};
  const auto holds_exe = [&exe](const std::string& candidate) { return FFILE(candidate + exe); };

  std::string result;
  if (!folder.empty())
    for (const auto& p : program_folders)
      if (const std::string candidate = with_slash(p) + folder + "/"; holds_exe(candidate)) result = candidate;
  if (!result.empty()) return result;

  // The program folders in turn: the folders one level below each; while nothing is found, also
  // the folders one level below those gathered so far, where the first hit ends the search. After
  // a hit one level below, the later program folders are searched one level deep only, and a
  // later hit there replaces the earlier one.
  std::vector<std::string> first_level;
  std::size_t searched = 0;  // first-level folders already searched one level below
  for (const auto& p : program_folders) {
    for (const auto& name : sub_folders(with_slash(p))) {
      const std::string candidate = with_slash(p) + name + "/";
      if (holds_exe(candidate)) {
        result = candidate;
        break;
      }
      first_level.push_back(candidate);
    }
    if (!result.empty()) continue;
    for (; searched < first_level.size(); ++searched)
      for (const auto& name : sub_folders(first_level[searched]))
        if (const std::string candidate = first_level[searched] + name + "/"; holds_exe(candidate)) return candidate;
  }
  return result;
}

double memory_figure(std::string_view meminfo, int nKind) {
  const double total = meminfo_bytes(meminfo, "MemTotal");
  double available = meminfo_bytes(meminfo, "MemAvailable");
  if (available < 0) available = meminfo_bytes(meminfo, "MemFree");
  switch (nKind) {
    case 0:
      return total > 0 ? total : 0;
    case 1:
      return available > 0 ? available : 0;
    case 100:
      return total > 0 && available >= 0 ? static_cast<double>(static_cast<int>(100.0 - available * 100.0 / total))
                                         : 0;
    default:
      return 0;
  }
}

double MEMORYEX(int nKind) {
  std::string meminfo;
  if (!read_file("/proc/meminfo", meminfo)) return 0;
  return memory_figure(meminfo, nKind);
}

}  // namespace bx::platform
