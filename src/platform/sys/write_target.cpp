#include "platform/sys/write_target.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <vector>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

namespace {

// The most links a chain may have, as the system allows in a path (SYMLOOP_MAX on Linux).
constexpr int kMostLinks = 40;

// The largest buffer that a look-up in the user database is given.
constexpr std::size_t kMostUserEntry = std::size_t{1} << 20;

// A user as a message names it: "dem Benutzer „name“", or by number where the user database
// knows no name.
std::string user_text(uid_t uid) {
  std::vector<char> buffer(1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int r = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
    if (r == ERANGE && buffer.size() < kMostUserEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (r == 0 && found != nullptr && found->pw_name != nullptr)
      return std::string("dem Benutzer „"_cp) + utf8_to_cp1252(found->pw_name) + std::string("“"_cp);
    return "dem Benutzer mit der Kennung " + std::to_string(uid);
  }
}

// Why the symbolic link `link`, whose owner is `owner`, may not be followed; nothing when it may.
std::optional<std::string> link_refusal(const std::filesystem::path& link, uid_t owner) {
  if (owner == ::geteuid()) return std::nullopt;
  struct stat folder {};
  if (::stat(folder_of(link).c_str(), &folder) != 0) return path_text(folder_of(link)) + ": " + error_text(errno);
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || folder.st_uid == owner) return std::nullopt;
  return path_text(link) + std::string(": die symbolische Verknüpfung gehört "_cp) + user_text(owner) +
         std::string(", und in ihren Ordner dürfen auch andere schreiben; das Programm folgt ihr deshalb nicht"_cp);
}

}  // namespace

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::optional<WriteTarget> write_target(const std::filesystem::path& file, std::string& error) {
  std::filesystem::path at = file;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    // A missing name, or one that cannot be looked at, is the end of the chain; what writes it
    // then meets the reason.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return WriteTarget(std::move(at));
    if (auto refused = link_refusal(at, st.st_uid)) {
      error = std::move(*refused);
      return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) {
      error = path_text(at) + ": " + error_text(ec.value());
      return std::nullopt;
    }
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  error = path_text(file) + ": " + error_text(ELOOP);
  return std::nullopt;
}

std::optional<std::string> folder_not_writable(const std::filesystem::path& folder, int errnum) {
  if (errnum != EACCES && errnum != EPERM && errnum != EROFS) return std::nullopt;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
  return "der Ordner " + path_text(folder) + " ist nicht beschreibbar (" + error_text(errnum) + ")";
}

std::optional<std::string> sticky_refusal(const std::filesystem::path& file, uid_t owner) {
  const uid_t caller = ::geteuid();
  struct stat folder {};
  if (caller == 0 || caller == owner || ::stat(folder_of(file).c_str(), &folder) != 0 ||
      (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == caller)
    return std::nullopt;
  return path_text(file) +
         std::string(" kann nicht ersetzt werden: ihr Ordner hat das Sticky-Bit, und darin darf nur der "
                     "Eigentümer der Datei sie ersetzen (sie gehört "_cp) +
         user_text(owner) + ")";
}

}  // namespace bx::platform
