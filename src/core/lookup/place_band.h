#pragma once
// The places of a geographic box, read from the place register through its latitude index: the
// scan starts at the first place not south of the box and stops at the first place north of it,
// so only the box's latitude band is read. Bounds and stored coordinates are "ggmmss.z" texts and
// compare as texts. The place filter of the server applies (main places or place parts).

#include <optional>
#include <string>
#include <vector>

namespace bx::core {

// A box of packed texts "ggmmss.z", bounds included.
struct GeoTextBox {
  std::string west, east, south, north;
};

// A place as the register stores it; the name without trailing blanks.
struct PlaceRecord {
  std::string ort;
  std::string ags;
  std::string laenge;
  std::string breite;
  double typ = 0.0;
};

// Every place of the box, in latitude order (equal latitudes in index order).
std::vector<PlaceRecord> places_in_box(const GeoTextBox& box);
// The first place of the box in that order; nothing when the box holds none.
std::optional<PlaceRecord> first_place_in_box(const GeoTextBox& box);

// A packed value as the register writes its coordinates: 8 characters, one decimal, zeros on
// the left ("094950.0").
std::string packed_text(double packed);

}  // namespace bx::core
