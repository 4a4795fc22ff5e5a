#include "fixed_random.h"

#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> fixed{false};

}  // namespace

// Defined in the program, this getrandom answers the program's own calls in place of the C
// library's: zeros while fixed, else the system's bytes.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int flags) {
  if (fixed.load()) {
    std::memset(buffer, 0, length);
    return static_cast<ssize_t>(length);
  }
  return ::syscall(SYS_getrandom, buffer, length, flags);
}

namespace bx::test::hostile {

FixedRandom::FixedRandom() { fixed = true; }
FixedRandom::~FixedRandom() { fixed = false; }

}  // namespace bx::test::hostile
