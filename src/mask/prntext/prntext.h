#pragma once
// PRNTEXT: the data sheet, a text printout of the current position: all coordinates of the
// point, the matching TK25 sheets with their corners, the smaller-scale sheets, the source of
// supply and the place with its administrative units, under a centred title and above two
// centred footer lines. The rows fill the page's line grid down to one line below its lower
// margin, which still lies above the footer lines: upright that holds every sheet, up to its 64
// rows; across (44 rows) the further rows continue on a further page.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/print/printer.h"
#include "shell/print/page_text.h"

namespace bx::core {
struct Kartenparameter;
}

namespace bx::mask {

// The rows of the sheet (label, value); both empty: an empty line.
using DatenblattZeilen = std::vector<std::pair<std::string, std::string>>;
DatenblattZeilen datenblatt_zeilen(const core::Kartenparameter& k);

// The text page grid of a printable area with the data sheet's label and value columns.
struct DatenblattSeite : shell::TextPage {
  int x_label = 0;
  int x_wert = 0;
  // Rows a page holds below the title: the first row stands on line 4 of the grid, the last one
  // line below the grid's last line.
  int rows_per_page() const { return zeilen - 2; }
};
DatenblattSeite datenblatt_seite(int nBreite, int nHoehe, bool lQuer);

class PRNTEXT : public platform::Printer {
 public:
  // The job "BLATTIX-Text" on the program's shared printing device oDrucker (created for the
  // default printer when missing).
  PRNTEXT();
  // The same job on a given device.
  explicit PRNTEXT(std::shared_ptr<platform::PrintingDevice> device);

  // What the printout is called where it is written to a file.
  static constexpr const char* kTitel = "Datenblatt";
  std::string file_title() const override { return kTitel; }

  bool PrinterExpose(int nPage) override;
};

}  // namespace bx::mask
