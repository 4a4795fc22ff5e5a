/*
 * Prepares a font choice, runs the dialog and hands out the result. One LOGFONT carries the state:
 * the constructor fills it, SHOW turns it into the dialog's initial font and, on confirmation,
 * overwrites it with the choice. The accessors read it only while confirmed() holds, so they need
 * a successful SHOW first. FONTTOSTRING writes the same layout that the constructor parses.
 */
#include "library/dialogs/dlgfontsel.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "library/text/fast_string.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/font_dialog.h"
#include "platform/qt/ui/service.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"

namespace bx::library {

namespace {

constexpr const char* kDefaultFace = "Times New Roman";
constexpr int kNormal = 400;
constexpr int kLight = 300;
constexpr int kBold = 700;

// Without an owner the primary screen decides, and without a screen 96 dpi is assumed.
int screen_dpi(const QWidget* owner) {
  if (owner != nullptr) return owner->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// A long name is cut to leave the last byte zero, so the field stays terminated.
void set_face(LOGFONT& lf, std::string_view face) {
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  const std::size_t n = std::min(face.size(), sizeof lf.lfFaceName - 1);
  if (n > 0) std::memcpy(lf.lfFaceName, face.data(), n);
}

std::string face_of(const LOGFONT& lf) { return std::string(lf.lfFaceName, ::strnlen(lf.lfFaceName, sizeof lf.lfFaceName)); }

// Reads a field of up to four characters; a field beyond the end of a short text counts as 0.
int number_at(std::string_view text, std::size_t from) {
  return from < text.size() ? static_cast<int>(platform::text_value(text.substr(from, 4))) : 0;
}

// Four characters with leading zeros (a negative height keeps its sign in front: "-013").
std::string four(int value) {
  // The limits are the widest values that fit four characters: 12345 becomes "9999".
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04d", std::clamp(value, -999, 9999));
  return buffer;
}

}  // namespace

// For example 10 points at 96 dpi is 13.33, giving -13. A negative LOGFONT height means character
// height, not cell height.
int font_height_for_points(int points, int dpi) {
  // MulDiv rounds to the nearest whole number.
  return -static_cast<int>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

DLGFONTSEL::DLGFONTSEL(QWidget* owner, std::string_view font, std::optional<int> style)
    : owner_(owner), dpi_(screen_dpi(owner)) {
  int height = font_height_for_points(10, dpi_);
  int width = 0;
  int weight = kNormal;
  bool italic = false;
  std::string_view face = font.empty() ? std::string_view(kDefaultFace) : font;

  // A leading digit marks a description string. "0700-0130000FTimes New Roman" splits into weight
  // 0700, height -013, width 0000, flag F at position 12 and the face from position 13.
  if (!font.empty() && font.front() >= '0' && font.front() <= '9') {
    weight = number_at(font, 0);
    height = number_at(font, 4);
    width = number_at(font, 8);
    italic = font.size() > 12 && font[12] == 'T';
    face = font.size() > 13 ? font.substr(13) : std::string_view();
  } else if (style) {
    int code = *style;
    // Style 12 is italic with code 2, thus bold italic; codes other than 1 and 2 give normal
    // weight.
    if (code >= 10) {
      italic = true;
      code -= 10;
    }
    weight = code == 1 ? kLight : code == 2 ? kBold : kNormal;
  }

  LOGFONT& lf = *_PLOGFONT;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = 1;  // the default character set
  set_face(lf, face);
}

// The option bit stays set for later SHOW calls too.
DLGFONTSEL& DLGFONTSEL::TRUETYPEFONTS() {
  if (_PCHOOSEFONT) _PCHOOSEFONT->flags |= CF_TTONLY;
  return *this;
}

DLGFONTSEL& DLGFONTSEL::FIXEDPITCHFONTS() {
  if (_PCHOOSEFONT) _PCHOOSEFONT->flags |= CF_FIXEDPITCHONLY;
  if (_PLOGFONT) _PLOGFONT->lfPitchAndFamily |= kFontFixedPitch;
  return *this;
}

DLGFONTSEL& DLGFONTSEL::VARIABLEPITCHFONTS() {
  if (_PLOGFONT) _PLOGFONT->lfPitchAndFamily |= kFontVariablePitch;
  return *this;
}

DLGFONTSEL& DLGFONTSEL::AXIT() {
  _PLOGFONT.reset();
  _PCHOOSEFONT.reset();
  return *this;
}

bool DLGFONTSEL::SHOW() {
  // Cleared first, so that after a cancel the accessors give empty values, although the LOGFONT
  // still holds the initial font.
  _LRESULT = false;
  if (!_PLOGFONT || !_PCHOOSEFONT) return false;
  LOGFONT& lf = *_PLOGFONT;
  const std::uint32_t flags = _PCHOOSEFONT->flags;
  platform::FontDialogRequest request;
  request.owner = owner_;
  request.initial = font_from_logfont(lf);
  // The dialog offers sizes in points.
  if (lf.lfHeight != 0) request.initial.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / dpi_);
  request.scalable_only = (flags & CF_TTONLY) != 0;
  request.fixed_pitch_only = (flags & CF_FIXEDPITCHONLY) != 0;
  request.min_points = kMinPoints;
  request.max_points = kMaxPoints;

  const auto chosen = platform::ui<platform::FontDialog>().choose(request);
  _LRESULT = chosen.has_value();
  if (!_LRESULT) return false;

  // pixelSize() is -1 for a font sized in points, so the height is then computed: 12 points at 96
  // dpi gives -16.
  lf.lfHeight = chosen->pixelSize() > 0 ? -chosen->pixelSize()
                                      : -static_cast<int>(std::lround(chosen->pointSizeF() * dpi_ / 72.0));
  // Width 0 lets the system choose the width that suits the height.
  lf.lfWidth = 0;
  lf.lfWeight = chosen->weight();
  lf.lfItalic = chosen->italic() ? 1 : 0;
  // QFontInfo describes the font actually matched, not merely the one requested.
  lf.lfPitchAndFamily = QFontInfo(*chosen).fixedPitch() ? kFontFixedPitch : kFontVariablePitch;
  set_face(lf, platform::from_qstring(chosen->family()));
  return true;
}

std::string DLGFONTSEL::FONTNAME() const { return confirmed() ? face_of(*_PLOGFONT) : std::string(); }
int DLGFONTSEL::WEIGHT() const { return confirmed() ? _PLOGFONT->lfWeight : 0; }
bool DLGFONTSEL::ITALIC() const { return confirmed() && _PLOGFONT->lfItalic != 0; }
int DLGFONTSEL::HEIGHT() const { return confirmed() ? _PLOGFONT->lfHeight : 0; }
int DLGFONTSEL::WIDTH() const { return confirmed() ? _PLOGFONT->lfWidth : 0; }

// Builds the object afresh on each call and returns a copy; without a confirmed choice the stored
// one is dropped.
std::optional<Font> DLGFONTSEL::FONT() {
  if (!confirmed()) {
    _OFONT.reset();
    return _OFONT;
  }
  Font font(FONTNAME(), HEIGHT());
  font.set_height(HEIGHT());
  font.set_width(WIDTH());
  font.set_italic(ITALIC());
  // Exactly one of light, normal and bold.
  font.set_weight(static_cast<std::uint16_t>(WEIGHT() <= kLight ? kLight : WEIGHT() >= kBold ? kBold : kNormal));
  _OFONT = font;
  return _OFONT;
}

// Writes the weight as chosen, whereas FONT reduces it to three steps: 600 stays "0600" here but
// becomes 400 there.
std::string DLGFONTSEL::FONTTOSTRING() const {
  if (!confirmed()) return {};
  const std::string face = platform::r_trim(FONTNAME());
  return four(WEIGHT()) + four(HEIGHT()) + four(WIDTH()) + (ITALIC() ? "T" : "F") + face;
}

}  // namespace bx::library
