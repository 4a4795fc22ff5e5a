#pragma once
// The places window's drawing: the current sheet's outline, number and name and current point,
// and every place of the register on the sheet (under the place filter) as a small circle with
// its initial, its name placed above or below it where it covers no circle and no other name.
// The current place comes first, in red; place parts take one colour per municipality from a
// cycle of ten. A left click on or near a place makes that place the current position.

#include <optional>
#include <string>
#include <vector>

#include "core/lookup/place_band.h"
#include "sheetviews/frame/sheet_drawing.h"

namespace bx::sheetviews {

// A place of the drawing: its name, its position relative to the sheet centre, its colour
// number (first the place type, 0 for the current place) and its municipality number.
struct PlacePoint {
  std::string name;
  double x = 0.0;
  double y = 0.0;
  int colour = 0;
  long long gemeinde = 0;
};

// A box in world metres: left, bottom, right, upper.
struct LabelBox {
  double left = 0.0, bottom = 0.0, right = 0.0, upper = 0.0;
};
// Whether the interiors of two boxes intersect (boxes that only touch do not overlap).
bool boxes_overlap(const LabelBox& a, const LabelBox& b);

// The search area of a sheet whose south-west corner lies at the packed (lang, breit): the
// sheet with 10 seconds of longitude and 6 seconds of latitude around it.
core::GeoTextBox sheet_search_box(double lang, double breit);

// Sorts the places by type and municipality (the current place first, the order of equal keys
// kept) and gives each its colour number.
void colour_places(std::vector<PlacePoint>& places);

// The offsets tried for a label, in order: 280, -280, 430, -430, ..., 1480, -1480 metres.
std::vector<int> label_offsets();

class OrtschaftenDrawing final : public SheetDrawing {
 public:
  static constexpr double kPlaceRadius = 275.0;
  static constexpr double kPointRadius = 200.0;
  static constexpr double kLabelMargin = 75.0;
  static constexpr double kShift = 125.0;
  static constexpr int kMaxShifts = 30;

  std::optional<double> prepare() override;
  void draw(graphics::GRAPHICS& g) override;
  bool takes_clicks() const override { return true; }
  bool click(graphics::GRAPHICS& g, int x, int y) override;

  // Computes the place nearest in read order to a Gauß-Krüger point of the drawing strip of the
  // last paint: the first place (lowest latitude text) within 275 m on both axes becomes the
  // current position. True when the computation succeeded.
  bool compute_at(double rechts, double hoch);

  // After prepare: the places in drawing order with their colours, and the sheet centre.
  const std::vector<PlacePoint>& places() const { return places_; }
  GkPoint centre() const { return {_FMITTERECHTS, _FMITTEHOCH}; }
  double extent() const { return extent_; }
  // The labels of the last draw: the name and the box it took (places without label left out).
  struct Label {
    std::string name;
    LabelBox box;
  };
  const std::vector<Label>& labels() const { return labels_; }

 private:
  void draw_places(graphics::GRAPHICS& g);
  void draw_labels(graphics::GRAPHICS& g, std::vector<LabelBox>& kept);

  // The sheet centre of the last paint in the drawing strip (easting, northing), read by the
  // click; 0 until the first paint.
  double _FMITTERECHTS = 0.0;
  double _FMITTEHOCH = 0.0;
  Corners drawn_;
  std::int32_t strip_ = 0;
  double extent_ = 0.0;
  std::vector<PlacePoint> places_;
  std::vector<Label> labels_;
};

}  // namespace bx::sheetviews
