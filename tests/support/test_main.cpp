// The main function of the test programs: their own home and XDG folders first (support/own_home.h),
// then every test chosen on the command line. A run whose tests all skipped themselves ends with
// kAllSkippedExitCode, which ctest counts as skipped (ctest runs a whole suite in one process, so
// "skipped" cannot come from a single test's output there).

#include <gtest/gtest.h>

#include "support/own_home.h"

namespace {
// The exit code that ctest takes for a skipped entry (SKIP_RETURN_CODE), as that of automake.
constexpr int kAllSkippedExitCode = 77;
}  // namespace

int main(int argc, char** argv) {
  const bx::test::OwnHome home;
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0) return kAllSkippedExitCode;
  return result;
}
