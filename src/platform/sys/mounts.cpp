/*
 * Tells which mount a folder, or a name in it, lies on. mount_of asks statx for the mount's
 * number, reads the system's mount list and hands it line by line to mount_in until the number
 * fits. file_system_without_modes then compares the type of that mount with a fixed list. The two
 * read functions also serve other callers.
 */
#include "platform/sys/mounts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/blanks.h"

namespace bx::platform {

namespace {

// A path as the list writes it: a blank, tab, line end or backslash as "\" and three octal digits.
std::string unescaped(std::string_view word) {
  std::string text;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto octal = [&](std::size_t at) { return at < word.size() && word[at] >= '0' && word[at] <= '7'; };
    // "\040" becomes 0*64 + 4*8 + 0 = 32, a blank. A backslash without three octal digits behind
    // it is copied as it stands.
    if (word[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      text += static_cast<char>((word[i + 1] - '0') * 64 + (word[i + 2] - '0') * 8 + (word[i + 3] - '0'));
      i += 3;
    } else {
      text += word[i];
    }
  }
  return text;
}

// The mount of number `id` in a line of the list: "36 35 98:0 /root /point options [optional
// fields] - type source super-options".
std::optional<Mount> mount_in(std::string_view line, std::uint64_t id) {
  const auto words = words_of(line);
  // Seven words at least, so that the search below may start at the seventh.
  if (words.size() < 7 || words[0] != std::to_string(id)) return std::nullopt;
  // The number of optional fields varies, so the type is found by the lone dash before it.
  const auto dash = std::find(words.begin() + 6, words.end(), std::string_view("-"));
  if (dash == words.end() || dash + 1 == words.end()) return std::nullopt;
  const std::string_view numbers = words[2];
  const std::size_t colon = numbers.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  unsigned major_number = 0;
  unsigned minor_number = 0;
  // "98" builds up as 9, then 9*10 + 8.
  for (const char c : numbers.substr(0, colon)) major_number = major_number * 10 + static_cast<unsigned>(c - '0');
  for (const char c : numbers.substr(colon + 1)) minor_number = minor_number * 10 + static_cast<unsigned>(c - '0');
  Mount mount;
  mount.device = ::makedev(major_number, minor_number);
  mount.type = std::string(dash[1]);
  mount.point = unescaped(words[4]);
  return mount;
}

}  // namespace

std::optional<std::string> read_system_file(const std::filesystem::path& path) {
  std::string error;
  const UniqueFd fd = open_file(path, O_RDONLY, error);
  if (!fd) return std::nullopt;
  return read_to_end(fd.get());
}

std::optional<std::string> read_to_end(int fd) {
  std::string text;
  // Read in chunks up to the end, because files under /proc report no usable size.
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got == 0) return text;
    // A read broken off by a signal is repeated; any other error drops the text read so far.
    if (got > 0)
      text.append(chunk.data(), static_cast<std::size_t>(got));
    else if (errno != EINTR)
      return std::nullopt;
  }
}

std::optional<Mount> mount_of(const Folder& folder, std::string_view name) {
  const std::string own(name);
  struct statx sx {};
  // An empty name asks about the folder itself; a link is not followed and no automount is set
  // off.
  const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (own.empty() ? AT_EMPTY_PATH : 0);
  // A kernel that does not know the mount number leaves its bit out of the mask.
  if (::statx(folder.fd(), own.c_str(), flags, STATX_MNT_ID, &sx) != 0 || (sx.stx_mask & STATX_MNT_ID) == 0)
    return std::nullopt;
  const auto list = read_system_file("/proc/self/mountinfo");
  if (!list) return std::nullopt;
  const std::string_view text = *list;
  for (std::size_t at = 0; at < text.size();) {
    // A last line without a line end runs to the end of the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (auto mount = mount_in(text.substr(at, end - at), sx.stx_mnt_id)) return mount;
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<Mount> file_system_without_modes(const Folder& folder) {
  static constexpr std::string_view kWithoutModes[] = {"vfat", "msdos", "exfat", "ntfs", "fuse.fusefat"};
  const auto mount = mount_of(folder);
  // An unknown mount gives the same answer as one that keeps modes.
  if (!mount) return std::nullopt;
  if (std::find(std::begin(kWithoutModes), std::end(kWithoutModes), mount->type) == std::end(kWithoutModes))
    return std::nullopt;
  return mount;
}

}  // namespace bx::platform
