#pragma once
// The program's font object: it keeps a font's settings in the form of a Windows logical font
// description (height, width, weight, style bytes, face name ...) and turns them into a QFont for
// drawing. Code that builds its own caption fonts takes the description with GETLOGFONTSTRUCT,
// changes it and makes a QFont from it (font_from_logfont).

#include <QFont>
#include <cstdint>
#include <string>
#include <string_view>

namespace bx::library {

// The Windows LOGFONT record, byte for byte (60 bytes).
struct LOGFONT {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT must keep the Windows layout");

inline constexpr std::uint8_t kDefaultQuality = 0;
inline constexpr std::uint8_t kNonAntialiasedQuality = 3;
inline constexpr std::uint8_t kFixedPitch = 1;
inline constexpr std::uint8_t kFamilyRoman = 0x10;
inline constexpr std::uint8_t kFamilySwiss = 0x20;
inline constexpr std::uint8_t kFamilyModern = 0x30;
inline constexpr std::uint8_t kFamilyScript = 0x40;
inline constexpr std::uint8_t kFamilyDecorative = 0x50;

class Font {
 public:
  Font() = default;
  // A font of the given face (CP1252) and character height in pixels (the em height, stored as a
  // negative height the way Windows does), normal weight.
  Font(std::string_view face, int pixel_height, int weight = 400);

  // The settings of a QFont (pixel height taken at 96 dots per inch when the font has a point size).
  static Font from_qfont(const QFont& font);
  QFont to_qfont() const;

  // A logical font description of its own for every call; face name cut to 31 bytes.
  LOGFONT GETLOGFONTSTRUCT() const;
  // The raw height and width values, without conversion.
  std::int32_t HEIGHT2() const { return height_; }
  std::int32_t WIDTH2() const { return width_; }

  void set_height(std::int32_t h) { height_ = h; }
  void set_width(std::int32_t w) { width_ = w; }
  void set_escapement(std::uint16_t e) { escapement_ = e; }
  void set_orientation(std::uint16_t o) { orientation_ = o; }
  void set_weight(std::uint16_t w) { weight_ = w; }
  void set_italic(bool on) { italic_ = on ? 1 : 0; }
  void set_underline(bool on) { underline_ = on ? 1 : 0; }
  void set_strikeout(bool on) { strikeout_ = on ? 1 : 0; }
  void set_charset(std::uint8_t c) { charset_ = c; }
  void set_precision(std::uint8_t out, std::uint8_t clip) { out_precision_ = out; clip_precision_ = clip; }
  void set_quality(std::uint8_t q) { quality_ = q; }
  void set_pitch_and_family(std::uint8_t p) { pitch_and_family_ = p; }
  void set_face(std::string_view face) { face_ = face; }
  const std::string& face() const { return face_; }

 private:
  std::int32_t height_ = 0;
  std::int32_t width_ = 0;
  std::uint16_t escapement_ = 0;
  std::uint16_t orientation_ = 0;
  std::uint16_t weight_ = 0;
  std::uint8_t italic_ = 0;
  std::uint8_t underline_ = 0;
  std::uint8_t strikeout_ = 0;
  std::uint8_t charset_ = 0;
  std::uint8_t out_precision_ = 0;
  std::uint8_t clip_precision_ = 0;
  std::uint8_t quality_ = kDefaultQuality;
  std::uint8_t pitch_and_family_ = 0;
  std::string face_;  // CP1252
};

// The QFont that a logical font description names (CreateFontIndirect).
QFont font_from_logfont(const LOGFONT& lf);

}  // namespace bx::library
