#pragma once
// What a graphic window draws inside the paint frame, and the small helpers its drawing shares
// with the other windows: world points relative to the centre, the graphic-window font, corner
// label texts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sheetviews/frame/sheet_geometry.h"

namespace bx::graphics {
class GRAPHICS;
}

namespace bx::sheetviews {

class SheetDrawing {
 public:
  SheetDrawing() = default;
  virtual ~SheetDrawing() = default;
  SheetDrawing(const SheetDrawing&) = delete;
  SheetDrawing& operator=(const SheetDrawing&) = delete;

  // Whether the paint needs a current sheet number, not only a position.
  virtual bool needs_sheet() const { return true; }
  // Computes the drawing's geometry from the current position and answers the drawing extent
  // (world units the drawing area spans across and up); nothing when there is nothing to draw
  // beyond the background.
  virtual std::optional<double> prepare() = 0;
  // Draws on the canvas, whose world system the frame has set from the extent.
  virtual void draw(graphics::GRAPHICS& g) = 0;

  // Whether this paint starts with the background; a drawing that keeps what is on its canvas
  // answers false.
  virtual bool wants_background(const graphics::GRAPHICS& /*g*/) const { return true; }
  // Sets the canvas's world system for the extent: by default the extent spans the area across
  // and up with world 0/0 in its middle.
  virtual void set_world(graphics::GRAPHICS& g, double extent) const;
  // The current position changed (before the window repaints).
  virtual void position_changed() {}

  // Whether a left click on the window computes a new position.
  virtual bool takes_clicks() const { return false; }
  // A left click at a pixel of the window canvas (x to the right, y upward from the lower-left
  // corner); true when it made a new current position.
  virtual bool click(graphics::GRAPHICS& /*g*/, int /*x*/, int /*y*/) { return false; }
};

// Colour numbers of the canvas colour table that the drawings use.
namespace colour {
inline constexpr double kDarkBlue = 1.0;
inline constexpr double kDarkRed = 4.0;
inline constexpr double kBlue = 9.0;
inline constexpr double kWhite = 15.0;
inline constexpr double kBlack = 16.0;
}  // namespace colour

// Radii of the corner circles and of the current point's circle, metres.
inline constexpr double kCornerRadius = 150.0;
inline constexpr double kPointRadius = 250.0;

// A world point of the sheet drawings: metres east and north of the centre.
struct WorldPoint {
  double x = 0.0;
  double y = 0.0;
};
inline WorldPoint relative_to(GkPoint p, GkPoint centre) { return {p.rechts - centre.rechts, p.hoch - centre.hoch}; }

// The current sheet's corners in their natural strips, the south-west corner as stored.
Corners current_sheet_corners();
// The current point in the drawing strip.
GkPoint current_point(std::int32_t strip);

// Where a corner lies on its sheet, for the placement of its labels.
struct CornerSide {
  bool west = false;
  bool south = false;
  // Anchor of a text along an edge: its start (1) on the corner when it runs away from the
  // corner toward the edge's middle in its reading direction, else its end (5).
  int horizontal_anchor() const { return west ? 1 : 5; }
  // Texts along the west edge read upward (from south to north), along the east edge downward.
  // The canvas turns text clockwise from the world x-axis: 270 reads upward, 90 downward.
  double vertical_angle() const { return west ? 270.0 : 90.0; }
  // Whether a vertical text starts (true) or ends on its corner's line.
  bool vertical_starts_at_corner() const { return west == south; }
};

// A vertical text in the font set with the side's angle, reading upward on a west edge and
// downward on an east edge, whose start or end lies at (x, y) at half its height. The reference
// point is computed here from the text's extent, so the text stands where its side says on any
// canvas, whatever anchor rule the canvas applies to turned text.
void paint_vertical_text(graphics::GRAPHICS& g, double x, double y, std::string_view text, CornerSide side,
                         bool start_at_point);
inline constexpr CornerSide kSouthWest{true, true};
inline constexpr CornerSide kNorthWest{true, false};
inline constexpr CornerSide kNorthEast{false, false};
inline constexpr CornerSide kSouthEast{false, true};

// The outline south-west, north-west, north-east, south-east and back, relative to the centre.
void paint_outline(graphics::GRAPHICS& g, const Corners& drawn, GkPoint centre);
// Corner numbers of a sheet in drawing order, and where each lies.
enum class Corner { SouthWest = 0, NorthWest = 1, NorthEast = 2, SouthEast = 3 };
// The outline with a circle at each corner: the south-west corner's texts first, then for the
// north-west, north-east and south-east corner the edge to it, its circle and its texts, at the
// end the closing edge and the south-west circle. `texts` draws one corner's texts.
using CornerTextPainter = std::function<void(Corner, WorldPoint, CornerSide)>;
void paint_cornered_outline(graphics::GRAPHICS& g, const Corners& drawn, GkPoint centre,
                            const CornerTextPainter& texts);

// The sheet's number and name centred in the sheet: halfway along the north edge's span across
// and the west edge's span up.
void paint_sheet_title(graphics::GRAPHICS& g, const Corners& drawn, GkPoint centre, std::string_view nummer,
                       std::string_view name, std::optional<double> scale = std::nullopt);

// The current point's circle of radius 250 m, outline only.
void paint_current_point(graphics::GRAPHICS& g, std::int32_t strip, GkPoint centre);

// Sets the graphic-window font of the profile (face, style) with the given character width and
// height in world units, turned by the angle.
void set_profile_font(graphics::GRAPHICS& g, double width, double height, double angle = 0.0);

// A packed ddmmss value as the six digits of a corner label, rounded to whole seconds.
std::string packed_digits(double packed);
// The first six characters of a stored "ggmmss.z" text.
std::string stored_digits(const std::string& text);


}  // namespace bx::sheetviews
