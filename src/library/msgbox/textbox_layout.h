#pragma once
// Layout of the multi-button message box: the text wrapped to a width (over-wide words shortened
// around "..."), the box as wide as its text or its button row, the buttons right-aligned in a
// band along the bottom edge, an optional picture centred on the text at the left.
// Rectangles are in widget coordinates (origin at the upper-left corner of the client area).

#include <QRect>
#include <QSize>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/msgbox/text_measure.h"

namespace bx::library {

inline constexpr int kTextBoxMargin = 10;
inline constexpr int kTextBoxBandHeight = 45;
inline constexpr int kTextBoxButtonHeight = 25;

struct TextBoxGeometryInput {
  std::string text;    // paragraphs separated by CR LF, "<LF>" or "<lf>"
  std::string indent;  // put before every further line of a paragraph
  int text_width = 400;
  int button_width = 100;
  std::optional<QSize> image;  // size of the picture, if any
  int buttons = 1;             // 1 to 8
  std::vector<std::string> paths = {};  // that the text names (see wrap_paragraph)
};

struct TextBoxGeometry {
  std::vector<std::string> lines;
  int wrap_width = 0;   // the width the text was wrapped to
  int box_width = 0;    // the text width after both width rules (W)
  int line_height = 0;  // LH
  int text_width = 0;   // widest line (TW)
  int text_height = 0;  // TH = lines x LH
  QSize client;
  QRect text;
  QRect image;                 // empty without picture
  std::vector<QRect> buttons;  // left to right
  QRect band;
};

// The paragraphs of a text, each without leading and trailing spaces.
std::vector<std::string> text_paragraphs(std::string_view text);

// A word wider than `width` as its beginning, "..." and its end, no wider than `width` while
// one character at least is left before the "...".
std::string shorten_word(std::string_view word, int width, const TextMeasure& measure);

// The lines of one paragraph wrapped to `width` at its blanks; a path that it names is one word
// however many blanks it holds (see whole_paths.h; those in `paths` whatever they hold), so it
// begins a line or is shortened, never broken.
std::vector<std::string> wrap_paragraph(std::string_view paragraph, std::string_view indent, int width,
                                        const TextMeasure& measure, const std::vector<std::string>& paths = {});

TextBoxGeometry layout_text_box(const TextBoxGeometryInput& input, const TextMeasure& measure);

}  // namespace bx::library
