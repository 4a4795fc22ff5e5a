#include "folder_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/unique_fd.h"
#include "platform/text/cp1252.h"

namespace bx::tools::lockfile {
namespace {

namespace fs = std::filesystem;
using platform::Folder;
using platform::mode_text;
using platform::path_text;
using platform::user_text;
using namespace platform::literals;

// The users who may change the folder without harm, as a message names them.
std::string caller_and_root(uid_t caller) {
  return caller == 0 ? std::string("root") : user_text(caller).append(" und root");
}

// Why a user other than the caller and root may change what `folder` holds, named `name` in the
// message; `leads_to` is the folder judged where `folder` is one on the way there (the sticky
// bit is enough on the way, for what stands there; not for what is made there, which the
// folder's default access list may open to others). Nothing when no one else may.
std::optional<std::string> open_to_others(const Folder& folder, const fs::path& name, const fs::path* leads_to,
                                          uid_t caller) {
  const struct stat& st = folder.status();
  std::string text("Der Ordner ");
  text.append(path_text(name));
  if (leads_to != nullptr) text.append(" auf dem Weg zu ").append(path_text(*leads_to));
  text.append(" gehört "_cp).append(user_text(st.st_uid)).append(" (Rechte ").append(mode_text(st.st_mode)).append(")");
  if (st.st_uid != 0 && st.st_uid != caller)
    return text.append(": außer "_cp)
        .append(caller_and_root(caller))
        .append(" kann also auch ")
        .append(user_text(st.st_uid))
        .append(" ändern, was darin steht."_cp);
  const bool sticky = (st.st_mode & S_ISVTX) != 0;
  const auto writer = platform::other_writer(folder, caller, leads_to != nullptr && sticky);
  if (!writer) return std::nullopt;
  if (writer->entry || writer->kind == platform::OtherWriter::Kind::Unknown) {
    // An access list's entry, named as getfacl shows it, with the command that takes it away.
    text.append(platform::also_writes_text(*writer, ", und")).append(".");
    const std::string remedy = platform::other_writer_remedy(*writer, name);
    return remedy.empty() ? text : text.append(" Abhilfe: ").append(remedy).append(".");
  }
  text.append(", und außer "_cp).append(caller_and_root(caller)).append(" darf auch ");
  if (writer->kind == platform::OtherWriter::Kind::Everyone) {
    text.append("jeder Benutzer");
  } else {
    text.append("die ").append(platform::group_text(writer->id));
  }
  text.append(" in ihn schreiben");
  if (leads_to != nullptr) return text.append(" (ohne Sticky-Bit).");
  if (sticky)
    return text.append(
        ": das Sticky-Bit schützt nur, was schon darin steht, nicht die Namen, die erst angelegt "
        "werden."_cp);
  return text.append(".");
}

// The path of a held folder as the system names it, read as the working folder's (so no /proc is
// needed); nothing, errno set, where it cannot be.
std::optional<fs::path> real_path(const Folder& folder) {
  const platform::UniqueFd here(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!here || ::fchdir(folder.fd()) != 0) return std::nullopt;
  std::error_code ec;
  fs::path path = fs::current_path(ec);
  if (::fchdir(here.get()) != 0) return std::nullopt;
  if (ec) {
    errno = ec.value();
    return std::nullopt;
  }
  return path;
}

FolderJudgement failed(std::string reason) { return {FolderVerdict::Failed, {}, std::move(reason)}; }
FolderJudgement failed(const fs::path& path, int errnum) {
  return failed(path_text(path).append(": ").append(platform::error_text(errnum)));
}

// Judges a folder that stands: the caller may write it, and no one else may change it or a folder
// above it, each judged as it is held now (reached by "..", whatever names led there).
FolderJudgement judge(const Folder& folder) {
  const uid_t caller = ::geteuid();
  const struct stat& st = folder.status();
  if (::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    const int e = errno;
    if (e != EACCES && e != EPERM && e != EROFS) return failed(folder.path(), e);
    std::string why = e == EROFS ? std::string("Der Ordner ")
                                       .append(path_text(folder.path()))
                                       .append(" liegt in einem Dateisystem, das nur gelesen werden darf.")
                                 : user_text(caller)
                                       .append(" darf nicht in den Ordner ")
                                       .append(path_text(folder.path()))
                                       .append(" schreiben: er gehört "_cp)
                                       .append(user_text(st.st_uid))
                                       .append(" (Rechte ")
                                       .append(mode_text(st.st_mode))
                                       .append(").");
    return {FolderVerdict::NotWritable, {}, std::move(why)};
  }
  const auto real = real_path(folder);
  if (!real) return failed(folder.path(), errno);
  // The folder and each one above it, up to "/", which is its own parent.
  std::vector<Folder> chain{folder};
  for (;;) {
    platform::UniqueFd up(::openat(chain.back().fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    auto parent = up ? Folder::hold_at(std::move(up), chain.back(), "..") : std::nullopt;
    if (!parent) return failed(*real, errno);
    if (platform::same_file(parent->status(), chain.back().status())) break;
    chain.push_back(std::move(*parent));
  }
  // From the top down, so that the message names the first folder on the way that is open to others.
  for (std::size_t i = chain.size(); i-- > 0;) {
    fs::path name = *real;
    for (std::size_t up = 0; up < i; ++up) name = name.parent_path();
    if (auto why = open_to_others(chain[i], name, i > 0 ? &*real : nullptr, caller))
      return {FolderVerdict::OthersMayChange, {}, std::move(*why)};
  }
  return {FolderVerdict::Fit, *real, {}};
}

}  // namespace

FolderJudgement judge_script_folder(const fs::path& path, bool make) {
  std::string error;
  auto folder = platform::open_folder(path, error);
  if (folder) return judge(*folder);
  if (errno != ENOENT || !make) return failed(std::move(error));
  // The deepest folder of the path that stands is judged as the folder itself: the missing ones
  // are made in it.
  fs::path standing = path;
  std::optional<Folder> found;
  while (!found) {
    fs::path up = standing.parent_path();
    if (up.empty()) up = ".";
    if (up == standing) return failed(std::move(error));
    standing = std::move(up);
    std::string why;
    found = platform::open_folder(standing, why);
    if (!found && errno != ENOENT) return failed(std::move(why));
  }
  FolderJudgement above = judge(*found);
  if (above.verdict != FolderVerdict::Fit) return above;
  const mode_t umask_was = ::umask(022);
  folder = platform::make_folders(path, 0755, error);
  ::umask(umask_was);
  if (!folder) return failed(std::move(error));
  return judge(*folder);
}

}  // namespace bx::tools::lockfile
