#include "shell/title/str2array.h"

namespace bx::shell {

std::optional<std::vector<std::string>> STR2ARRAY(std::string_view cText) {
  const std::size_t first = cText.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view text = cText.substr(first, cText.find_last_not_of(' ') - first + 1);
  std::vector<std::string> words;
  std::string word;
  bool separated = false;
  for (const char c : text) {
    if (c == ' ' || c == '/' || c == '-') {
      word += c;
      separated = true;
      continue;
    }
    if (separated) {
      words.push_back(std::move(word));
      word.clear();
      separated = false;
    }
    word += c;
  }
  words.push_back(std::move(word));
  return words;
}

}  // namespace bx::shell
