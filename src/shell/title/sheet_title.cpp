/*
 * Lays out a sheet title as a column of lines and paints it. title_lines works out each line's
 * text, height and font width, asking the caller's measure function how wide a word is. NAME
 * supplies that function from the canvas and then paints the lines it gets back. Line distance and
 * letter size follow the scale; the allowed width does not.
 */
#include "shell/title/sheet_title.h"

#include <cmath>

#include "graphics/canvas/graphics.h"
#include "platform/text/blanks.h"
#include "shell/globals.h"
#include "shell/title/str2array.h"

namespace bx::shell {

namespace {
constexpr double kBaseWidth = 750.0;
constexpr double kLineStep = 1200.0;
constexpr double kHalfLine = 600.0;

}  // namespace

std::vector<TitleLine> title_lines(double nY, std::string_view cNummer, std::string_view cName, double nScale,
                                   double nMaxWidth, const TitleMeasure& measure) {
  const double base_width = kBaseWidth * nScale;
  const auto words = STR2ARRAY(platform::r_trim_view(cName));
  const std::size_t count = words ? words->size() : 0;
  // Half the column's height: with two words at scale 1 the number stands at nY + 1200, the words
  // at nY and nY - 1200.
  double offset = static_cast<double>(count) * kHalfLine * nScale;

  std::vector<TitleLine> lines;
  lines.reserve(count + 1);
  lines.push_back({std::string(cNummer), nY + offset, base_width});
  offset -= kLineStep * nScale;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& word = (*words)[i];
    double width = base_width;
    const double measured = measure(word, base_width);
    // At scale 1 a word measuring 12000 against 9000 gets 750 * 9000 / 12000 = 562.5; NAME keeps
    // the font height, so only the letters narrow.
    if (measured > nMaxWidth) width = base_width * nMaxWidth / measured;
    lines.push_back({word, nY + offset, width});
    offset -= kLineStep * nScale;
  }
  return lines;
}

void NAME(graphics::GRAPHICS& oGraphics, double nX, double nY, std::string_view cNummer, std::string_view cName,
          std::optional<double> nScale, std::optional<double> nMaxWidth) {
  const double scale = nScale && std::isfinite(*nScale) ? *nScale : 1.0;
  const double max_width = nMaxWidth.value_or(9000.0);
  const double base_height = 1.6 * kBaseWidth * scale;

  std::optional<graphics::GRAPHICS::FontFace> face;
  if (PROFIL.cFontName) face = *PROFIL.cFontName;
  const auto set_font = [&](double width) {
    oGraphics.SETSTRINGFONT(face, width, base_height, static_cast<double>(PROFIL.nFontStil), 1.0, 0.0);
  };

  const auto lines = title_lines(nY, cNummer, cName, scale, max_width, [&](std::string_view word, double width) {
    set_font(width);
    return oGraphics.GETSTRINGWIDTH(word);
  });
  for (const TitleLine& line : lines) {
    // Measuring leaves the base width set on the canvas, so each line sets its own width before it
    // is painted.
    set_font(line.font_width);
    oGraphics.PAINTSTRING(nX, line.y, line.text, graphics::kAnchorCentre);
  }
}

}  // namespace bx::shell
