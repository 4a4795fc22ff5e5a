/*
 * Moves the settings between PROFIL and section Config of the INI file. load_profile gives missing
 * values their defaults and keeps the colour and font texts as read beside the values parsed from
 * them; save_profile writes those texts back, not the parsed values. A change to aFarben or
 * cFontName alone is therefore not stored: cFarben or cGraphikFont has to change with it.
 */
#include "shell/main/profile.h"

#include <QBrush>
#include <cstdio>
#include <vector>

#include "library/functions/ini_func.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/folders.h"
#include "platform/sys/fs_path.h"
#include "shell/globals.h"
#include "shell/main/profile_values.h"

namespace bx::shell {

namespace {

constexpr const char* kSection = "Config";

std::string read(const std::string& ini, const char* key) { return library::GETINISTRING(kSection, key, ini); }

// The width is a minimum and a minus sign counts in it: at width 5, 50 gives "00050" and -8 gives
// "-0008". A placement is cut every five characters when read, so its values must lie between
// -9999 and 99999.
std::string digits(int value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

const char* flag(bool on) { return on ? "T" : "F"; }

}  // namespace

void set_standard_colours() {
  PROFIL.aFarbenStandard = {QColor(220, 250, 235), QColor(255, 225, 225), QColor(255, 128, 128),
                            QColor(153, 204, 153), QColor(222, 240, 222)};
}

std::string placement_text(const library::Placement& p) {
  return digits(p.x, 5) + digits(p.y, 5) + digits(p.width, 5) + digits(p.height, 5);
}

std::optional<library::Placement> parse_placement(const std::string& text) {
  const auto p = placement_values(text);
  if (!p) return std::nullopt;
  return library::Placement{p->x, p->y, p->width, p->height};
}

library::Placement load_profile(const std::string& ini, int nStandardWeite, int nStandardHoehe) {
  const library::Placement placement =
      parse_placement(read(ini, "Ansicht")).value_or(library::Placement{50, 50, nStandardWeite, nStandardHoehe});

  // The defaults must stand before the loop below, which takes them for all five colours when the
  // text is empty.
  set_standard_colours();
  const std::string farben = read(ini, "Farben");
  const auto colours = colour_values(farben);
  for (std::size_t i = 0; i < 5; ++i)
    PROFIL.aFarben[i] = colours ? QColor::fromRgb((*colours)[i].red, (*colours)[i].green, (*colours)[i].blue)
                                : PROFIL.aFarbenStandard[i];
  for (std::size_t i = 0; i < 5; ++i) PROFIL.aFarbPinsel[i] = QBrush(PROFIL.aFarben[i]);
  PROFIL.cFarben = farben;

  const std::string gradient = read(ini, "Gradient");
  // Only an empty text gives the default; "000" is a stored 0, and a text without digits counts as
  // 0 too.
  PROFIL.nGradient = gradient.empty() ? 15 : ini_number(gradient);
  const std::string direction = read(ini, "GradDir");
  PROFIL.nGradDir = direction.empty() ? 7 : ini_number(direction);

  // A missing key means on here, while lQuadrat below is off unless its text is exactly T.
  auto on_unless_other = [&](const char* key) {
    const std::string v = read(ini, key);
    return v.empty() || v == "T";
  };
  PROFIL.lTooltip = on_unless_other("Tooltip");
  PROFIL.lBegruessung = on_unless_other("Begruessung");
  PROFIL.lEndeNachfrage = on_unless_other("EndeNachfrage");
  PROFIL.lQuadrat = read(ini, "Quadrat") == "T";

  PROFIL.cGraphikFont = read(ini, "GraphikFont");
  // The text is T, two characters of style, then the font name: "T01Arial" gives style 1 and
  // Arial. A bare "T01" gives an empty name, a text without the T no name at all.
  if (!PROFIL.cGraphikFont.empty() && PROFIL.cGraphikFont.front() == 'T') {
    PROFIL.cFontName = PROFIL.cGraphikFont.size() > 3 ? PROFIL.cGraphikFont.substr(3) : std::string();
    PROFIL.nFontStil = ini_number(PROFIL.cGraphikFont.substr(1, 2));
  } else {
    PROFIL.cFontName.reset();
    PROFIL.nFontStil = 0;
  }

  // A stored folder that no longer exists gives way to the default, which save_profile then writes
  // unless the setting changes before.
  const std::string folder = read(ini, "DateiPfadB");
  PROFIL.cDateiPfadB = !folder.empty() && platform::ISDIR(folder) ? folder : PFADE.cBenutzer + "UserData/";
  return placement;
}

platform::WriteStatus save_profile(const std::string& ini, const std::optional<library::Placement>& ansicht,
                                   const std::optional<std::string>& fens_offen) {
  std::vector<platform::ini::Entry> entries;
  const auto add = [&entries](const char* key, std::string value) { entries.push_back({key, std::move(value)}); };
  add("Farben", PROFIL.cFarben);
  add("Gradient", digits(PROFIL.nGradient, 3));
  add("GradDir", digits(PROFIL.nGradDir, 3));
  if (ansicht) add("Ansicht", placement_text(*ansicht));
  add("Tooltip", flag(PROFIL.lTooltip));
  add("GraphikFont", PROFIL.cGraphikFont);
  add("Quadrat", flag(PROFIL.lQuadrat));
  add("Begruessung", flag(PROFIL.lBegruessung));
  add("EndeNachfrage", flag(PROFIL.lEndeNachfrage));
  add("DateiPfadB", PROFIL.cDateiPfadB);
  if (fens_offen) add("FensOffen", *fens_offen);
  // One read and one replacement of the file for all keys, so that another program ending at the
  // same time loses none of its keys and none of these.
  return platform::ini::write_values(platform::fs_path(ini), kSection, entries,
                                     platform::ini::NewSection::AfterBlankLineUnlessNamed);
}

}  // namespace bx::shell
