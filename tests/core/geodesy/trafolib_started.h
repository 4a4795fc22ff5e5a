#pragma once
// Test base for code that converts through the coordinate transformation library.

#include <gtest/gtest.h>

#include "platform/trafo/trafolib.h"

namespace bx::test {

class TrafoLibStarted : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode(); }
};

}  // namespace bx::test
