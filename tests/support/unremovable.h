#pragma once
// A file that this process cannot remove, for tests of removals that fail.

#include <filesystem>

namespace bx::test {

// Makes a file impossible to remove for this process, until the object goes: as root (whom
// permissions do not stop) by the file's immutable attribute, else by taking the write
// permission of its folder. error() is what a removal then fails with; 0 where neither works.
class Unremovable {
 public:
  explicit Unremovable(std::filesystem::path file);
  ~Unremovable();
  Unremovable(const Unremovable&) = delete;
  Unremovable& operator=(const Unremovable&) = delete;
  int error() const { return error_; }

 private:
  bool set_immutable(bool on) const;

  std::filesystem::path file_;
  int error_ = 0;
};

}  // namespace bx::test
