#pragma once
// The logical font of the GDI-like layer: what CreateFont takes, kept as a value. A context turns
// it into a Qt font when it measures or draws text (see qt_font).

#include <cstdint>
#include <string>

#include <QFont>

namespace bx::platform {

// Text alignment flags (SetTextAlign).
namespace textalign {
inline constexpr int Left = 0, Right = 2, Center = 6, Top = 0, Bottom = 8, Baseline = 24;
inline constexpr int HorizontalMask = 6, VerticalMask = 24;
}  // namespace textalign

// Font quality codes.
namespace fontquality {
inline constexpr int Default = 0, Draft = 1, Proof = 2, NonAntialiased = 3, Antialiased = 4;
}

struct Font {
  int height = 0;       // < 0: character height in pixels; > 0: cell height; 0: the default size
  int width = 0;        // average character width in pixels; 0: the face's own proportions
  int escapement = 0;   // tenths of a degree, clockwise as seen: the context's y grows upward
  int orientation = 0;  // tenths of a degree
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  int charset = 1;
  int out_precision = 0;
  int clip_precision = 0;
  int quality = fontquality::Default;
  int pitch_and_family = 0;  // used when no face name is given
  std::string face;          // CP1252 face name; empty: chosen by pitch and family
  bool operator==(const Font&) const = default;
};

// The Qt font of a logical font. Names are requested as written (fontconfig maps Arial, Times New
// Roman and Courier New to metric-compatible faces); without a name, the family bits of
// pitch-and-family choose a generic family. Height 0 gives 16 pixels.
QFont qt_font(const Font& f);

}  // namespace bx::platform
