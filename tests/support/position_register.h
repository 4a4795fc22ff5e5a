#pragma once
// A small register around Erfurt, open in the global servers for the fixture's lifetime, and
// the coordinate transformation library started.

#include <gtest/gtest.h>

#include "support/fake_services.h"
#include "support/paths.h"

namespace bx::test {

class PositionRegister : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  FakeServices fake;

 private:
  TempDir dir_;
};

}  // namespace bx::test
