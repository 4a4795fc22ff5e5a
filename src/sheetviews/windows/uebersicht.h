#pragma once
// The overview map's drawing: Germany in decimal degrees, the sixteen states from the border
// shapefile each in its own light colour with its name, the 2-degree grid, every tenth row and
// column of TK25 sheets, the current sheet as a grey rectangle and a box with its number and
// name. After a change of the position the window redraws only the rectangle, which it moves in
// exclusive-or mode over the map still on the canvas, and the title box. A left click computes
// the position at the clicked point.

#include <array>
#include <optional>
#include <string_view>

#include "graphics/canvas/graphics.h"
#include "sheetviews/frame/sheet_drawing.h"

namespace bx::sheetviews {

// The world box of the map: longitude 5.3 to 15.5, latitude 47.15 to 55.3.
inline constexpr double kMapWest = 5.3;
inline constexpr double kMapEast = 15.5;
inline constexpr double kMapSouth = 47.15;
inline constexpr double kMapNorth = 55.3;

struct StateLabel {
  // The texts are string literals: the table is static.
  std::string_view name;  // Windows-1252
  double lang = 0.0;
  double breit = 0.0;
};
// The state names in drawing order, each centred on its point.
const std::array<StateLabel, 16>& state_labels();
// The fill colours of the shapefile's records, one per state.
const std::array<graphics::RgbValue, 16>& state_palette();

// A coordinate in decimal degrees as the computation takes it: 9 characters with 6 decimals, a
// leading blank below 10 degrees.
std::string decimal_text(double degrees);

class UebersichtDrawing final : public SheetDrawing {
 public:
  // The sheet rectangle: 10 minutes wide, 6 minutes high.
  static constexpr double kSheetWidth = 1.0 / 6.0;
  static constexpr double kSheetHeight = 0.1;
  // How near the current point a click does nothing, degrees on both axes.
  static constexpr double kClickTolerance = 0.01;

  bool needs_sheet() const override { return false; }
  // The map keeps no geometry of its own; its world system is fixed (set_world), so any extent
  // lets the paint go on.
  std::optional<double> prepare() override { return 1.0; }
  bool wants_background(const graphics::GRAPHICS& g) const override;
  void set_world(graphics::GRAPHICS& g, double extent) const override;
  void draw(graphics::GRAPHICS& g) override;
  // _LNURBLATT: the next paint of the window moves the rectangle only.
  void position_changed() override { nur_blatt_ = true; }
  bool takes_clicks() const override { return true; }
  bool click(graphics::GRAPHICS& g, int x, int y) override;

  // The click at a point in decimal degrees: nothing within 0.01 degree of the current point,
  // the error sound outside every TK25 sheet, else the position there is computed. True when a
  // new position was computed.
  bool compute_at(double lang, double breit);

  bool sheet_only() const { return nur_blatt_; }

 private:
  void draw_map(graphics::GRAPHICS& g) const;
  void draw_sheet(graphics::GRAPHICS& g, bool full, bool window);
  static void draw_title(graphics::GRAPHICS& g, bool window);

  bool nur_blatt_ = false;
  // The south-west corner of the rectangle on the window canvas, decimal degrees; none drawn yet.
  std::optional<std::pair<double, double>> recorded_;
};

}  // namespace bx::sheetviews
