#pragma once
// PRNTEXT: the data sheet, a text printout of the current position: all coordinates of the
// point, the matching TK25 sheets with their corners, the smaller-scale sheets, the source of
// supply and the place with its administrative units, under a centred title and above two
// centred footer lines. Rows that do not fit between the margins continue on a further page.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/print/printer.h"

namespace bx::core {
struct Kartenparameter;
}

namespace bx::mask {

// The rows of the sheet (label, value); both empty: an empty line.
using DatenblattZeilen = std::vector<std::pair<std::string, std::string>>;
DatenblattZeilen datenblatt_zeilen(const core::Kartenparameter& k);

// The page grid of a printable area: lines per page, margins, first line and line height (y
// upward from the lower edge), label and value columns.
struct DatenblattSeite {
  int zeilen = 0;
  int rand_v = 0;
  int rand_h = 0;
  int y1 = 0;
  int zeilenhoehe = 0;
  int breite = 0;  // usable width
  int x_label = 0;
  int x_wert = 0;
  // Rows a page holds below the title.
  int rows_per_page() const { return zeilen - 3; }
};
DatenblattSeite datenblatt_seite(int nBreite, int nHoehe, bool lQuer);

class PRNTEXT : public platform::Printer {
 public:
  // The job "BLATTIX-Text" on the device.
  explicit PRNTEXT(std::shared_ptr<platform::PrintingDevice> device);

  bool PrinterExpose(int nPage) override;
};

}  // namespace bx::mask
