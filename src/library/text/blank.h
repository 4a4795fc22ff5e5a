#pragma once
// Blank texts: empty or made only of spaces, tabs, carriage returns and line feeds.

#include <string_view>

namespace bx::library {

constexpr bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace bx::library
