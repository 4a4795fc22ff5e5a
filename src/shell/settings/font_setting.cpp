/*
 * Builds and splits the stored font string by position: letter at index 0, style digits at 1 and
 * 2, face name from 3 on.
 */
#include "shell/settings/font_setting.h"

#include <cstdio>

namespace bx::shell {

int font_style_code(int weight, bool italic) {
  const int base = weight <= 300 ? 1 : weight >= 700 ? 2 : 0;
  // Weight 700 in italic gives 2 + 10 = 12.
  return base + (italic ? 10 : 0);
}

std::string truetype_setting(int style, std::string_view face) {
  char code[8];
  std::snprintf(code, sizeof code, "%02d", style % 100);
  return "T" + std::string(code) + std::string(face);
}

std::string setting_with_letter(char letter, std::string_view setting) {
  std::string result(1, letter);
  if (setting.size() > 1) result += setting.substr(1);
  return result;
}

bool font_chosen(std::string_view setting) {
  while (!setting.empty() && setting.back() == ' ') setting.remove_suffix(1);
  return setting.size() >= 3;
}

int setting_style(std::string_view setting) {
  int style = 0;
  // "T12Arial" gives 1, then 1 * 10 + 2 = 12. Reading ends at a non-digit or the string's end, so
  // "T" gives 0.
  for (std::size_t i = 1; i < 3 && i < setting.size(); ++i) {
    if (setting[i] < '0' || setting[i] > '9') break;
    style = style * 10 + (setting[i] - '0');
  }
  return style;
}

std::string setting_face(std::string_view setting) {
  return setting.size() > 3 ? std::string(setting.substr(3)) : std::string();
}

}  // namespace bx::shell
