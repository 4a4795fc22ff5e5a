#pragma once
// Blanks around texts, as the register's fixed-width fields hold them.

#include <string>
#include <string_view>

namespace bx::platform {

// Without leading and trailing blanks.
inline std::string all_trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// Without trailing blanks.
inline std::string r_trim(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

// The same for texts that are no longer needed: trimmed in place, without a copy.
inline std::string r_trim(std::string&& s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  return std::move(s);
}

inline std::string all_trim(std::string&& s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  s.erase(0, s.find_first_not_of(' '));
  return std::move(s);
}

// True when the text is empty or holds only blanks.
inline bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace bx::platform
