/*
 * Checks how complete_chart_array fills and corrects a chart array in place, and what it returns.
 * Missing or unacceptable cells get defaults, while accepted ones stay as given. The returned
 * ChartSettings holds the working form, with whole numbers and with offsets sorted into low and
 * high. Some defaults depend on other cells: values follow the offsets, the tick step follows the
 * values, and the title's side and position follow its text. The last test covers default_label,
 * which turns a tick value into text.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/chart/chart_array.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;

namespace {

// value() throws on an empty cell, so a default that was not filled in fails the test.
double num(const std::optional<double>& e) { return e.value(); }

}  // namespace

TEST(ChartArray, EmptyArrayReceivesEveryDefault) {
  bx::test::ChartCanvas c;
  // Three different colours show where a default comes from: the text colour for labels and
  // titles, the line colour for axes, frame and grid, the fill colour for the background.
  c.g.SETSTRINGCOLOR(Color(1, 2, 3));
  c.g.SETLINECOLOR(Color(4, 5, 6));
  c.g.SETFILLCOLOR(Color(7, 8, 9));
  ChartArray a;
  // This and the reversed flag are overwritten by the call: the old tick list is dropped, and
  // reversed is worked out again from the offsets.
  a.tick_lists = {{1.0, 2.0}};
  a.x.reversed = 1;
  const ChartSettings s = complete_chart_array(c.g, a);

  for (const AxisBlock* b : {&a.x, &a.y}) {
    EXPECT_EQ(num(b->start_offset), -100.0);
    EXPECT_EQ(num(b->end_offset), 100.0);
    EXPECT_EQ(num(b->start_value), -100.0);
    EXPECT_EQ(num(b->end_value), 100.0);
    // A tenth of the value range, here 200 / 10.
    EXPECT_EQ(num(b->tick_step), 20.0);
    EXPECT_EQ(num(b->tick_size), 10.0);
    EXPECT_EQ(num(b->label_side), 3.0);
    EXPECT_EQ(num(b->title_side), 0.0);
    EXPECT_EQ(num(b->title_position), 0.0);
    EXPECT_EQ(b->title, std::string());
    EXPECT_EQ(b->reversed, 0);
    EXPECT_TRUE(b->label_block);
    EXPECT_EQ(b->label_colour, ColourArg(Color(1, 2, 3)));
    EXPECT_EQ(b->title_colour, ColourArg(Color(1, 2, 3)));
    EXPECT_EQ(b->axis_colour, ColourArg(Color(4, 5, 6)));
    EXPECT_EQ(b->arrow_fill, ColourArg(2.0));
    EXPECT_EQ(b->label_font, FontCell(DIMENSION{6, 9}));
    EXPECT_EQ(b->title_font, FontCell(DIMENSION{8, 12}));
  }
  EXPECT_EQ(num(a.x.tick_marks), 2.0);
  EXPECT_EQ(num(a.y.tick_marks), 1.0);  // axis Y ticks default to side 1
  EXPECT_EQ(a.frame_colour, ColourArg(Color(4, 5, 6)));
  EXPECT_EQ(a.grid_colour, ColourArg(Color(4, 5, 6)));
  EXPECT_EQ(a.background_colour, ColourArg(Color(7, 8, 9)));
  EXPECT_EQ(num(a.frame_width), 1.0);
  EXPECT_EQ(num(a.label_font_unit), 4.0);
  EXPECT_EQ(num(a.title_font_unit), 4.0);
  EXPECT_TRUE(a.tick_lists.empty());
  EXPECT_EQ(s.x.direction(), 1.0);

  // Colours taken at the first completion stay, whatever the canvas holds later.
  c.g.SETLINECOLOR(12.0);
  // The first call wrote actual colours into the array, so this one finds the cells filled and
  // keeps them.
  complete_chart_array(c.g, a);
  EXPECT_EQ(a.x.axis_colour, ColourArg(Color(4, 5, 6)));
}

TEST(ChartArray, NumberElementsAcceptedOrReplaced) {
  bx::test::ChartCanvas c;
  const struct {
    const char* what;
    std::optional<double> start_offset, end_offset, start_value, end_value, tick_step;
    // A missing end offset becomes the start offset + 200, so 30 gives 230. A step is kept from a
    // thousandth of the value range up to the whole range: for 0 to 100 that is 0.1 to 100, while
    // 0.05 and 100.5 give way to a tenth, 10.
    double want_start, want_end, want_step;
  } cases[] = {
      {"start offset beyond the limit", 2e9, {}, {}, {}, {}, -100.0, 100.0, 20.0},
      {"limit itself accepted", 1e9, 1e9, 0, 100, {}, 1e9, 1e9, 10.0},
      {"end offset from the start offset", 30, {}, 0, 100, {}, 30, 230, 10.0},
      {"step below a thousandth", {}, {}, 0, 100, 0.05, -100, 100, 10.0},
      {"step of the whole span", {}, {}, 0, 100, 100, -100, 100, 100.0},
      {"step above the span", {}, {}, 0, 100, 100.5, -100, 100, 10.0},
      {"smallest step accepted", {}, {}, 0, 100, 0.1, -100, 100, 0.1},
      {"equal values accept only step 0", {}, {}, 5, 5, 1, -100, 100, 0.0},
  };
  for (const auto& k : cases) {
    ChartArray a;
    a.x.start_offset = k.start_offset;
    a.x.end_offset = k.end_offset;
    a.x.start_value = k.start_value;
    a.x.end_value = k.end_value;
    a.x.tick_step = k.tick_step;
    complete_chart_array(c.g, a);
    EXPECT_EQ(num(a.x.start_offset), k.want_start) << k.what;
    EXPECT_EQ(num(a.x.end_offset), k.want_end) << k.what;
    EXPECT_DOUBLE_EQ(num(a.x.tick_step), k.want_step) << k.what;
  }
}

TEST(ChartArray, ReversedOffsetsKeepTheirOrderInTheArray) {
  bx::test::ChartCanvas c;
  ChartArray a;
  a.y.start_offset = 50;
  a.y.end_offset = -50;
  // Contradicts the offsets and is overruled, since a start above the end means a reversed axis.
  a.y.reversed = 0;
  const ChartSettings s = complete_chart_array(c.g, a);
  EXPECT_EQ(num(a.y.start_offset), 50.0);
  EXPECT_EQ(num(a.y.end_offset), -50.0);
  EXPECT_EQ(a.y.reversed, 1);
  // Missing values come from the sorted offsets, so they rise from -50 to 50 although the offsets
  // fall.
  EXPECT_EQ(num(a.y.start_value), -50.0);
  EXPECT_EQ(num(a.y.end_value), 50.0);
  EXPECT_EQ(s.y.low, -50.0);
  EXPECT_EQ(s.y.high, 50.0);
  EXPECT_EQ(s.y.direction(), -1.0);
  EXPECT_EQ(a.x.reversed, 0);
}

TEST(ChartArray, WholeNumberElementsKeepTheFormGiven) {
  bx::test::ChartCanvas c;
  ChartArray a;
  a.x.tick_marks = 1.0;
  a.x.tick_alignment = 2.4;   // whole value 2: accepted and kept with its fraction
  a.x.label_side = 4;         // beyond 3
  a.x.arrow = -1;
  a.label_font_unit = 4.0;
  a.title_font_unit = 3;      // only 4 and 5
  a.grid = 3.6;               // whole value 4: rejected
  a.frame_width = 50;
  const ChartSettings s = complete_chart_array(c.g, a);
  EXPECT_EQ(num(a.x.tick_marks), 1.0);
  EXPECT_EQ(num(a.x.tick_alignment), 2.4);
  // The rounded number decides and goes into the settings: 2.4 counts as 2 and fits, 3.6 counts as
  // 4 and does not.
  EXPECT_EQ(s.x.tick_alignment, 2);
  EXPECT_EQ(num(a.x.label_side), 3.0);
  EXPECT_EQ(num(a.x.arrow), 0.0);
  EXPECT_EQ(num(a.label_font_unit), 4.0);
  EXPECT_EQ(num(a.title_font_unit), 4.0);
  EXPECT_EQ(num(a.grid), 0.0);
  EXPECT_EQ(s.frame_width, 50);
}

TEST(ChartArray, FontCellsAndTitleRules) {
  bx::test::ChartCanvas c;
  const struct {
    FontCell given;
    FontCell kept;
    // A single number serves for both dimensions. A pair is replaced as a whole: 60 is too large,
    // so the 10 beside it goes too.
    DIMENSION used;
  } fonts[] = {{12.0, 12.0, {12, 12}},
               {1.0, DIMENSION{6, 9}, {6, 9}},
               {51.0, DIMENSION{6, 9}, {6, 9}},
               {DIMENSION{60, 10}, DIMENSION{6, 9}, {6, 9}},
               {DIMENSION{20.4, 2}, DIMENSION{20.4, 2}, {20, 2}}};
  for (const auto& f : fonts) {
    ChartArray a;
    a.x.label_font = f.given;
    const ChartSettings s = complete_chart_array(c.g, a);
    EXPECT_EQ(a.x.label_font, f.kept);
    EXPECT_EQ(s.x.label_font, f.used);
  }

  const struct {
    const char* what;
    std::optional<std::string> title;
    std::optional<double> side, position;
    // With a title, an unusable side becomes 4 and a valid position stays. An empty title or
    // position 0 sets the side to 0.
    double want_side, want_position;
  } titles[] = {
      {"title with side and position missing", "km", {}, {}, 4, 4},
      {"empty title, side 1, position missing", "", 1, {}, 0, 0},
      {"side 3 replaced, position 3 accepted", "km", 3, 3, 4, 3},
      {"position 0 switches the side off", "km", 2, 0, 0, 0},
  };
  for (const auto& t : titles) {
    ChartArray a;
    a.y.title = t.title;
    a.y.title_side = t.side;
    a.y.title_position = t.position;
    complete_chart_array(c.g, a);
    EXPECT_EQ(num(a.y.title_side), t.want_side) << t.what;
    EXPECT_EQ(num(a.y.title_position), t.want_position) << t.what;
  }
}

// Halves round away from zero, so -2.5 gives -3. A result of zero carries no minus sign, and a
// number beyond 32 bits is written out without an exponent.
TEST(ChartArray, DefaultLabelIsTheRoundedValueWithoutBlanks) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{5, "5"}, {-25, "-25"}, {2.5, "3"}, {-2.5, "-3"}, {-0.4, "0"}, {1234567890123.0, "1234567890123"}};
  for (const auto& k : cases) EXPECT_EQ(default_label(k.value), k.text) << k.value;
}
