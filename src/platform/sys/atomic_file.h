#pragma once
// Writes a whole file or nothing: the bytes go to a temporary file in the same folder, every
// write is checked and flushed, and only then is the temporary file renamed over the target.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bx::platform {

// The outcome of a file write: ok, or the reason it failed (the target is then unchanged).
class WriteStatus {
 public:
  static WriteStatus success() { return WriteStatus{}; }
  static WriteStatus failure(std::string reason) { return WriteStatus{std::move(reason)}; }
  explicit operator bool() const { return ok_; }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  WriteStatus() = default;
  explicit WriteStatus(std::string reason) : ok_(false), error_(std::move(reason)) {}
  bool ok_ = true;
  std::string error_;
};

WriteStatus write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

// The most that read_file takes in without a limit of its caller's.
inline constexpr std::uint64_t kReadLimit = std::uint64_t{1} << 30;

// Reads a whole regular file of at most max_bytes. False when the file is missing, is no
// regular file (a folder, a device, a pipe), holds more, or cannot be read; error then says
// which, naming the file. bytes is unchanged on failure.
bool read_file(const std::filesystem::path& file, std::string& bytes, std::uint64_t max_bytes, std::string& error);
// The same with kReadLimit, without the reason.
bool read_file(const std::filesystem::path& file, std::string& bytes);

}  // namespace bx::platform
