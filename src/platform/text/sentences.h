#pragma once
// Parts of the German sentences that messages build.

#include <chrono>
#include <string>
#include <vector>

namespace bx::platform {

// Names one after the other as a sentence lists them: "a", "a und b", "a, b und c"; empty for
// none.
inline std::string enumeration(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " und " : ", ") + names[i];
  return text;
}

// A time in whole seconds, begun seconds counted: "1 Sekunde", "10 Sekunden".
inline std::string whole_seconds_text(std::chrono::milliseconds time) {
  const auto seconds = (time.count() + 999) / 1000;
  return seconds == 1 ? std::string("1 Sekunde") : std::to_string(seconds) + " Sekunden";
}

}  // namespace bx::platform
