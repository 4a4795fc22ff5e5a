/*
 * Keeps places in a table indexed by the sheet number itself, valid for one register generation
 * only.
 */
#include "batch/geodata/sheet_places.h"

#include <utility>

#include "core/register/open_close.h"

namespace bx::batch {

namespace {

constexpr std::size_t kNumbers = 10000;

}  // namespace

int SheetPlaces::slot_of(std::string_view nummer) {
  if (nummer.size() != 4) return -1;
  int n = 0;
  for (const char c : nummer) {
    if (c < '0' || c > '9') return -1;
    // For "0512" n runs 0, 5, 51, 512, so each number has its own slot below kNumbers.
    n = n * 10 + (c - '0');
  }
  return n;
}

const SheetPlaces::Place* SheetPlaces::find(std::string_view nummer) {
  const int slot = slot_of(nummer);
  if (slot < 0 || generation_ != core::register_generation()) return nullptr;
  const Slot& s = slots_[static_cast<std::size_t>(slot)];
  return s.kept ? &s.place : nullptr;
}

void SheetPlaces::keep(std::string_view nummer, Place place) {
  const int slot = slot_of(nummer);
  if (slot < 0) return;
  // All slots are emptied before the new generation is noted, else find would return places from
  // the earlier register.
  if (generation_ != core::register_generation()) {
    slots_.assign(kNumbers, Slot{});
    generation_ = core::register_generation();
  }
  slots_[static_cast<std::size_t>(slot)] = {true, std::move(place)};
}

}  // namespace bx::batch
