/*
 * Checks marker drawing through the device calls it causes, recorded as text and filtered by call
 * name. The tests set size, symbol code and colours on a canvas, paint, and compare the recorded
 * figures, pens and brushes with literal lists. Single markers come first, then groups whose
 * entries may carry their own colour. The last test works on pixels instead and compares a
 * window's screen with its refresh image.
 */
#include <gtest/gtest.h>

#include "graphics/canvas/graphics.h"
#include "drawing_probe.h"

using namespace bx::graphics;
using bx::platform::DcRecorder;
using bx::test::calls_of;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;

namespace {

// Canvas on a recorded memory device at the given resolution.
struct Recorded {
  // The resolution is set after the canvas is built, so a marker must be painted later to be
  // scaled by it. Recording also starts here, in the body, when rec is already constructed; calls
  // made while the canvas was built are therefore not in the record.
  explicit Recorded(std::uint32_t dpi_x = 72, std::uint32_t dpi_y = 72) : device(2, {200, 200}), g(device) {
    g._NPIXPROINCHX = dpi_x;
    g._NPIXPROINCHY = dpi_y;
    device.record(rec);
  }
  // Leaves pen and brush selections out, so that the geometry can be compared on its own.
  std::vector<std::string> figures() const {
    return calls_of(rec, {"MoveToEx", "LineTo", "Ellipse", "Rectangle", "SetPixelV"});
  }
  FakeImageDevice device;
  GRAPHICS g;
  DcRecorder rec;
};

}  // namespace

TEST(Markers, SymbolsAt72DpiAndTwentyPoints) {
  using V = std::vector<std::string>;
  // At 72 dpi 20 points are 20 pixels, so straight arms reach 10 pixels from the centre. Diagonals
  // reach 7 in each axis (10 x 0.707, cut to whole pixels). The arrows, codes 11 to 14, use the
  // full 20 and therefore 14 on the diagonal. The rectangle's right edge is 100 + 7 + 1 = 108.
  const struct {
    int code;
    V expected;
  } cases[] = {
      {1, {"SetPixelV(100,100,0)"}},
      {2, {"MoveToEx(90,100)", "LineTo(110,100)", "MoveToEx(100,90)", "LineTo(100,110)"}},
      {3, {"MoveToEx(93,107)", "LineTo(107,93)", "MoveToEx(107,107)", "LineTo(93,93)"}},
      {4, {"MoveToEx(90,100)", "LineTo(110,100)", "MoveToEx(100,90)", "LineTo(100,110)", "MoveToEx(93,107)",
           "LineTo(107,93)", "MoveToEx(107,107)", "LineTo(93,93)"}},
      {5, {"Ellipse(90,90,110,110)"}},
      {6, {"Ellipse(90,90,110,110)"}},
      {7, {"Rectangle(93,92,108,107)"}},
      {8, {"Rectangle(93,92,108,107)"}},
      {9, {"MoveToEx(90,100)", "LineTo(110,100)"}},
      {10, {"MoveToEx(100,90)", "LineTo(100,110)"}},
      {11, {"MoveToEx(100,100)", "LineTo(86,114)", "MoveToEx(100,100)", "LineTo(86,86)", "MoveToEx(100,100)",
            "LineTo(80,100)"}},
      {12, {"MoveToEx(100,100)", "LineTo(114,114)", "MoveToEx(100,100)", "LineTo(114,86)", "MoveToEx(100,100)",
            "LineTo(120,100)"}},
      {13, {"MoveToEx(100,100)", "LineTo(86,86)", "MoveToEx(100,100)", "LineTo(114,86)", "MoveToEx(100,100)",
            "LineTo(100,80)"}},
      {14, {"MoveToEx(100,100)", "LineTo(86,114)", "MoveToEx(100,100)", "LineTo(114,114)", "MoveToEx(100,100)",
            "LineTo(100,120)"}},
      {15, {}},
      {0, {}},
  };
  for (const auto& c : cases) {
    // A new canvas for each code keeps the calls and the selected tools of one symbol out of the
    // next comparison.
    Recorded r;
    r.g.SETMARKERSIZE(20).SETMARKERSURFACE(c.code).SETMARKERLINEWIDTH(3).SETFILLCOLOR(Color(1, 2, 3));
    r.g.PAINTMARKER(100, 100);
    EXPECT_EQ(r.figures(), c.expected) << "code " << c.code;
    const auto pens = calls_of(r.rec, {"SelectPen"});
    const auto brushes = calls_of(r.rec, {"SelectBrush"});
    if (c.code >= 2 && c.code <= 14) {
      ASSERT_FALSE(pens.empty());
      EXPECT_EQ(pens.front(), "SelectPen(0,3,0)") << "solid pen of the marker line width, code " << c.code;
    } else {
      EXPECT_TRUE(pens.empty()) << "code " << c.code;
    }
    // The fill colour (1, 2, 3) appears as 1 + 2 x 256 + 3 x 65536 = 197121, and only codes 6 and
    // 8 use it.
    if (c.code == 6 || c.code == 8) EXPECT_EQ(brushes.front(), "SelectBrush(1,197121,0)");
    else if (c.code > 4 && c.code <= 14) EXPECT_EQ(brushes.front(), "SelectBrush(0,0,0)") << c.code;
    else EXPECT_TRUE(brushes.empty()) << "codes up to 4 keep the context's brush, code " << c.code;
  }
}

TEST(Markers, SizesNeverBelowOnePixelAndFollowEachAxisResolution) {
  Recorded tiny;
  // A size of 0.1 points is a tenth of a pixel here, yet the arms still reach one pixel to each
  // side: 49 to 51.
  tiny.g.SETMARKERSIZE(0.1).SETMARKERSURFACE(2).PAINTMARKER(50, 50);
  EXPECT_EQ(tiny.figures(), (std::vector<std::string>{"MoveToEx(49,50)", "LineTo(51,50)", "MoveToEx(50,49)", "LineTo(50,51)"}));

  // With 144 dpi across, 20 points are 40 pixels wide but still 20 high. The ellipse reaches 20
  // and 10 pixels from the centre, the rectangle 14 and 7.
  Recorded wide(144, 72);
  wide.g.SETMARKERSIZE(20).SETMARKERSURFACE(5).PAINTMARKER(100, 100);
  wide.g.SETMARKERSURFACE(7).PAINTMARKER(100, 100);
  EXPECT_EQ(wide.figures(), (std::vector<std::string>{"Ellipse(80,90,120,110)", "Rectangle(86,92,115,107)"}));
}

TEST(MarkerGroups, ColoursRunFromEntryToEntry) {
  Recorded r;
  r.g.SETMARKERSIZE(20).SETMARKERSURFACE(9).SETLINECOLOR(Color(9, 9, 9));
  // The third value of an entry is a colour number. An entry without one keeps the colour of the
  // entry before it, so the line colour (9, 9, 9) is not used when the first entry names its own.
  const PointList points = {{0.0, 0.0, 4.0}, {1.0, 1.0}, {2.0, 2.0, 15.0}, {3.0, 3.0}};
  // The offset (10, 20) is added to each point. The first line starts at x = 0 + 10 - 10 = 0 and y
  // = 0 + 20. A new pen is selected only where the colour changes, and a black one after the last
  // entry.
  r.g.PAINTMARKERGROUP(points, 10, 20);
  const std::string c4 = std::to_string(GRAPHICS::CHANGENUM2RGB(4)), c15 = std::to_string(GRAPHICS::CHANGENUM2RGB(15));
  EXPECT_EQ(calls_of(r.rec, {"SelectPen", "MoveToEx"}),
            (std::vector<std::string>{"SelectPen(0,1," + c4 + ")", "MoveToEx(0,20)", "MoveToEx(1,21)",
                                      "SelectPen(0,1," + c15 + ")", "MoveToEx(2,22)", "MoveToEx(3,23)",
                                      "SelectPen(0,1,0)"}));

  Recorded pixels;
  pixels.g.SETMARKERSURFACE(1).SETLINECOLOR(Color(9, 9, 9));
  // Without a colour in the first entry the line colour applies: 9 + 9 x 256 + 9 x 65536 = 592137.
  // The second entry's colour then holds for the third as well.
  pixels.g.PAINTMARKERGROUP({{5.0, 5.0}, {6.0, 6.0, Color(1, 0, 0)}, {7.0, 7.0}});
  EXPECT_EQ(pixels.figures(), (std::vector<std::string>{"SetPixelV(5,5,592137)", "SetPixelV(6,6,1)", "SetPixelV(7,7,1)"}));
}

TEST(MarkerGroups, ArrowsAndEmptyListsDrawNothing) {
  Recorded arrows;
  // Code 12 draws as a single marker but not in a group. The whole record is checked, so not even
  // a pen may be selected.
  arrows.g.SETMARKERSURFACE(12).PAINTMARKERGROUP({{5.0, 5.0}});
  EXPECT_TRUE(arrows.rec.calls.empty());

  Recorded empty;
  empty.g.SETMARKERSURFACE(5).PAINTMARKERGROUP({});
  // Entries with fewer than two coordinates are no points and are passed over.
  empty.g.PAINTMARKERGROUP({{1.0}, {}});
  EXPECT_TRUE(empty.rec.calls.empty());
}

TEST(Markers, AWindowMarkerAndCrossAreAlsoInTheRefreshImage) {
  FakeWindow w({40, 40});
  GRAPHICS g(w);
  g.SETLINECOLOR(12).SETMARKERSURFACE(4).PAINTMARKER(20, 20).PAINTCROSS(5, 5);
  EXPECT_EQ(w.screen(), g._PREFRESHBMP->copy(0, 0, 40, 40));
  EXPECT_EQ(bx::test::at(w.screen(), 6, 5), GRAPHICS::CHANGENUM2RGB(12));
}
