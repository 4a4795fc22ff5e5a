// blattix-lock [--shared|--exclusive] [--nonblock|--wait SECONDS] FD
// blattix-lock --unlock FD
// blattix-lock check [--make] FOLDER
// Locks the open file of descriptor FD, which the calling shell holds (exec {fd}<>file), as the
// program locks its lock files: an open file description lock on the whole file, exclusive
// (the default; FD must be open for writing) or shared (FD open for reading), waiting for other
// holders without end, not at all (--nonblock) or at most SECONDS. The lock belongs to the open
// file that the shell and this tool share, so it stays after the tool ends, until the shell
// unlocks it (--unlock) or closes the last descriptor of that open file (programs that the shell
// starts meanwhile inherit it). Only a regular file is locked.
// Exit codes: 0 locked (or unlocked), 1 another holder has the lock, 2 wrong use, 3 any other
// failure (the reason on stderr; nothing is said for 1).
// `check` judges a folder in which a script changes files by their names (folder_check.h), making
// it first with --make where it is missing, and prints its path as the system names it, by which
// the script goes on. Exit codes: 0 fit, 2 wrong use, 3 it cannot be reached or made, 4 a user
// other than the caller and root may change it or a folder on its way, 5 the caller may not
// write it (the reason on stderr, naming the folder, its owner and mode).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "folder_check.h"
#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace {

using bx::platform::FileLock;

int usage() {
  std::fprintf(stderr,
               "Aufruf: blattix-lock [--shared|--exclusive] [--nonblock|--wait SEKUNDEN] FD\n"
               "        blattix-lock --unlock FD\n"
               "        blattix-lock check [--make] ORDNER\n");
  return 2;
}

std::optional<int> number(std::string_view text) {
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

int fail(const std::string& cp1252) {
  std::fprintf(stderr, "blattix-lock: %s\n", bx::platform::cp1252_to_utf8(cp1252).c_str());
  return 3;
}

int check(int argc, char** argv) {
  using bx::tools::lockfile::FolderVerdict;
  bool make = false;
  std::optional<std::string_view> folder;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--make") {
      make = true;
    } else if (!folder && !arg.empty()) {
      folder = arg;
    } else {
      return usage();
    }
  }
  if (!folder) return usage();
  const auto judged = bx::tools::lockfile::judge_script_folder(std::filesystem::path(*folder), make);
  if (judged.verdict == FolderVerdict::Fit) {
    std::printf("%s\n", judged.folder.c_str());
    return 0;
  }
  std::fprintf(stderr, "%s\n", bx::platform::cp1252_to_utf8(judged.reason).c_str());
  if (judged.verdict == FolderVerdict::OthersMayChange) return 4;
  return judged.verdict == FolderVerdict::NotWritable ? 5 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "check") return check(argc, argv);
  FileLock::Mode mode = FileLock::Mode::Exclusive;
  std::optional<std::chrono::milliseconds> wait;
  bool unlock = false;
  std::optional<int> fd;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--shared" || arg == "-s") {
      mode = FileLock::Mode::Shared;
    } else if (arg == "--exclusive" || arg == "-x") {
      mode = FileLock::Mode::Exclusive;
    } else if (arg == "--nonblock" || arg == "-n") {
      wait = std::chrono::milliseconds{0};
    } else if (arg == "--wait" || arg == "-w") {
      const auto seconds = i + 1 < argc ? number(argv[++i]) : std::nullopt;
      if (!seconds) return usage();
      wait = std::chrono::seconds{*seconds};
    } else if (arg == "--unlock" || arg == "-u") {
      unlock = true;
    } else if (!fd) {
      fd = number(arg);
      if (!fd) return usage();
    } else {
      return usage();
    }
  }
  if (!fd) return usage();
  if (::fcntl(*fd, F_GETFD) < 0) return fail("Deskriptor " + std::to_string(*fd) + " ist nicht offen");
  // Named in messages as the shell's descriptor leads.
  const std::string descriptor = "/proc/self/fd/" + std::to_string(*fd);
  std::error_code ec;
  std::filesystem::path file = std::filesystem::read_symlink(descriptor, ec);
  if (ec) file = "Deskriptor " + std::to_string(*fd);
  struct stat st {};
  if (!bx::platform::status_of(*fd, st)) return fail(bx::platform::path_text(file) + ": " + bx::platform::error_text(errno));
  if (!S_ISREG(st.st_mode)) return fail(bx::platform::no_regular_file(file, st.st_mode));
  if (unlock) {
    if (bx::platform::unlock_descriptor(*fd)) return 0;
    return fail(bx::platform::path_text(file) + ": " + bx::platform::error_text(errno));
  }
  FileLock::Failure failure;
  if (bx::platform::lock_descriptor(*fd, mode, wait, file, failure)) return 0;
  // Another holder is no failure of the tool: the caller says what it means (as flock(1) does).
  return failure.busy ? 1 : fail(failure.reason);
}
