#pragma once
// The number texts of the current position, Zw.d: the number rounded to d decimals (half away
// from zero), right-aligned in w characters and padded on the left with zeros; a negative number
// begins with a minus sign; a number that does not fit into w characters is w asterisks.

#include <string>
#include <string_view>

namespace bx::core {

std::string zahl_text(double v, int w, int d);
// The same text written into `text`, which keeps its memory.
void zahl_text(double v, int w, int d, std::string& text);

// Whether a number text shows no usable value: a negative number, or one too wide for its text.
bool out_of_range_text(std::string_view text);

}  // namespace bx::core
