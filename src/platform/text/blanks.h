#pragma once
// Blanks around texts, as the register's fixed-width fields hold them. "Blank" means the space
// character only; is_white_space also takes tabs and line ends.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bx::platform {

// Views without leading and trailing blanks, or without trailing blanks only; no copy.
constexpr std::string_view trim_view(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

constexpr std::string_view r_trim_view(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// Without leading and trailing blanks.
inline std::string all_trim(std::string_view s) { return std::string(trim_view(s)); }

// Without trailing blanks.
inline std::string r_trim(std::string_view s) { return std::string(r_trim_view(s)); }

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
constexpr bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// True when the text is empty or holds only blanks, tabs, carriage returns and line feeds.
constexpr bool is_white_space(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The words of a line: the runs between blanks, as views of it.
inline std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace bx::platform
