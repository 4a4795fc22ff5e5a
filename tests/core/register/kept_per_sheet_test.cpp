/*
 * Checks how texts become sheet numbers and how long answers kept under those numbers can be found
 * again.
 */
#include "core/register/kept_per_sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace bx::core {
namespace {

TEST(KeptPerSheet, OnlyFourDigitsNameASheet) {
  // Length and digits both count: "0101" gives 101, while " 502" has four characters but fails on
  // its blank.
  const struct {
    std::string_view text;
    std::optional<std::size_t> number;
  } cases[] = {{"5025", 5025}, {"0000", 0}, {"9999", 9999}, {"0101", 101}, {"502", std::nullopt},
               {"50251", std::nullopt}, {"50a5", std::nullopt}, {" 502", std::nullopt}, {"", std::nullopt},
               {"L502", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(KeptPerSheet<int>::number_of(c.text), c.number) << c.text;
}

// Answers stay until the register is opened or closed again; each sheet keeps its own.
TEST(KeptPerSheet, ClosingTheRegisterForgetsEveryAnswer) {
  KeptPerSheet<std::string> kept;
  EXPECT_EQ(kept.find(5025), nullptr);
  kept.keep(5025, "Bonn");
  kept.keep(9999, "Rand");
  EXPECT_THAT(kept.find(5025), ::testing::Pointee(std::string("Bonn")));
  EXPECT_THAT(kept.find(9999), ::testing::Pointee(std::string("Rand")));
  // A neighbouring number without an answer of its own yields null, even while others are kept.
  EXPECT_EQ(kept.find(5026), nullptr);
  // The call is not handed `kept`, so the store itself has to notice the closing.
  DBSCHLIESSEN();
  EXPECT_EQ(kept.find(5025), nullptr);
  EXPECT_EQ(kept.find(9999), nullptr);
  // The same object takes new answers after a closing, and keep() hands back the answer just
  // stored.
  EXPECT_EQ(kept.keep(5025, "Siegburg"), "Siegburg");
  EXPECT_THAT(kept.find(5025), ::testing::Pointee(std::string("Siegburg")));
}

}  // namespace
}  // namespace bx::core
