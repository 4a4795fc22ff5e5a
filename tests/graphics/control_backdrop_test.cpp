// Control backdrops: shapes centred on a control, drawn in pixels whatever the world system is.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "graphics/canvas/graphics.h"
#include "support/fake_devices.h"
#include "support/qt_app.h"

namespace bx::graphics {
namespace {

using platform::DcCall;
using platform::DcRecorder;

// An owner window of the canvas's size and one control on it, placed with y counted upward.
class Owner {
 public:
  explicit Owner(QSize size) : control_(&owner_) { owner_.resize(size); }
  // Puts the control's lower-left corner at (x, y) of the owner's canvas, y upward.
  QWidget& control(int x, int y, int w, int h) {
    control_.setGeometry(x, owner_.height() - y - h, w, h);
    return control_;
  }

 private:
  QApplication& app_ = test::qt_app();  // widgets need the application first
  QWidget owner_;
  QWidget control_;  // destroyed before its owner
};

// The calls that draw the backdrop figure.
std::vector<DcCall> figures(const DcRecorder& rec, std::string_view dc) {
  std::vector<DcCall> out;
  for (const char* op : {"RoundRect", "Ellipse", "Polygon"}) {
    for (const DcCall& c : rec.named(op, dc)) out.push_back(c);
  }
  return out;
}

struct World {
  double fx, fy;
  std::int32_t rx, ry, ox, oy;
  bool operator==(const World&) const = default;
};

World world_of(const GRAPHICS& g) {
  return {g._FFACTORX, g._FFACTORY, g._NORIGINX, g._NORIGINY, g._NOFFSETX, g._NOFFSETY};
}

class Backdrop : public ::testing::Test {
 protected:
  Backdrop() : window_({300, 200}), g_(window_), owner_({300, 200}) {
    window_.record(rec_);
    g_._PREFRESHMEMDC->attach_recorder(&rec_, "refresh");
  }
  // The one figure call on the screen, after checking that the refresh image got the same.
  DcCall figure() const {
    const std::vector<DcCall> screen = figures(rec_, "screen");
    const std::vector<DcCall> refresh = figures(rec_, "refresh");
    EXPECT_EQ(screen.size(), 1u);
    EXPECT_EQ(refresh.size(), screen.size());
    if (screen.empty()) return {};
    if (!refresh.empty()) {
      EXPECT_EQ(refresh[0].args, screen[0].args);
    }
    return screen[0];
  }

  DcRecorder rec_;
  test::FakeWindow window_;
  GRAPHICS g_;
  Owner owner_;
};

TEST_F(Backdrop, RoundedRectangleIsCentredAndLargerThanTheControl) {
  // 100 x 40 at (50, 60): centre (100, 80), corner size 20, box 108 x 48.
  g_.PAINTCONTROL(owner_.control(50, 60, 100, 40), 0, 0);
  const DcCall c = figure();
  EXPECT_EQ(c.op, "RoundRect");
  EXPECT_EQ(c.args, (std::vector<std::int64_t>{46, 55, 155, 104, 20, 20}));
}

TEST_F(Backdrop, EllipseAndCircleGoThroughAndAroundTheControlCorners) {
  struct Case {
    int form;
    int x, y, w, h;
    std::vector<std::int64_t> box;  // left, bottom, right, top
  };
  const Case cases[] = {
      // 200 x 60 at (20, 30): centre (120, 60); radii 141 and 42, circle radius 141.
      {1, 20, 30, 200, 60, {120 - 141, 60 - 42, 120 + 141, 60 + 42}},
      {2, 20, 30, 200, 60, {120 - 141, 60 - 141, 120 + 141, 60 + 141}},
      // A tall control: the circle follows the height.
      {2, 100, 10, 20, 80, {110 - 57, 50 - 57, 110 + 57, 50 + 57}},
      // Odd sizes: the centre is half the size rounded down from the corner, (60, 50).
      {1, 10, 30, 101, 41, {60 - 71, 50 - 29, 60 + 71, 50 + 29}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(::testing::Message() << "form " << t.form << " " << t.w << "x" << t.h);
    rec_.clear();
    g_.PAINTCONTROL(owner_.control(t.x, t.y, t.w, t.h), t.form, 0);
    const DcCall c = figure();
    EXPECT_EQ(c.op, "Ellipse");
    EXPECT_EQ(c.args, t.box);
  }
}

TEST_F(Backdrop, StarsAlternateOuterAndInnerCornersClockwiseFromTheTop) {
  // 100 x 40 at (100, 80): centre (150, 100); points at 100 x cos 30 = 86.6, inner corners at 50.
  for (const int form : {3, 4}) {
    SCOPED_TRACE(form);
    const int corners = form == 3 ? 12 : 24;
    const double step = 360.0 / corners;
    rec_.clear();
    g_.PAINTCONTROL(owner_.control(100, 80, 100, 40), form, 0);
    const DcCall c = figure();
    ASSERT_EQ(c.op, "Polygon");
    // Corners plus the closing point, which repeats the first.
    ASSERT_EQ(c.args.size(), 2u * static_cast<std::size_t>(corners + 1));
    EXPECT_EQ(c.args[0], 150);
    EXPECT_EQ(c.args[1], 187);
    EXPECT_EQ(c.args[2u * static_cast<std::size_t>(corners)], 150);
    EXPECT_EQ(c.args[2u * static_cast<std::size_t>(corners) + 1], 187);
    for (int k = 0; k < corners; ++k) {
      SCOPED_TRACE(k);
      const double dx = static_cast<double>(c.args[2u * static_cast<std::size_t>(k)] - 150);
      const double dy = static_cast<double>(c.args[2u * static_cast<std::size_t>(k) + 1] - 100);
      EXPECT_NEAR(std::hypot(dx, dy), k % 2 == 0 ? 86.6 : 50.0, 0.75);
      // Angle from straight up toward the right.
      double a = std::atan2(dx, dy) * 180.0 / std::numbers::pi;
      if (a < -0.5) a += 360.0;
      EXPECT_NEAR(a, k * step, 1.0);
    }
  }
  // The quarter points of the six-point star lie on the axes.
  rec_.clear();
  g_.PAINTCONTROL(owner_.control(100, 80, 100, 40), 3, 0);
  const DcCall c = figure();
  ASSERT_GE(c.args.size(), 20u);
  EXPECT_EQ(std::vector<std::int64_t>(c.args.begin() + 6, c.args.begin() + 8), (std::vector<std::int64_t>{200, 100}));
  EXPECT_EQ(std::vector<std::int64_t>(c.args.begin() + 12, c.args.begin() + 14), (std::vector<std::int64_t>{150, 13}));
  EXPECT_EQ(std::vector<std::int64_t>(c.args.begin() + 18, c.args.begin() + 20), (std::vector<std::int64_t>{100, 100}));
}

TEST_F(Backdrop, DrawsInPixelsAndPutsTheWorldSystemBack) {
  // The figures of a canvas with the default world system.
  std::vector<std::vector<DcCall>> plain;
  for (int form = 0; form <= 4; ++form) {
    rec_.clear();
    g_.PAINTCONTROL(owner_.control(60, 50, 90, 30), form, 1);
    plain.push_back(figures(rec_, "screen"));
    ASSERT_EQ(plain.back().size(), 1u);
  }
  g_.SETWORLDSYSTEM(2.5, 0.5);
  g_.SETWORLDORIGIN(30, 40);
  const World before = world_of(g_);
  for (const int form : {0, 1, 2, 3, 4, -1, 5, 10}) {
    SCOPED_TRACE(form);
    rec_.clear();
    g_.PAINTCONTROL(owner_.control(60, 50, 90, 30), form, 1);
    EXPECT_EQ(world_of(g_), before);
    const std::vector<DcCall> drawn = figures(rec_, "screen");
    if (form >= 0 && form <= 4) {
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].args, plain[static_cast<std::size_t>(form)][0].args);
    } else {
      EXPECT_TRUE(rec_.calls.empty());
    }
  }
}

TEST_F(Backdrop, FixedDrawingAreaMovesTheBackdropWithIt) {
  // A canvas whose drawing area lies at (10, 20) of the window: the control's position counts
  // from the area's corner.
  GRAPHICS area(window_, 10, 20, 200, 150);
  rec_.clear();
  area.PAINTCONTROL(owner_.control(50, 60, 100, 40), 0, 0);
  const std::vector<DcCall> drawn = figures(rec_, "screen");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].args, (std::vector<std::int64_t>{56, 75, 165, 124, 20, 20}));
}

TEST_F(Backdrop, FillArgumentFillsOrOutlinesWithTheCanvasColours) {
  g_.SETFILLCOLOR(Color(255, 0, 0));
  g_.SETLINECOLOR(Color(0, 0, 255));
  const auto at = [](const QImage& img, int x, int y) { return test::pixel(img, x, img.height() - 1 - y); };
  const platform::ColorRef red = platform::rgb(255, 0, 0);
  const platform::ColorRef blue = platform::rgb(0, 0, 255);
  // Control 40 x 20 at (130, 90): centre (150, 100).
  for (const int form : {0, 1, 2, 3, 4}) {
    for (const int fill : {1, 0, 2}) {
      SCOPED_TRACE(::testing::Message() << "form " << form << " fill " << fill);
      g_.PAINTERASECANVAS();
      const platform::ColorRef blank = at(window_.screen(), 150, 100);
      ASSERT_NE(blank, red);
      g_.PAINTCONTROL(owner_.control(130, 90, 40, 20), form, fill);
      const QImage* images[] = {&window_.screen(), g_._PREFRESHBMP.get()};
      for (const QImage* img : images) {
        EXPECT_EQ(at(*img, 150, 100), fill == 1 ? red : blank);
        // Every form's outline crosses the vertical line through the centre above the control;
        // the first blue pixel going up from the control's upper edge.
        int y = 111;
        while (y < 200 && at(*img, 150, y) != blue) ++y;
        EXPECT_LT(y, 200);
      }
    }
  }
}

TEST(BackdropNotDrawn, OtherDevicesAndControlsWithoutOwner) {
  test::qt_app();
  Owner owner({300, 200});
  for (const int type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    test::FakeImageDevice device(type, {300, 200});
    DcRecorder rec;
    device.record(rec);
    GRAPHICS g(device);
    g.SETWORLDSYSTEM(2.0, 3.0);
    g.SETWORLDORIGIN(5, 7);
    const World before = world_of(g);
    const QImage image = device.image();
    rec.clear();
    for (int form = 0; form <= 4; ++form) g.PAINTCONTROL(owner.control(50, 60, 100, 40), form, 1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(world_of(g), before);
    EXPECT_EQ(device.image(), image);
  }
  // A control that no window owns has no place on a canvas.
  test::FakeWindow window({300, 200});
  DcRecorder rec;
  window.record(rec);
  GRAPHICS g(window);
  QWidget alone;
  alone.setGeometry(50, 60, 100, 40);
  rec.clear();
  g.PAINTCONTROL(alone, 1, 1);
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
}  // namespace bx::graphics
