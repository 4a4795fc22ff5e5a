/*
 * Converts font settings between QFont and the LOGFONT record. from_qfont reads a QFont into the
 * fields of a Font, GETLOGFONTSTRUCT copies those fields into a fresh record, and
 * font_from_logfont builds a QFont from such a record. to_qfont chains the last two, so a Font and
 * a record changed by a caller are converted by the same rules. Width, escapement, orientation,
 * charset and the two precisions travel in the record but do not reach the QFont.
 */
#include "library/fonts/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

constexpr int kScreenDpi = 96;

// Some hints share a family, so a round trip through hint_of can change them: TypeWriter becomes
// kFamilyModern and comes back as Monospace.
std::uint8_t family_of(const QFont& font) {
  switch (font.styleHint()) {
    case QFont::Serif: return kFamilyRoman;
    case QFont::SansSerif: return kFamilySwiss;
    case QFont::TypeWriter:
    case QFont::Monospace: return kFamilyModern;
    case QFont::Cursive: return kFamilyScript;
    case QFont::Decorative:
    case QFont::Fantasy: return kFamilyDecorative;
    default: return 0;
  }
}

QFont::StyleHint hint_of(std::uint8_t pitch_and_family) {
  switch (pitch_and_family & 0xF0) {
    case kFamilyRoman: return QFont::Serif;
    case kFamilySwiss: return QFont::SansSerif;
    case kFamilyModern: return QFont::Monospace;
    case kFamilyScript: return QFont::Cursive;
    case kFamilyDecorative: return QFont::Decorative;
    default: return QFont::AnyStyle;
  }
}

}  // namespace

Font::Font(std::string_view face, int pixel_height, int weight)
    : height_(-std::abs(pixel_height)),
      weight_(static_cast<std::uint16_t>(std::clamp(weight, 0, 1000))),
      face_(face) {}

Font Font::from_qfont(const QFont& font) {
  Font f;
  int pixels = font.pixelSize();
  // pixelSize() is -1 for a font set in points, so the points are converted: 12 pt gives 12 * 96 /
  // 72 = 16 pixels, stored as -16.
  if (pixels <= 0) pixels = static_cast<int>(std::lround(font.pointSizeF() * kScreenDpi / 72.0));
  f.height_ = -pixels;
  f.weight_ = static_cast<std::uint16_t>(font.weight());
  f.italic_ = font.italic() ? 1 : 0;
  f.underline_ = font.underline() ? 1 : 0;
  f.strikeout_ = font.strikeOut() ? 1 : 0;
  f.quality_ = (font.styleStrategy() & QFont::NoAntialias) ? kNonAntialiasedQuality : kDefaultQuality;
  // The family sits in the high four bits and the pitch in the low ones: a fixed-pitch serif font
  // gives 0x10 | 1 = 0x11.
  f.pitch_and_family_ = static_cast<std::uint8_t>(family_of(font) | (font.fixedPitch() ? kFixedPitch : 0));
  f.face_ = platform::from_qstring(font.family());
  return f;
}

QFont Font::to_qfont() const { return font_from_logfont(GETLOGFONTSTRUCT()); }

LOGFONT Font::GETLOGFONTSTRUCT() const {
  LOGFONT lf;
  lf.lfHeight = height_;
  lf.lfWidth = width_;
  lf.lfEscapement = escapement_;
  lf.lfOrientation = orientation_;
  lf.lfWeight = weight_;
  lf.lfItalic = italic_;
  lf.lfUnderline = underline_;
  lf.lfStrikeOut = strikeout_;
  lf.lfCharSet = charset_;
  lf.lfOutPrecision = out_precision_;
  lf.lfClipPrecision = clip_precision_;
  lf.lfQuality = quality_;
  lf.lfPitchAndFamily = pitch_and_family_;
  // One byte stays free for the terminator: a 40-byte face is cut to 31.
  const std::size_t n = std::min(face_.size(), sizeof lf.lfFaceName - 1);
  std::memcpy(lf.lfFaceName, face_.data(), n);
  lf.lfFaceName[n] = '\0';
  return lf;
}

QFont font_from_logfont(const LOGFONT& lf) {
  QFont font;
  // The bounded scan stops after 32 bytes even when the name has no terminator.
  const std::size_t len = ::strnlen(lf.lfFaceName, sizeof lf.lfFaceName);
  if (len > 0) font.setFamily(platform::to_qstring(std::string_view(lf.lfFaceName, len)));
  font.setStyleHint(hint_of(lf.lfPitchAndFamily));
  font.setFixedPitch((lf.lfPitchAndFamily & 0x03) == kFixedPitch);
  // A negative height is the character (em) height, a positive one the cell height; Qt knows
  // only the em height, so both become that.
  if (lf.lfHeight != 0) font.setPixelSize(std::abs(lf.lfHeight));
  if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 1, 1000)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  if (lf.lfQuality == kNonAntialiasedQuality) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace bx::library
