#pragma once
// A small register for the sheet drawings, open in the global servers for each test: the 3 x 3
// block around 5025 (Erfurt), 5028 and 5029 on both sides of the strip boundary at 10°30', and
// 4611 with its TK50, TK100 and TK200 sheets and without any TK25 neighbours. The coordinate
// library is started, the profile has its standard colours, and the recording services are in.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/fake_services.h"
#include "support/paths.h"

namespace bx::test {

class SheetRegister : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Makes the sheet the current position; fails the test when the computation fails.
  static void select_sheet(std::string_view nummer);
  // Makes the Gauß-Krüger point the current position.
  static void select_point(std::string_view rechts, std::string_view hoch);

  // The rows of the place table (ORT, AGS, LAENGE_B, BREITE_B, PLZZUS, TYP); a fixture may
  // bring its own places.
  virtual std::vector<std::vector<std::string>> place_rows() const;

  FakeServices fake;

 private:
  TempDir dir_;
};

}  // namespace bx::test
