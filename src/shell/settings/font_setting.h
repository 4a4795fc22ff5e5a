#pragma once
// The stored font setting of the graphic windows: empty, or "T" (the TrueType font in use) or
// "F" (the standard font in use, the TrueType font remembered), a two-digit style code and the
// face name: "T02Arial" is Arial bold in use, "F02Arial" the standard font with Arial bold
// remembered. Style codes: 0 normal, 1 light, 2 bold, plus 10 for italic.

#include <string>
#include <string_view>

namespace bx::shell {

// The style code of a chosen font: weight 300 or less light, 700 or more bold, else normal.
int font_style_code(int weight, bool italic);

// "T" + the two-digit code + the face name.
std::string truetype_setting(int style, std::string_view face);

// The setting with its first letter replaced ("F" alone for an empty setting).
std::string setting_with_letter(char letter, std::string_view setting);

// Whether a font has been chosen at all (the setting without trailing blanks has 3 characters).
bool font_chosen(std::string_view setting);

// The style code and face name held by a setting.
int setting_style(std::string_view setting);
std::string setting_face(std::string_view setting);

}  // namespace bx::shell
