#include "platform/sys/access_lists.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/sys/unique_fd.h"

namespace bx::platform {

namespace {

constexpr const char* kAccessName = "system.posix_acl_access";
constexpr const char* kDefaultName = "system.posix_acl_default";
// The version word that heads a stored list, and the size of its entries.
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kEntrySize = 8;

const char* attribute_of(AccessListKind kind) { return kind == AccessListKind::Access ? kAccessName : kDefaultName; }

// The stored numbers are little-endian.
std::uint32_t little(const std::string& bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Whether an error of an attribute call means only that there is no list: none set, or a file
// system that keeps none.
bool no_list(int errnum) { return errnum == ENODATA || errnum == ENOTSUP || errnum == EOPNOTSUPP; }

// Reads the attribute `name` of `fd` through `get` (which answers as getxattr does): its bytes,
// empty where there is none, nothing (errno set) where it cannot be read.
template <class Get>
std::optional<std::string> read_attribute(Get&& get) {
  for (int round = 0; round < 4; ++round) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return no_list(errno) ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t got = get(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    // Changed between the two calls: asked again.
    if (errno != ERANGE) return no_list(errno) ? std::optional<std::string>(std::string()) : std::nullopt;
  }
  errno = EAGAIN;
  return std::nullopt;
}

std::optional<std::string> attribute_of_held(int fd, const char* name) {
  // The very file through its /proc entry, which serves every kind of descriptor (an O_PATH one
  // takes no attribute call of its own).
  char proc[48];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  auto bytes = read_attribute([&](void* to, std::size_t size) { return ::getxattr(proc, name, to, size); });
  if (bytes || (errno != ENOENT && errno != ENOTDIR)) return bytes;
  // Without /proc: the descriptor itself, or a folder opened for reading through it (no name
  // looked up).
  bytes = read_attribute([&](void* to, std::size_t size) { return ::fgetxattr(fd, name, to, size); });
  if (bytes || errno != EBADF) return bytes;
  const UniqueFd readable(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable) return std::nullopt;
  return read_attribute([&](void* to, std::size_t size) { return ::fgetxattr(readable.get(), name, to, size); });
}

}  // namespace

std::optional<std::vector<AccessEntry>> parse_access_list(const std::string& bytes) {
  if (bytes.size() < 4 || (bytes.size() - 4) % kEntrySize != 0 || little(bytes, 0, 4) != kVersion) return std::nullopt;
  std::vector<AccessEntry> entries;
  for (std::size_t at = 4; at < bytes.size(); at += kEntrySize) {
    const auto tag = little(bytes, at, 2);
    switch (tag) {
      case 0x01: case 0x02: case 0x04: case 0x08: case 0x10: case 0x20:
        break;
      default:
        return std::nullopt;
    }
    entries.push_back({static_cast<AccessEntry::Tag>(tag), little(bytes, at + 2, 2) & 07u, little(bytes, at + 4, 4)});
  }
  return entries;
}

std::optional<std::vector<AccessEntry>> read_access_list(int fd, AccessListKind kind) {
  const auto bytes = attribute_of_held(fd, attribute_of(kind));
  if (!bytes) return std::nullopt;
  if (bytes->empty()) return std::vector<AccessEntry>{};
  auto entries = parse_access_list(*bytes);
  if (!entries) errno = EINVAL;
  return entries;
}

bool drop_access_lists(int fd, bool folder, bool* dropped) {
  if (dropped != nullptr) *dropped = false;
  for (const AccessListKind kind : {AccessListKind::Access, AccessListKind::Default}) {
    if (kind == AccessListKind::Default && !folder) break;
    if (::fremovexattr(fd, attribute_of(kind)) == 0) {
      if (dropped != nullptr) *dropped = true;
    } else if (!no_list(errno)) {
      return false;
    }
  }
  return true;
}

}  // namespace bx::platform
