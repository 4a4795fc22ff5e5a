#pragma once
// The reference place of a TK25 sheet and its administration as the geodata output shows them:
// municipality id, place name, district, region and state. They follow from the sheet number and
// the register alone, and the register does not change while it stays open, so each sheet is
// looked up once and every further line on that sheet takes the kept answer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bx::batch {

class SheetPlaces {
 public:
  struct Place {
    std::string cOrtsId, cOrtsName, cKreis, cRegBez, cBundesland;
  };

  // The kept place of a sheet number; none when it was not kept yet, when the register was
  // opened anew since, or when the number is not four digits (such numbers are not kept).
  const Place* find(std::string_view nummer);
  // Keeps the place of a sheet number of four digits; any other number is not kept.
  void keep(std::string_view nummer, Place place);

 private:
  struct Slot {
    bool kept = false;
    Place place;
  };
  // The slot of a four-digit number, or -1.
  static int slot_of(std::string_view nummer);

  std::uint64_t generation_ = ~std::uint64_t{0};
  std::vector<Slot> slots_;
};

}  // namespace bx::batch
