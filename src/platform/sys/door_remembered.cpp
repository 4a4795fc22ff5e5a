// The remembered folders (door.h): a folder that a whole walk reached by a plain absolute path is
// found again by that path without a link followed, where it is still the very folder judged.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/sys/door.h"
#include "platform/sys/door_parts.h"

namespace bx::platform::door_parts {

namespace {

// The folders that walks of this process judged, each by the path (absolute, without a link or
// "..") that reached it and by the caller who walked. A later walk through such a path asks the
// kernel for it again without following any link (openat2, RESOLVE_NO_SYMLINKS): where that leads
// to the very folder judged (device and inode), the walk goes on from there, its status read
// again; it reaches nothing that the whole walk did not. Where the path leads elsewhere, or the
// kernel has no openat2, the path is walked and judged anew.
class JudgedFolders {
 public:
  static JudgedFolders& of_process() {
    static JudgedFolders judged;
    return judged;
  }

  std::optional<Folder> find(const std::string& path, uid_t caller) {
    dev_t dev = 0;
    ino_t ino = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      const auto it = entry(path, caller);
      if (it == entries_.end()) return std::nullopt;
      dev = it->dev;
      ino = it->ino;
    }
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    UniqueFd fd(static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)));
    if (!fd) return std::nullopt;
    auto folder = Folder::hold(std::move(fd), path);
    if (!folder || folder->status().st_dev != dev || folder->status().st_ino != ino) return std::nullopt;
    return folder;
  }

  void remember(std::string path, uid_t caller, const struct stat& st) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entry(path, caller);
    Entry judged{caller, std::move(path), st.st_dev, st.st_ino};
    if (it != entries_.end()) *it = std::move(judged);
    else if (entries_.size() < kKept) entries_.push_back(std::move(judged));
    else entries_[next_++ % kKept] = std::move(judged);
  }

 private:
  static constexpr std::size_t kKept = 32;
  struct Entry {
    uid_t caller;
    std::string path;
    dev_t dev;
    ino_t ino;
  };
  // The entry of `path` for `caller`, or the end; under mutex_.
  std::vector<Entry>::iterator entry(const std::string& path, uid_t caller) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& e) { return e.caller == caller && e.path == path; });
  }

  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

}  // namespace

// The plain absolute form of a path: "/a/b" of "/a/b" or "/a/b/", where it has no empty, "." or
// ".." component. Only such a path names, by its text alone, the folder its folder part leads to.
std::optional<std::string_view> plain_absolute(std::string_view text) {
  if (ends_in_slash(text)) text.remove_suffix(1);
  if (text.size() < 2 || text.front() != '/' || text.back() == '/') return std::nullopt;
  for (std::size_t at = 1; at < text.size();) {
    const std::size_t end = std::min(text.find('/', at), text.size());
    const std::string_view part = text.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    at = end + 1;
  }
  return text;
}

std::optional<Folder> find_judged(const std::string& path, uid_t caller) {
  return JudgedFolders::of_process().find(path, caller);
}

void remember_judged(std::string path, uid_t caller, const struct stat& st) {
  JudgedFolders::of_process().remember(std::move(path), caller, st);
}

}  // namespace bx::platform::door_parts
