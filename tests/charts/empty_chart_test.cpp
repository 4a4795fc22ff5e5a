#include <gtest/gtest.h>

#include <algorithm>

#include "chart_fixture.h"
#include "support/ink.h"
#include "charts/chart/empty_chart.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;
using bx::test::ChartCanvas;
using bx::test::has_segment;
using bx::test::Segment;
using bx::test::segments;

namespace {

// A chart whose axis Y is hidden, so that the calls seen belong to axis X.
ChartArray x_only(double start_offset, double end_offset, double start_value, double end_value, double step) {
  ChartArray a;
  a.x.start_offset = start_offset;
  a.x.end_offset = end_offset;
  a.x.start_value = start_value;
  a.x.end_value = end_value;
  a.x.tick_step = step;
  a.y.hidden = 1;
  return a;
}

// A label block that keeps the tick values it is asked for.
LabelBlock recording(std::vector<double>& into) {
  return [&into](double v) {
    into.push_back(v);
    return default_label(v);
  };
}

}  // namespace

TEST(EmptyChart, TicksFromTheOriginOrFromTheAxisStart) {
  const struct {
    int alignment, kind;
    std::vector<double> values, list;
  } cases[] = {
      {0, 1, {5, 25, 45, 65, 85}, {40, 80, 120, 160, 200}},
      {0, 2, {5, 25, 45, 65, 85}, {5, 25, 45, 65, 85}},
      {2, 1, {0, 20, 40, 60, 80, 100}, {30, 70, 110, 150, 190, 230}},
      {0, 0, {5, 25, 45, 65, 85}, {}},
  };
  for (const auto& k : cases) {
    ChartCanvas c;
    ChartArray a = x_only(30, 230, 0, 100, 20);
    a.x.tick_alignment = k.alignment;
    a.tick_list_kind = k.kind;
    std::vector<double> labelled;
    a.x.label_block = recording(labelled);
    PAINTCHARTEMPTY(c.g, 50, 200, a);
    EXPECT_EQ(labelled, k.values) << k.alignment << "/" << k.kind;
    if (k.kind == 0) {
      EXPECT_TRUE(a.tick_lists.empty());
      continue;
    }
    ASSERT_EQ(a.tick_lists.size(), 1u);
    ASSERT_EQ(a.tick_lists[0].size(), k.list.size());
    for (std::size_t i = 0; i < k.list.size(); ++i) EXPECT_NEAR(a.tick_lists[0][i], k.list[i], 1e-9);
  }
}

TEST(EmptyChart, TickMarksAndLabelsOfAxisX) {
  ChartCanvas c;
  ChartArray a = x_only(30, 230, 0, 100, 20);  // default tick marks 2: below the axis
  PAINTCHARTEMPTY(c.g, 50, 200, a);
  const auto lines = segments(c.rec);
  EXPECT_TRUE(has_segment(lines, {80, 200, 280, 200}));  // the axis line
  for (int x : {90, 130, 170, 210, 250}) EXPECT_TRUE(has_segment(lines, {x, 200, x, 190})) << x;
  // Labels below the ticks: the text's upper edge at y = 200 - 10, so each text ends lower.
  const auto texts = c.rec.named("TextOut");
  ASSERT_EQ(texts.size(), 5u);
  for (const auto& t : texts) EXPECT_LT(t.args[1], 190);
}

TEST(EmptyChart, LabelSideFollowsTheTickMarks) {
  const struct {
    double tick_marks, label_side;
    bool above;
  } cases[] = {{2, 1, false}, {1, 2, true}, {3, 3, false}, {0, 1, true}, {3, 2, false}};
  for (const auto& k : cases) {
    ChartCanvas c;
    ChartArray a = x_only(0, 200, 0, 100, 50);
    a.x.tick_marks = k.tick_marks;
    a.x.label_side = k.label_side;
    PAINTCHARTEMPTY(c.g, 100, 200, a);
    const auto texts = c.rec.named("TextOut");
    ASSERT_FALSE(texts.empty());
    for (const auto& t : texts) {
      if (k.above) EXPECT_GE(t.args[1], 210) << k.tick_marks << "/" << k.label_side;
      else EXPECT_LT(t.args[1], 190) << k.tick_marks << "/" << k.label_side;
    }
  }
}

TEST(EmptyChart, ReversedAxisWithGridAndArrow) {
  ChartCanvas c;
  ChartArray a = x_only(100, -100, 0, 10, 5);
  a.tick_list_kind = 1;
  a.grid = 1;
  a.x.arrow = 1;
  a.x.tick_marks = 0;
  a.x.label_side = 0;
  a.y.start_offset = 0;
  a.y.end_offset = 50;
  PAINTCHARTEMPTY(c.g, 200, 200, a);
  ASSERT_EQ(a.tick_lists.size(), 1u);
  EXPECT_EQ(a.tick_lists[0], (std::vector<double>{100, 0, -100}));
  const auto lines = segments(c.rec);
  EXPECT_TRUE(has_segment(lines, {300, 200, 300, 250}));
  EXPECT_TRUE(has_segment(lines, {100, 200, 100, 250}));
  EXPECT_FALSE(has_segment(lines, {200, 200, 200, 250}));  // no grid line on the other axis
  // The head sits at the left end, where the end value lies, pointing left: base 15 wide, tip
  // 15 beyond the end.
  EXPECT_EQ(c.calls({"Polygon"}), std::vector<std::string>{"Polygon(100,193,100,208,85,200,100,193)"});
}

TEST(EmptyChart, HiddenAxesLeaveBackgroundAndFrame) {
  ChartCanvas c;
  ChartArray a;
  a.x.hidden = 1;
  a.y.hidden = 1;
  a.background_on = 1;
  a.background_colour.emplace(14.0);
  a.frame_on = 1;
  a.frame_colour.emplace(12.0);
  a.tick_list_kind = 2;
  PAINTCHARTEMPTY(c.g, 200, 200, a);
  EXPECT_TRUE(a.tick_lists.empty());
  EXPECT_EQ(c.calls({"Rectangle"}),
            (std::vector<std::string>{"Rectangle(100,99,301,300)", "Rectangle(100,99,301,300)"}));
  EXPECT_TRUE(segments(c.rec).empty());
  EXPECT_TRUE(c.rec.named("TextOut").empty());
  EXPECT_EQ(bx::test::at(c.image(), 200, 200), bx::test::kYellow);
  EXPECT_EQ(bx::test::at(c.image(), 100, 200), bx::test::kRed);
}

TEST(EmptyChart, TitleBesideTheLabelsOrOpposite) {
  // Axis X, labels below: the title on the labels' side lies further down than the labels; a
  // title opposite them lies above the axis.
  for (const double side : {2.0, 1.0}) {
    ChartCanvas c;
    ChartArray a = x_only(0, 200, 0, 100, 50);
    a.x.title = "Titel";
    a.x.title_side = side;
    a.x.title_position = 3;
    PAINTCHARTEMPTY(c.g, 100, 200, a);
    const auto texts = c.rec.named("TextOut");
    ASSERT_EQ(texts.size(), 4u);  // three labels and the title
    const auto& title = texts.back();
    EXPECT_EQ(title.args[2], 5);
    if (side == 2.0) {
      for (std::size_t i = 0; i + 1 < texts.size(); ++i) EXPECT_LT(title.args[1], texts[i].args[1]);
    } else {
      EXPECT_GT(title.args[1], 200);
    }
  }
}

TEST(EmptyChart, CanvasStateComesBack) {
  ChartCanvas c;
  c.g.SETSTRINGFONT(std::string("Arial"), 8.0, 8.0, 0.0, 2.0, 0.0);
  const bx::platform::Font font_before = *c.g._PFONT;
  c.g.SETSTRINGCOLOR(Color(1, 2, 3));
  c.g.SETLINECOLOR(Color(4, 5, 6));
  c.g.SETFILLCOLOR(Color(7, 8, 9));
  c.g.SETLINEWIDTH(3);
  ChartArray a;
  a.x.title = "x";
  a.y.title = "y";
  a.x.arrow = 2;
  a.background_on = 1;
  a.frame_on = 1;
  a.frame_width = 2;
  a.grid = 3;
  PAINTCHARTEMPTY(c.g, 200, 200, a);
  EXPECT_EQ(c.g._NTEXTCOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(1, 2, 3)));
  EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(4, 5, 6)));
  EXPECT_EQ(c.g._NFILLCOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(7, 8, 9)));
  EXPECT_EQ(c.g._NLINEWIDTH, 3);
  ASSERT_TRUE(c.g._PFONT);
  EXPECT_EQ(*c.g._PFONT, font_before);
  EXPECT_EQ(c.g._PFONT->face, "Arial");
  EXPECT_EQ(c.g._FFONTANGLE, 270.0);  // the settings of the chart's last font stay
}

TEST(EmptyChart, AxesThatCannotPlaceTicksDrawNoTicks) {
  const struct {
    const char* what;
    double start_offset, end_offset, start_value, end_value;
  } cases[] = {
      {"equal values", -100, 100, 5, 5},
      {"equal offsets", 50, 50, 0, 10},
  };
  for (const auto& k : cases) {
    ChartCanvas c;
    ChartArray a = x_only(k.start_offset, k.end_offset, k.start_value, k.end_value, 0);
    a.tick_list_kind = 2;
    a.grid = 1;
    PAINTCHARTEMPTY(c.g, 200, 200, a);
    ASSERT_EQ(a.tick_lists.size(), 1u) << k.what;
    EXPECT_TRUE(a.tick_lists[0].empty()) << k.what;
    EXPECT_TRUE(c.rec.named("TextOut").empty()) << k.what;
    EXPECT_EQ(segments(c.rec).size(), 1u) << k.what;  // the axis line alone
  }
}

// Turned labels and titles on the picture: the Y labels (written along the axis, reading upward)
// each straddle their tick left of the marks, the X labels written across the axis stand below
// their ticks centred on them, and the Y title beside the labels ends at the axis's upper end.
TEST(EmptyChart, TurnedLabelsAndTitlesStandAtTheirTicks) {
  ChartCanvas c;
  ChartArray a;
  a.x.label_direction = 1.0;
  a.x.label_colour.emplace(Color(255, 0, 0));
  a.y.label_colour.emplace(Color(0, 0, 255));
  a.y.title.emplace("Anzahl");
  a.y.title_side = 1.0;
  a.y.title_position = 1.0;
  a.y.title_colour.emplace(Color(0, 160, 0));
  PAINTCHARTEMPTY(c.g, 200, 200, a);
  const auto red = bx::test::ink_of(0x0000FFu), blue = bx::test::ink_of(0xFF0000u);
  const auto green = bx::test::ink_of(0x00A000u);
  constexpr int kMarks = 190;  // the tick marks reach 10 from the axes at 200

  int lowest_label = 400;
  for (int v = -100; v <= 100; v += 20) {
    const int tick = 200 + v;
    const auto y_label = bx::test::ink_box(c.image(), blue, {0, tick - 9, 199, tick + 9});
    ASSERT_TRUE(y_label) << "Y label at " << v;
    EXPECT_LT(y_label->bottom, tick) << "Y label at " << v;
    EXPECT_GT(y_label->top, tick) << "Y label at " << v;
    EXPECT_NEAR(y_label->centre_y(), tick, 2.0) << "Y label at " << v;
    EXPECT_LE(y_label->right, kMarks) << "Y label at " << v;
    EXPECT_GE(y_label->right, kMarks - 4) << "Y label at " << v;
    lowest_label = std::min(lowest_label, y_label->left);

    const auto x_label = bx::test::ink_box(c.image(), red, {tick - 9, 0, tick + 9, 199});
    ASSERT_TRUE(x_label) << "X label at " << v;
    EXPECT_NEAR(x_label->centre_x(), tick, 2.0) << "X label at " << v;
    EXPECT_LE(x_label->top, kMarks) << "X label at " << v;
    EXPECT_GE(x_label->top, kMarks - 4) << "X label at " << v;
  }
  const auto title = bx::test::ink_box(c.image(), green);
  ASSERT_TRUE(title);
  EXPECT_LE(title->top, 300);
  EXPECT_GE(title->top, 296) << "the title ends at the upper end";
  EXPECT_GT(title->top - title->bottom, 20) << "the title reads along the axis";
  EXPECT_LT(title->right, lowest_label) << "the title stands beyond the labels";
}
