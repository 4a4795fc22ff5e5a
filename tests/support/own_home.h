#pragma once
// A home, XDG folders and a temporary folder (TMPDIR) of the test program's own, so that nothing
// a test writes there reaches the home or the temporary folder of whoever runs the tests, not
// even what a death test's child leaves, which ends without its clean-up. ctest runs every test
// program through tests/support/with_own_home, which makes them and names their folder in
// BLATTIX_TEST_HOME; a test program started otherwise (by hand, in a debugger) makes them itself,
// in the same layout, before its first test (the test programs' main holds one), and removes them
// at its end; a death test's child, started with BLATTIX_TEST_HOME set, uses its parent's.

#include <optional>

#include "support/paths.h"

namespace bx::test {

class OwnHome {
 public:
  // Nothing to do where BLATTIX_TEST_HOME is set already.
  OwnHome();
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;

 private:
  std::optional<TempDir> root_;  // removed with the object
};

}  // namespace bx::test
