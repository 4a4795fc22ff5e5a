#pragma once
// PRNFENSTER: one window printed as a one-page picture: the window's caption as title on the line
// of the upper margin, the picture of the window as it shows itself, scaled into the page between
// the margins, and the two footer lines. Used for every window that is not a graphic window.

#include <QRect>
#include <QSize>
#include <memory>

#include "platform/qt/print/printer.h"

class QWidget;

namespace bx::shell {

// The page of a window printout W x H units large, y upward from the lower edge: the title line,
// the side margin and the width between the margins (portrait margins 7 % up and 10 % across,
// landscape 10 % and 7 %).
struct FensterSeite {
  int title_y = 0;
  int left = 0;
  int usable = 0;
};
FensterSeite fenster_seite(int nBreite, int nHoehe, bool lQuer);

// Where a picture of the given size goes on that page: the largest rectangle of its proportions
// between the side margins, below the title and above the footer, centred across; empty for an
// empty picture. x from the left, y of the lower edge upward from the page's lower edge.
QRect picture_place(const FensterSeite& s, int nHoehe, QSize picture);

class PRNFENSTER : public platform::Printer {
 public:
  // INIT: the job, named after the window's caption, on the program's shared printing device
  // oDrucker (created for the default printer when missing); the window must outlive the job.
  explicit PRNFENSTER(QWidget& oFenster);
  // The same job on a given device.
  PRNFENSTER(QWidget& oFenster, std::shared_ptr<platform::PrintingDevice> device);

  // Prints the one page.
  bool PrinterExpose(int nPage) override;

 private:
  QWidget* _OFENSTER;  // not owned: the window printed, which outlives its print job
};

}  // namespace bx::shell
