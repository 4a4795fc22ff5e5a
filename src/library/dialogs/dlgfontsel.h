#pragma once
// The font choice dialog, prepared from a face name with a style code (0 normal, 1 light,
// 2 bold, plus 10 for italic) or from a font description string, and handing out the chosen
// font as face name, weight, italic flag, height and width, as a font object or again as a
// description string: weight, height and width in four characters each, "T" or "F" for italic,
// then the face name ("0700-0130000FTimes New Roman").

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/fonts/font.h"

class QWidget;

namespace bx::library {

// Option bits of the font choice.
inline constexpr std::uint32_t CF_SCREENFONTS = 0x1;
inline constexpr std::uint32_t CF_INITTOLOGFONTSTRUCT = 0x40;
inline constexpr std::uint32_t CF_SCRIPTSONLY = 0x400;
inline constexpr std::uint32_t CF_LIMITSIZE = 0x2000;
inline constexpr std::uint32_t CF_FIXEDPITCHONLY = 0x4000;
inline constexpr std::uint32_t CF_TTONLY = 0x40000;
// Pitch bits of the font description.
inline constexpr std::uint8_t kFontFixedPitch = 1;
inline constexpr std::uint8_t kFontVariablePitch = 2;

// The (negative) character height of a font of `points` at `dpi` dots per inch.
int font_height_for_points(int points, int dpi);

class DLGFONTSEL {
 public:
  static constexpr int kMinPoints = 4;
  static constexpr int kMaxPoints = 22;

  // `font`: a description string (its first character a digit) or a face name; nothing or an
  // empty text gives "Times New Roman". `style`: the style code, ignored for a description string.
  explicit DLGFONTSEL(QWidget* owner, std::string_view font = {}, std::optional<int> style = std::nullopt);

  // Narrow the offer of the next SHOW.
  DLGFONTSEL& TRUETYPEFONTS();
  DLGFONTSEL& FIXEDPITCHFONTS();
  DLGFONTSEL& VARIABLEPITCHFONTS();

  // Runs the dialog; true when the user confirmed a font.
  bool SHOW();

  // The confirmed choice of the last SHOW, or the empty value after a cancel.
  std::string FONTNAME() const;
  int WEIGHT() const;
  bool ITALIC() const;
  int HEIGHT() const;
  int WIDTH() const;
  std::optional<Font> FONT();
  std::string FONTTOSTRING() const;

  // Frees the font description and the dialog's parameters. Afterwards SHOW shows nothing and
  // returns false, and every access gives its empty value. Safe to call again; the object's
  // destruction frees them when it was not called.
  DLGFONTSEL& AXIT();

  // The font description the dialog opens with (after a confirmed choice: that choice); null
  // after AXIT.
  const LOGFONT* logfont() const { return _PLOGFONT.get(); }
  // The dialog's option bits; 0 after AXIT.
  std::uint32_t flags() const { return _PCHOOSEFONT ? _PCHOOSEFONT->flags : 0; }

 private:
  // The dialog's parameters that the object keeps between INIT and SHOW.
  struct ChooseFont {
    std::uint32_t flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_SCRIPTSONLY | CF_LIMITSIZE;
  };
  // The last SHOW was confirmed and its choice is still held.
  bool confirmed() const { return _LRESULT && _PLOGFONT; }

  QWidget* owner_;  // not owned: the parent window, which outlives the dialog
  int dpi_;
  std::unique_ptr<ChooseFont> _PCHOOSEFONT = std::make_unique<ChooseFont>();
  // The initial font before the dialog, the chosen font after it.
  std::unique_ptr<LOGFONT> _PLOGFONT = std::make_unique<LOGFONT>();
  bool _LRESULT = false;        // the result of the last SHOW
  std::optional<Font> _OFONT;  // the object last made by FONT
};

}  // namespace bx::library
