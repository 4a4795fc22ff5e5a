// The main function of the test programs: their own home and XDG folders first (support/own_home.h),
// then every test chosen on the command line.

#include <gtest/gtest.h>

#include "support/own_home.h"

int main(int argc, char** argv) {
  const bx::test::OwnHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
