// The corner computation on the whole register built from the public sources.

#include <gtest/gtest.h>

#include <string>

#include "batch/corner/berechnenkenn.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "core/register/servers.h"
#include "platform/trafo/trafolib.h"
#include "support/full_register.h"
#include "support/paths.h"
#include "support/register_fixture.h"

namespace bx::batch {
namespace {

class CornerFullRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    test::open_full_register();
    // A skip or fatal failure inside open_full_register() only leaves that function, so it has to
    // be checked here before the register is used.
    if (IsSkipped() || HasFatalFailure()) return;
    core::oDbLokal->FILTERTYP(1);
    // Set before the output file is created, so that TearDown closes the register even if that
    // fails. TearDown also runs after a skip, when there is nothing to close.
    opened_ = true;
    ASSERT_TRUE(out_.create(dir_.path() / "ecken.bxa"));
  }
  void TearDown() override {
    if (opened_) test::close_register();
  }

  bool compute(std::string_view typ, std::string_view w1) {
    CornerComputation c(options_, out_, values_);
    return c.BERECHNENKENN(typ, w1, "");
  }

  CornerOptions options_;
  CornerValues values_;
  test::TempDir dir_;
  // Declared after dir_ and therefore destroyed before it, so the file object is gone before its
  // folder's.
  OutputFile out_;
  bool opened_ = false;
};

TEST_F(CornerFullRegister, SheetsOfEverySeriesWithTheirCorners) {
  options_.wert.at(4) = options_.wert.at(5) = true;
  ASSERT_TRUE(compute("BLATTNUMMER_TK25", "5025"));
  EXPECT_EQ(values_.at(1), "TK25");
  EXPECT_EQ(values_.joined(4), "095000.0 505400.0 100000.0 505400.0 100000.0 510000.0 095000.0 510000.0");
  EXPECT_EQ(values_.joined(5), "09.83333 50.90000 10.00000 50.90000 10.00000 51.00000 09.83333 51.00000");

  ASSERT_TRUE(compute("BLATTNUMMER_TK50", "L5924"));
  EXPECT_EQ(values_.at(1), "TK50");
  EXPECT_EQ(values_.at(2), "L5924");
  EXPECT_EQ(values_.at(3), "Hammelburg");
  // 20' by 12' from 9°40' and 50°00', the same corners the small register's test computes from
  // TK25 sheet 5924.
  EXPECT_EQ(values_.joined(4), "094000.0 500000.0 100000.0 500000.0 100000.0 501200.0 094000.0 501200.0");

  // A name of the series finds the same sheet.
  ASSERT_TRUE(compute("BLATTNAME_TK50", "L_HAMMELBURG"));
  EXPECT_EQ(values_.at(2), "L5924");
}

}  // namespace
}  // namespace bx::batch
