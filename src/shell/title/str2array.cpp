/*
 * Splits a name in one pass, ending a word only when another character follows its separators:
 * "A/B - C" gives "A/", "B - " and "C".
 */
#include "shell/title/str2array.h"

#include "platform/text/blanks.h"

namespace bx::shell {

std::optional<std::vector<std::string>> STR2ARRAY(std::string_view cText) {
  const std::string_view text = platform::trim_view(cText);
  if (text.empty()) return std::nullopt;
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
  // The loop pushes a word only when the next one begins, so the last is still pending here.
  words.push_back(std::move(word));
  return words;
}

}  // namespace bx::shell
