// Colour setters and conversions, grey mode and the fill pattern.

#include <cstdlib>

#include "graphics/canvas/graphics.h"
#include "graphics/globals.h"

namespace bx::graphics {

namespace {

// Entry n of the colour table; numbers outside the table give black.
ColourEntry entry_of(double nColour) {
  // Colour numbers count from 1, so number 1 reads index 0.
  const std::int64_t n = whole(nColour);
  if (n >= 1 && n <= static_cast<std::int64_t>(aColorArray.size())) return aColorArray[static_cast<std::size_t>(n - 1)];
  // With a table of 20 entries, both 0 and 21 give entry 16; a table shorter than 16 falls through
  // to plain zeros.
  if (aColorArray.size() >= 16) return aColorArray[15];
  return {0, 0, 0};
}

// Keeps the low eight bits, so that no part spills into its neighbour when the three are joined:
// 256 becomes 0 and -1 becomes 255.
RgbValue byte_of(int v) { return static_cast<RgbValue>(v) & 0xFFu; }

}  // namespace

// An entry {255, 128, 0} gives 255 + 128 * 256 = 33023, which is 0x0080FF.
RgbValue GRAPHICS::CHANGENUM2RGB(double nColour) {
  const ColourEntry e = entry_of(nColour);
  return byte_of(e[0]) | (byte_of(e[1]) << 8) | (byte_of(e[2]) << 16);
}

// Red goes to the high byte here, so the entry {255, 128, 0} gives 0xFF8000. The fill pattern is
// stored in this order.
RgbValue GRAPHICS::CHANGENUM2BGR(double nColour) {
  const ColourEntry e = entry_of(nColour);
  return byte_of(e[2]) | (byte_of(e[1]) << 8) | (byte_of(e[0]) << 16);
}

RgbValue GRAPHICS::CHANGECOLOR2RGB(const Color& c) {
  return RgbValue{c.red} | (RgbValue{c.green} << 8) | (RgbValue{c.blue} << 16);
}

RgbValue GRAPHICS::CHANGECOLOR2BGR(const Color& c) {
  return RgbValue{c.blue} | (RgbValue{c.green} << 8) | (RgbValue{c.red} << 16);
}

// The variant holds either a colour number or a Color, so once the number is ruled out std::get
// cannot throw for a variant that holds a value.
RgbValue GRAPHICS::colour_to_rgb(const ColourArg& c) {
  if (const double* n = std::get_if<double>(&c)) return CHANGENUM2RGB(*n);
  return CHANGECOLOR2RGB(std::get<Color>(c));
}

Color GRAPHICS::CHANGERGB2COLOR(RgbValue v) {
  return Color(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// Each part becomes 255 minus itself: 0x0000FF (red) turns into 0xFFFF00. Bits above the lowest 24
// are dropped on the way.
RgbValue GRAPHICS::CHANGERGB2INVERT(RgbValue v) {
  const Color c = CHANGERGB2COLOR(v);
  return CHANGECOLOR2RGB(Color(255 - c.red, 255 - c.green, 255 - c.blue));
}

RgbValue GRAPHICS::CHANGERGB2GRAY(RgbValue v) {
  const int r = static_cast<int>(v & 0xFF), g = static_cast<int>((v >> 8) & 0xFF), b = static_cast<int>((v >> 16) & 0xFF);
  int grey = 0;
  if (r == g && g == b) {
    grey = (r + g + b) / 3;
  } else {
    // Weighs green most and red least, then moves the result halfway to white. Pure red gives a =
    // 85 / 3 = 28 and grey = 28 + 227 / 2 = 141. Colours taking this branch end between 127 and
    // 205, while true greys above keep their value.
    const int a = (r / 3 + g + b / 2) / 3;
    grey = a + (255 - a) / 2;
  }
  return CHANGECOLOR2RGB(Color(grey, grey, grey));
}

std::uint32_t GRAPHICS::CHANGERGB2NUM(RgbValue v) {
  const int r = static_cast<int>(v & 0xFF), g = static_cast<int>((v >> 8) & 0xFF), b = static_cast<int>((v >> 16) & 0xFF);
  std::uint32_t best = 0;
  // 765 is 3 * 255, the greatest distance between two colours whose parts are bytes. An empty
  // table leaves best at 0, which is no colour number.
  long best_distance = 765;
  for (std::size_t i = 0; i < aColorArray.size(); ++i) {
    const ColourEntry& e = aColorArray[i];
    const long d = std::labs(long{e[0]} - r) + std::labs(long{e[1]} - g) + std::labs(long{e[2]} - b);
    if (d == 0) return static_cast<std::uint32_t>(i + 1);
    // The strict comparison keeps the lowest number when several entries are equally near.
    if (d < best_distance) {
      best = static_cast<std::uint32_t>(i + 1);
      best_distance = d;
    }
  }
  return best;
}

// The new size is also the new entry's number, as numbers start at 1. A colour already in the
// table gets a second number, but CHANGERGB2NUM still finds the first. Parts are stored as given
// and cut to bytes only on conversion.
std::uint32_t GRAPHICS::SETCOLORCODE(int nRed, int nGreen, int nBlue) {
  aColorArray.push_back({nRed, nGreen, nBlue});
  return static_cast<std::uint32_t>(aColorArray.size());
}

// Brings the device brush and the refresh context in line with the field. INTERNSETDEVPAR calls it
// too, so that a newly made refresh context gets the colour.
GRAPHICS& GRAPHICS::SETBACKGROUNDCOLOR() {
  _NBACKGRCOLOR = grey_if_needed(_NBACKGRCOLOR);
  if (_ODEVICE != nullptr) _ODEVICE->set_background_brush(_NBACKGRCOLOR);
  if (_PREFRESHMEMDC) _PREFRESHMEMDC->set_bk_color(_NBACKGRCOLOR);
  return *this;
}

GRAPHICS& GRAPHICS::SETBACKGROUNDCOLOR(double nColour) {
  _NBACKGRCOLOR = CHANGENUM2RGB(nColour);
  return SETBACKGROUNDCOLOR();
}

GRAPHICS& GRAPHICS::SETBACKGROUNDCOLOR(const Color& oColour) {
  _NBACKGRCOLOR = CHANGECOLOR2RGB(oColour);
  return SETBACKGROUNDCOLOR();
}

// Fill and gradient colours turn grey in grey mode; pen, text and hatch colours keep their black.
GRAPHICS& GRAPHICS::set_area_colour(RgbValue& field, RgbValue v) {
  field = grey_if_needed(v);
  return *this;
}

// In grey mode the new colour is dropped, not remembered for the time after the mode ends.
GRAPHICS& GRAPHICS::set_pen_colour(RgbValue& field, RgbValue v) {
  if (!_LBLACKWHITE) field = v;
  return *this;
}

GRAPHICS& GRAPHICS::SETFILLCOLOR(double n) { return set_area_colour(_NFILLCOLOR, CHANGENUM2RGB(n)); }
GRAPHICS& GRAPHICS::SETFILLCOLOR(const Color& c) { return set_area_colour(_NFILLCOLOR, CHANGECOLOR2RGB(c)); }
GRAPHICS& GRAPHICS::SETGRADIENTCOLOR(double n) { return set_area_colour(_NGRADIENTCOLOR, CHANGENUM2RGB(n)); }
GRAPHICS& GRAPHICS::SETGRADIENTCOLOR(const Color& c) { return set_area_colour(_NGRADIENTCOLOR, CHANGECOLOR2RGB(c)); }
GRAPHICS& GRAPHICS::SETLINECOLOR(double n) { return set_pen_colour(_NLINECOLOR, CHANGENUM2RGB(n)); }
GRAPHICS& GRAPHICS::SETLINECOLOR(const Color& c) { return set_pen_colour(_NLINECOLOR, CHANGECOLOR2RGB(c)); }
GRAPHICS& GRAPHICS::SETSTRINGCOLOR(double n) { return set_pen_colour(_NTEXTCOLOR, CHANGENUM2RGB(n)); }
GRAPHICS& GRAPHICS::SETSTRINGCOLOR(const Color& c) { return set_pen_colour(_NTEXTCOLOR, CHANGECOLOR2RGB(c)); }
GRAPHICS& GRAPHICS::SETFILLHATCHCOLOR(double n) { return set_pen_colour(_NFILLHATCHCOL, CHANGENUM2RGB(n)); }
GRAPHICS& GRAPHICS::SETFILLHATCHCOLOR(const Color& c) { return set_pen_colour(_NFILLHATCHCOL, CHANGECOLOR2RGB(c)); }

GRAPHICS& GRAPHICS::SETFILLPATTERN(const std::vector<std::vector<ColourArg>>& aRows) {
  // Row i (1 = upper) and column j land on entry (8 - i) * 8 + j; nothing beyond 8 x 8 is stored.
  for (std::size_t i = 1; i <= aRows.size() && i <= 8; ++i) {
    const auto& row = aRows[i - 1];
    for (std::size_t j = 1; j <= row.size() && j <= 8; ++j) {
      const ColourArg& c = row[j - 1];
      const double* n = std::get_if<double>(&c);
      // Row 1, column 1 lands on index 56 and row 8, column 1 on index 0. Entries for which no row
      // or column is given keep their former colour.
      _AFILLPATTERN[(8 - i) * 8 + j - 1] = n != nullptr ? CHANGENUM2BGR(*n) : CHANGECOLOR2BGR(std::get<Color>(c));
    }
  }
  return *this;
}

GRAPHICS& GRAPHICS::SETBLACKANDWHITE(bool lOn) {
  // Switching off clears only the flag; the colours set by switching on stay until they are set
  // again.
  if (!lOn) {
    _LBLACKWHITE = false;
    return *this;
  }
  _LBLACKWHITE = true;
  _NBACKGRCOLOR = CHANGENUM2RGB(15);
  // The fields are written directly because set_pen_colour ignores new colours once the flag is
  // on.
  _NLINECOLOR = CHANGENUM2RGB(16);
  _NTEXTCOLOR = CHANGENUM2RGB(16);
  _NSHADOWCOLOR = CHANGENUM2RGB(7);
  _NFILLCOLOR = CHANGENUM2RGB(7);
  _NFILLHATCHCOL = CHANGENUM2RGB(16);
  _NRASTERMODE = 13;
  return SETBACKGROUNDCOLOR();
}

}  // namespace bx::graphics
