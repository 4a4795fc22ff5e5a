#pragma once
// A home and XDG folders of the test program's own, so that nothing a test writes there reaches
// the home of whoever runs the tests. ctest runs every test program through
// tests/support/with_own_home, which makes them and names their folder in BLATTIX_TEST_HOME; a
// test program started otherwise (by hand, in a debugger) makes them itself, in the same layout,
// before its first test (the test programs' main holds one), and removes them at its end.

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
