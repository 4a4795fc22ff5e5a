#include "library/msgbox/textbox_layout.h"

#include <algorithm>

#include "library/text/fast_string.h"
#include "library/text/line_breaks.h"
#include "platform/qt/ui/whole_paths.h"
#include "platform/text/blanks.h"

namespace bx::library {

namespace {

// Both width rules: the box is at least as wide as the button row.
int widen_to_buttons(int width, int row, const std::optional<QSize>& image) {
  if (image) return width + image->width() + kTextBoxMargin < row ? row - image->width() - kTextBoxMargin : width;
  return width < row ? row : width;
}

}  // namespace

std::vector<std::string> text_paragraphs(std::string_view text) {
  const std::string t = unify_line_breaks(text);
  std::vector<std::string> out;
  std::size_t start = 0;
  for (auto lf = t.find('\n'); lf != std::string::npos; lf = t.find('\n', start)) {
    out.push_back(platform::all_trim(std::string_view(t).substr(start, lf - start)));
    start = lf + 1;
  }
  out.push_back(platform::all_trim(std::string_view(t).substr(start)));
  return out;
}

std::string shorten_word(std::string_view word, int width, const TextMeasure& measure) {
  const std::size_t half = word.size() / 2;
  std::string head(word.substr(0, half));
  std::string tail(word.substr(half));
  int current = measure.width(word);
  // One character goes on each side of the ellipsis until the word fits; the loop ends at the
  // latest when nothing is left before the ellipsis.
  while (current > width && !head.empty()) {
    head.pop_back();
    if (!tail.empty()) tail.erase(0, 1);
    current = measure.width(head + "..." + tail);
  }
  return head + "..." + tail;
}

std::vector<std::string> wrap_paragraph(std::string_view paragraph, std::string_view indent, int width,
                                        const TextMeasure& measure, const std::vector<std::string>& paths) {
  const auto words = platform::words_keeping_paths(
      FASTTOKENWHITEARRAY(paragraph, " ", static_cast<int>(paragraph.size()) + 1), paths);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t w = 0; w < words.size(); ++w) {
    const std::string& word = words[w];
    for (;;) {
      if (measure.width(line + word) > width) {
        if (line.empty()) {
          lines.push_back(shorten_word(word, width, measure));
          break;
        }
        lines.push_back(line);
        line.clear();
        continue;
      }
      if (!indent.empty() && line.empty() && w > 0) line = indent;
      line += word;
      line += ' ';
      break;
    }
  }
  lines.push_back(line);
  return lines;
}

TextBoxGeometry layout_text_box(const TextBoxGeometryInput& input, const TextMeasure& measure) {
  TextBoxGeometry g;
  const int buttons = std::clamp(input.buttons, 1, 8);
  const int row = buttons * (input.button_width + kTextBoxMargin) - kTextBoxMargin;
  const std::optional<QSize>& image = input.image;

  g.wrap_width = widen_to_buttons(input.text_width, row, image);
  for (const auto& paragraph : text_paragraphs(input.text))
    for (auto& line : wrap_paragraph(paragraph, input.indent, g.wrap_width, measure, input.paths)) g.lines.push_back(std::move(line));

  g.line_height = measure.height(g.lines.front());
  for (const auto& line : g.lines) g.text_width = std::max(g.text_width, measure.width(line));
  g.text_height = static_cast<int>(g.lines.size()) * g.line_height;

  // A text narrower than the button row makes the box as wide as the row.
  const bool narrow = image ? g.text_width + image->width() + kTextBoxMargin < row : g.text_width < row;
  g.box_width = narrow ? widen_to_buttons(g.text_width, row, image) : g.wrap_width;

  const int picture_room = image ? image->width() + kTextBoxMargin : 0;
  g.client = QSize(g.box_width + 2 * kTextBoxMargin + picture_room,
                   g.text_height + kTextBoxBandHeight + 2 * kTextBoxMargin);
  const int ch = g.client.height();
  // The text block stands 10 pixels above the band, the picture centred on it at the left.
  g.text = QRect(kTextBoxMargin + picture_room, ch - kTextBoxBandHeight - kTextBoxMargin - g.text_height,
                 g.text_width, g.text_height);
  if (image) {
    const int lower = kTextBoxBandHeight + kTextBoxMargin + g.text_height / 2 - image->height() / 2;
    g.image = QRect(QPoint(kTextBoxMargin, ch - lower - image->height()), *image);
  }
  // Buttons right-aligned in the band, 10 pixels apart and 10 pixels above its lower edge.
  for (int k = 0; k < buttons; ++k) {
    const int x = g.client.width() - (buttons - k) * (input.button_width + kTextBoxMargin);
    g.buttons.emplace_back(x, ch - kTextBoxMargin - kTextBoxButtonHeight, input.button_width, kTextBoxButtonHeight);
  }
  g.band = QRect(0, ch - kTextBoxBandHeight, g.client.width(), kTextBoxBandHeight);
  return g;
}

}  // namespace bx::library
