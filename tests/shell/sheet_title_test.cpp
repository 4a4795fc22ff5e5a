/*
 * Checks how a sheet's number and name become a stacked title: how the name is broken into words,
 * where the lines stand, and when a word is narrowed. Three tests call title_lines directly with a
 * measuring function that needs no device or font, so the expected values follow by arithmetic.
 * The last one draws through NAME on a fake device and reads the result back from the recorded
 * calls and the selected font.
 */
#include <gtest/gtest.h>

#include "shell/title/sheet_title.h"

using bx::shell::title_lines;
using bx::shell::TitleLine;

namespace {
// A word is as wide as 1000 world units per character at the base font width of scale 1.
double measure(std::string_view word, double font_width) {
  // Width grows in proportion to the font width: six characters give 6000 at 750 and 3000 at 375.
  return static_cast<double>(word.size()) * 1000.0 * font_width / 750.0;
}
}  // namespace

TEST(SheetTitle, LinesAreCentredOnTheGivenHeight) {
  struct Case {
    const char* name;
    double scale;
    std::vector<double> ys;
  };
  // Neighbouring lines stand 1200 times the scale apart, so four lines at scale 1 start at 1.5 *
  // 1200 = 1800. An empty or blank name leaves the number alone at the given height.
  const Case cases[] = {
      {"Kassel", 1.0, {600.0, -600.0}},
      {"Frankfurt am Main", 1.0, {1800.0, 600.0, -600.0, -1800.0}},
      {"Halle/Saale", 2.0, {2400.0, 0.0, -2400.0}},
      {"", 1.0, {0.0}},
      {"   ", 1.0, {0.0}},
  };
  for (const Case& c : cases) {
    const auto lines = title_lines(0.0, "4622", c.name, c.scale, 9000.0, measure);
    // Has to stop the test on a mismatch, since the loop indexes both vectors by the same i.
    ASSERT_EQ(lines.size(), c.ys.size()) << c.name;
    EXPECT_EQ(lines.front().text, "4622");
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_DOUBLE_EQ(lines[i].y, c.ys[i]) << c.name << " line " << i;
  }
}

TEST(SheetTitle, WordsKeepTheirSeparatorsAndTrailingBlanksAreCut) {
  // The three blanks at the end must neither add a fifth line nor stay attached to "Nord".
  const auto lines = title_lines(100.0, "5025", "Halle/Saale-Nord   ", 1.0, 9000.0, measure);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].text, "Halle/");
  EXPECT_EQ(lines[2].text, "Saale-");
  EXPECT_EQ(lines[3].text, "Nord");
}

TEST(SheetTitle, OnlyAWordWiderThanTheMaximumIsNarrowed) {
  struct Case {
    const char* name;
    double max_width;
    std::vector<double> widths;  // font widths of the number and the words
  };
  const Case cases[] = {
      // 18 characters: 18000 wide at the base width, twice the default maximum.
      {"Abcdefghijklmnopqr", 9000.0, {750.0, 375.0}},
      // The separator after a word counts in its width: 19000 wide.
      {"Abcdefghijklmnopqr Ab", 9000.0, {750.0, 750.0 * 9000.0 / 19000.0, 750.0}},
      {"Abc", 3000.0, {750.0, 750.0}},
      {"Abcd", 3000.0, {750.0, 562.5}},
  };
  for (const Case& c : cases) {
    // "Abcd" measures 4000 against 3000, giving 750 * 3000 / 4000 = 562.5; "Abc" measures exactly
    // 3000 and keeps 750.
    const auto lines = title_lines(0.0, "1234", c.name, 1.0, c.max_width, measure);
    ASSERT_EQ(lines.size(), c.widths.size()) << c.name;
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_DOUBLE_EQ(lines[i].font_width, c.widths[i]) << c.name << " line " << i;
  }
}

#include "graphics/canvas/graphics.h"
#include "shell/globals.h"
#include "support/fake_devices.h"
#include "support/qt_app.h"

TEST(SheetTitle, DrawsNumberAndWordsTopDownInTheProfileFont) {
  bx::test::qt_app();
  const auto saved_face = bx::shell::PROFIL.cFontName;
  const int saved_style = bx::shell::PROFIL.nFontStil;
  // NAME is passed no font; the face and weight checked below come from these globals.
  bx::shell::PROFIL.cFontName = "Arial";
  bx::shell::PROFIL.nFontStil = 2;

  bx::test::FakeImageDevice memory(2, {400, 400});
  bx::graphics::GRAPHICS g(memory);
  g.SETWORLDSYSTEM(20000.0, 20000.0);
  bx::platform::DcRecorder rec;
  // The recorder must be attached before NAME draws, or its TextOut calls would be missed.
  memory.record(rec);
  bx::shell::NAME(g, 10000.0, 10000.0, "5025", "Frankfurt am Main");

  const auto outs = rec.named("TextOut");
  ASSERT_EQ(outs.size(), 4u);
  const std::int64_t lengths[] = {4, 10, 3, 4};  // "5025", "Frankfurt ", "am ", "Main"
  for (std::size_t i = 0; i < outs.size(); ++i) {
    EXPECT_EQ(outs[i].args.at(2), lengths[i]);
    if (i > 0) {
      // World heights grow upwards, so a lower line has the smaller value.
      EXPECT_LT(outs[i].args.at(1), outs[i - 1].args.at(1)) << "line " << i << " is not below the one before";
    }
  }
  ASSERT_TRUE(g._PFONT);
  EXPECT_EQ(g._PFONT->face, "Arial");
  EXPECT_EQ(g._PFONT->weight, 700);

  bx::shell::PROFIL.cFontName = saved_face;
  bx::shell::PROFIL.nFontStil = saved_style;
}
