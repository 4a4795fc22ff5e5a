/*
 * Places the title, footer and text lines of a printout by arithmetic on the page size. Heights
 * count upward here and are turned round only where the text is handed to the printer.
 */
#include "shell/print/page_text.h"

#include "platform/qt/qtext.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/web/maker_site.h"

namespace bx::shell {

std::string main_window_caption() { return oShell != nullptr ? platform::from_qstring(oShell->windowTitle()) : ""; }

// The text is measured in the font it is printed in, otherwise it would sit off centre. A text
// wider than the width starts left of the left edge.
void print_centred(platform::Printer& printer, std::string_view text, int left, int width, int y, int page_height,
                   const QFont& font) {
  const std::string t(text);
  // The printer counts downward from the upper edge.
  printer.TextPrint(t, centred_x(left, width, printer.TextWidth(t, font)), page_height - y, font);
}

void print_window_footer(platform::Printer& printer, int left, int width, int page_height) {
  const QFont footer = platform::PrinterFont(9, false);
  print_centred(printer, maker_line(), left, width, maker_line_y(page_height), page_height, footer);
  print_centred(printer, main_window_caption(), left, width, caption_line_y(page_height), page_height, footer);
}

TextPage text_page(int nBreite, int nHoehe, bool lQuer) {
  TextPage p;
  p.zeilen = lQuer ? 46 : 66;
  p.rand_v = static_cast<int>(nHoehe * (lQuer ? 0.1 : 0.07));
  p.rand_h = static_cast<int>(nBreite * (lQuer ? 0.07 : 0.1));
  p.y1 = nHoehe - p.rand_v;
  // The first and last line are one gap fewer apart than there are lines. Upright and 1000 units
  // high: (930 - 70) / 65 gives 13.
  p.zeilenhoehe = (p.y1 - p.rand_v) / (p.zeilen - 1);
  p.breite = nBreite - 2 * p.rand_h;
  return p;
}

}  // namespace bx::shell
