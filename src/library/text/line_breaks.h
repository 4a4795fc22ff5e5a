#pragma once
// Line breaks in the texts of the program's boxes: CR LF and the markers "<LF>" and "<lf>" all
// break a line.

#include <string>
#include <string_view>

namespace bx::library {

// The text with every CR LF, "<LF>" and "<lf>" turned into a single LF.
std::string unify_line_breaks(std::string_view text);

}  // namespace bx::library
