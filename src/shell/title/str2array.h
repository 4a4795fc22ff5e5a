#pragma once
// A sheet name split into words for a title of several lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::shell {

// The words of the text, blanks cut on both sides; a word keeps the run of separators (blank,
// "/", "-") that follows it. Nothing for an empty text.
std::optional<std::vector<std::string>> STR2ARRAY(std::string_view cText);

}  // namespace bx::shell
