#pragma once
// The settings record PROFIL and the main window's placement in section Config of the user INI
// file: reading with the defaults for empty keys, and writing the whole section.

#include <optional>
#include <string>

#include "library/functions/window_func.h"
#include "platform/sys/atomic_file.h"

namespace bx::shell {

inline constexpr int kStandardWidth = 746;
inline constexpr int kStandardHeight = 478;

// The five default colours: editable fields, read-only fields, fields just changed, window
// background, second colour of the background gradient.
void set_standard_colours();

// Fills PROFIL from section Config of the INI file and answers the main window's stored
// placement (x 50, y 50 and the standard size when none is stored).
library::Placement load_profile(const std::string& ini, int nStandardWeite = kStandardWidth,
                                int nStandardHoehe = kStandardHeight);

// Writes section Config: the settings, the placement unless it is nothing (a minimised window
// keeps the stored one) and the open windows' kind names unless they are nothing (the stored list
// stays), all in one replacement of the file under its lock. On failure the reason (it names the
// file); a value that cannot be stored (a line break in it) is left out and named, and the other
// keys are written.
platform::WriteStatus save_profile(const std::string& ini, const std::optional<library::Placement>& ansicht,
                                   const std::optional<std::string>& fens_offen);

// The 20-digit form of a placement and its reading ("" -> nothing).
std::string placement_text(const library::Placement& p);
std::optional<library::Placement> parse_placement(const std::string& text);

}  // namespace bx::shell
