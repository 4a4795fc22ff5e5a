#pragma once
// A memory canvas for the chart tests: 400 x 400 pixels, one pixel per world unit, world (0, 0)
// at the lower-left pixel, every primitive recorded.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

class QApplication;

#include "charts/chart/empty_chart.h"
#include "graphics/canvas/graphics.h"
#include "graphics/drawing_probe.h"
#include "platform/qt/gdi/dc.h"
#include "support/fake_devices.h"
#include "support/qt_app.h"

namespace bx::test {

struct ChartCanvas {
  ChartCanvas() : ChartCanvas(400, 400) {}
  ChartCanvas(int width, int height) : device(2, {width, height}), g(device) {
    g.SETWORLDSYSTEM(1.0, 1.0);
    g.SETWORLDORIGIN(0.0, 0.0);
    device.record(rec);
  }
  const QImage& image() const { return device.image(); }
  // The recorded calls of some operations as "op(args)".
  std::vector<std::string> calls(std::initializer_list<std::string_view> ops) const { return calls_of(rec, ops); }

  QApplication& app = qt_app();  // fonts need the application first
  FakeImageDevice device;
  graphics::GRAPHICS g;
  platform::DcRecorder rec;
};

// The empty chart of a chart array drawn around (200, 200), not recorded, so that the recorder
// holds only what is drawn after it; returns the completed array. With the default array a value
// v lies at 200 + v on both axes.
inline charts::ChartArray drawn_chart(ChartCanvas& c, charts::ChartArray a = {}) {
  platform::DcRecorder idle;
  c.device.record(idle);
  charts::PAINTCHARTEMPTY(c.g, 200, 200, a);
  c.device.record(c.rec);
  return a;
}

// Colour references (red in the lowest byte) of some colour numbers.
inline constexpr platform::ColorRef kRed = 0x0000FFu, kGreen = 0x00FF00u, kBlue = 0xFF0000u, kYellow = 0x00FFFFu;

}  // namespace bx::test

namespace bx::test {

// A straight line as recorded: MoveToEx to the start, LineTo to the end.
struct Segment {
  std::int64_t x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// The lines drawn, in order: every LineTo from the current position (the last MoveToEx or
// LineTo).
inline std::vector<Segment> segments(const platform::DcRecorder& rec) {
  std::vector<Segment> out;
  std::optional<std::pair<std::int64_t, std::int64_t>> at;
  for (const auto& c : rec.calls) {
    if (c.op == "MoveToEx") {
      at = {c.args[0], c.args[1]};
    } else if (c.op == "LineTo") {
      if (at) out.push_back({at->first, at->second, c.args[0], c.args[1]});
      at = {c.args[0], c.args[1]};
    }
  }
  return out;
}

// For each recorded op, the last select_op recorded before it (the pen, font or text colour in
// effect), or nothing where none came before.
inline std::vector<platform::DcCall> selected_at(const platform::DcRecorder& rec, std::string_view select_op,
                                                 std::string_view op) {
  std::vector<platform::DcCall> out;
  const platform::DcCall* selected = nullptr;
  for (const auto& c : rec.calls) {
    if (c.op == select_op) selected = &c;
    if (c.op == op && selected) out.push_back(*selected);
  }
  return out;
}

inline bool has_segment(const std::vector<Segment>& s, Segment want) {
  for (const Segment& x : s)
    if (x == want || x == Segment{want.x2, want.y2, want.x1, want.y1}) return true;
  return false;
}

}  // namespace bx::test
