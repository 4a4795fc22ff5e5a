#pragma once
// The title of a map sheet on a canvas: the sheet number above its name, the name broken into
// words on lines of their own, a word wider than the allowed width drawn in a narrower font.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::graphics {
class GRAPHICS;
}

namespace bx::shell {

// One line of a title: its text, its centre height in world units and its font width.
struct TitleLine {
  std::string text;
  double y = 0.0;
  double font_width = 0.0;
};

// Measures a word in world units with the graphic-window font of the given width.
using TitleMeasure = std::function<double(std::string_view word, double font_width)>;

// The lines of a title centred on nY: the number first, then the words of the name, 1200 x scale
// apart; a word wider than nMaxWidth gets the base width narrowed in proportion.
std::vector<TitleLine> title_lines(double nY, std::string_view cNummer, std::string_view cName, double nScale,
                                   double nMaxWidth, const TitleMeasure& measure);

// Draws the title centred on (nX, nY) in the graphic-window font of the profile. nScale defaults
// to 1.0 (also when it is not a number), nMaxWidth to 9000.0. The font stays set on the canvas.
void NAME(graphics::GRAPHICS& oGraphics, double nX, double nY, std::string_view cNummer, std::string_view cName,
          std::optional<double> nScale = std::nullopt, std::optional<double> nMaxWidth = std::nullopt);

}  // namespace bx::shell
