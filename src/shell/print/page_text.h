#pragma once
// The texts that every window printout puts on its page: a centred title and the two footer
// lines (the maker line, then the main window's caption). Positions count upward from the
// page's lower edge, in printer units; the text's baseline lies at the given height.

#include <QFont>
#include <string>
#include <string_view>

#include "platform/qt/print/printer.h"

namespace bx::shell {

// The main window's caption (Windows-1252); empty without a main window.
std::string main_window_caption();

// The x of a text of width `text_width` centred between `left` and `left + width`.
inline int centred_x(int left, int width, int text_width) { return left + (width - text_width) / 2; }

// Prints the text centred between `left` and `left + width` at height y of a page `page_height`
// units high, while the printer prints a page.
void print_centred(platform::Printer& printer, std::string_view text, int left, int width, int y, int page_height,
                   const QFont& font);

// Heights of the two footer lines on a page H units high: the integer parts of H x 0.025 and
// H x 0.01.
inline int maker_line_y(int page_height) { return static_cast<int>(page_height * 0.025); }
inline int caption_line_y(int page_height) { return static_cast<int>(page_height * 0.01); }

// The page grid of a text printout (data sheet, text files) on a printable area nBreite x nHoehe:
// lines per page (66 upright, 46 across), margins, the first line and the line height (y upward
// from the lower edge) and the usable width.
struct TextPage {
  int zeilen = 0;
  int rand_v = 0;
  int rand_h = 0;
  int y1 = 0;
  int zeilenhoehe = 0;
  int breite = 0;
};
TextPage text_page(int nBreite, int nHoehe, bool lQuer);

// The two footer lines of a window printout in the small footer font, centred between `left`
// and `left + width`.
void print_window_footer(platform::Printer& printer, int left, int width, int page_height);

}  // namespace bx::shell
