#pragma once
// The eight texts of one of the up to four TK25 sheets that match the current position: number,
// name and the south-west corner in Gauß-Krüger, geographic and UTM coordinates.

#include <array>
#include <cstddef>
#include <string>

namespace bx::core {
struct Kartenparameter;
}

namespace bx::mask {

enum class EckFeld { Nummer, Name, GkRechts, GkHoch, GeoLang, GeoBreit, UtmOst, UtmNord };
inline constexpr std::size_t kEckFelder = 8;

using SheetTexts = std::array<const std::string*, kEckFelder>;

// The texts of sheet nBlatt (1 to 4) in EckFeld order; they live as long as the record.
SheetTexts matching_sheet(const core::Kartenparameter& k, int nBlatt);

inline const std::string& text_of(const SheetTexts& s, EckFeld f) { return *s[static_cast<std::size_t>(f)]; }

}  // namespace bx::mask
