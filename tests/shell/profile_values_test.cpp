// The meaning of the INI values that the start reads, for texts a user or a damaged file may
// leave there.

#include "shell/main/profile_values.h"

#include <gtest/gtest.h>

#include <array>

namespace bx::shell {
namespace {

TEST(ProfileValues, VersionIsTheFiniteNumberAtTheEnd) {
  const struct {
    const char* text;
    double version;
  } cases[] = {
      {"BLATTIX 23.02", 23.02}, {"23.1", 23.1}, {"", 0.0},         {"BLATTIX", 0.0},
      {"BLATTIX inf", 0.0},     {"X nan", 0.0}, {"X -inf", 0.0},   {"X 1e99", 1e99},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ini_version(c.text), c.version) << c.text;
}

TEST(ProfileValues, PlacementAndColoursTakeTheirDigitsByPosition) {
  EXPECT_FALSE(placement_values("").has_value());
  const auto p = placement_values("00050-02000074600478");
  ASSERT_TRUE(p);
  EXPECT_EQ((std::array<int, 4>{p->x, p->y, p->width, p->height}), (std::array<int, 4>{50, -200, 746, 478}));
  const auto cut = placement_values("12");  // the parts past the text's end are 0
  ASSERT_TRUE(cut);
  EXPECT_EQ((std::array<int, 4>{cut->x, cut->y, cut->width, cut->height}), (std::array<int, 4>{12, 0, 0, 0}));

  EXPECT_FALSE(colour_values("").has_value());
  const auto colours = colour_values("220250235999");
  ASSERT_TRUE(colours);
  EXPECT_EQ((*colours)[0].red, 220);
  EXPECT_EQ((*colours)[0].blue, 235);
  EXPECT_EQ((*colours)[1].red, 999 & 0xFF);  // out of range: taken modulo 256
  EXPECT_EQ((*colours)[4].green, 0);
}

TEST(ProfileValues, WindowListKeepsOnlyWindowKindsInOrder) {
  EXPECT_EQ(window_list("STEUER  steuer WEITERETK25 X ECKKOORD"),
            (std::vector<std::string>{"STEUER", "WEITERETK25", "ECKKOORD"}));
  EXPECT_TRUE(window_list("").empty());
}

}  // namespace
}  // namespace bx::shell
