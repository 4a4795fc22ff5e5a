#pragma once
// Values of the GDI-like drawing layer: colour references, raster operations, pens and brushes.
// Colours are GDI colour references (red in the lowest byte); pattern pixels are DIB values
// (blue in the lowest byte).

#include <array>
#include <cstdint>

#include <QColor>

namespace bx::platform {

using ColorRef = std::uint32_t;
// What GetPixel answers when it cannot read a pixel.
inline constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;

constexpr ColorRef rgb(int r, int g, int b) {
  return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
         (static_cast<ColorRef>(b & 0xFF) << 16);
}
constexpr int red_of(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue_of(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
inline QColor to_qcolor(ColorRef c) { return QColor(red_of(c), green_of(c), blue_of(c)); }
// A DIB pixel value (blue in the lowest byte) as a colour.
inline QColor dib_to_qcolor(std::uint32_t v) {
  return QColor(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>(v & 0xFF));
}

// Binary raster operations (SetROP2).
namespace rop2 {
inline constexpr int Black = 1, NotMergePen = 2, MaskNotPen = 3, NotCopyPen = 4, MaskPenNot = 5,
                     Not = 6, XorPen = 7, NotMaskPen = 8, MaskPen = 9, NotXorPen = 10, Nop = 11,
                     MergeNotPen = 12, CopyPen = 13, MergePenNot = 14, MergePen = 15, White = 16;
}

// Background modes (SetBkMode).
namespace bkmode {
inline constexpr int Transparent = 1, Opaque = 2;
}

// Pen style bits (CreatePen, ExtCreatePen).
namespace penstyle {
inline constexpr int Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5,
                     InsideFrame = 6, StyleMask = 0xF;
inline constexpr int EndCapRound = 0x000, EndCapSquare = 0x100, EndCapFlat = 0x200,
                     EndCapMask = 0xF00;
inline constexpr int JoinRound = 0x0000, JoinBevel = 0x1000, JoinMiter = 0x2000,
                     JoinMask = 0xF000;
inline constexpr int Geometric = 0x10000;
}  // namespace penstyle

// Hatch styles (CreateHatchBrush).
namespace hatch {
inline constexpr int Horizontal = 0, Vertical = 1, FDiagonal = 2, BDiagonal = 3, Cross = 4,
                     DiagCross = 5;
}

struct Pen {
  int style = penstyle::Solid;  // style bits as above
  int width = 1;                // pixels; 0 and 1 draw one pixel wide
  ColorRef color = 0;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  enum class Kind { Null, Solid, Hatch, Pattern };
  Kind kind = Kind::Null;
  ColorRef color = 0;   // solid colour, colour of hatch lines
  int hatch_style = 0;  // Kind::Hatch
  // Kind::Pattern: 8 x 8 DIB pixel values, bottom row first, left to right.
  std::array<std::uint32_t, 64> pattern{};
  bool operator==(const Brush&) const = default;

  static Brush null() { return {}; }
  static Brush solid(ColorRef c) { return {Kind::Solid, c, 0, {}}; }
  static Brush hatched(int style, ColorRef c) { return {Kind::Hatch, c, style, {}}; }
  static Brush dib_pattern(const std::array<std::uint32_t, 64>& pixels) {
    return {Kind::Pattern, 0, 0, pixels};
  }
};

}  // namespace bx::platform
