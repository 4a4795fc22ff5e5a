#pragma once
// The process's umask set for a scope.

#include <sys/stat.h>
#include <sys/types.h>

namespace bx::test {

// Sets the umask for its lifetime, then restores it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

}  // namespace bx::test
