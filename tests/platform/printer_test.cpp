// The printer's copies: a job written to a PDF file holds its pages once per copy, and every copy
// is printed as the first was, whatever state the pages leave on their device context.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/print/printer.h"
#include "support/fake_print.h"
#include "support/paths.h"
#include "support/pdf_text.h"
#include "support/qt_app.h"

namespace bx::platform {
namespace {

// What a page found on its device context when it began.
struct ContextState {
  Pen pen;
  Brush brush;
  Font font;
  ColorRef text_color = 0;
  ColorRef bk_color = 0;
  int text_align = 0;
  int rop2 = 0;
  int bk_mode = 0;
  QPoint position;
  bool operator==(const ContextState&) const = default;
};

// Two pages that draw with the state they find, then leave the context changed in every respect.
class UntidyPrintout final : public Printer {
 public:
  explicit UntidyPrintout(std::shared_ptr<PrintingDevice> device) : Printer("Unordentlich", std::move(device)) {}

  bool PrinterExpose(int nPage) override {
    Dc& dc = *Handle();
    pages.push_back(nPage);
    found.push_back({dc.pen(), dc.brush(), dc.font(), dc.text_color(), dc.bk_color(), dc.text_align(), dc.rop2(),
                     dc.bk_mode(), dc.current_position()});
    dc.rectangle(200, 200, 3000, 3000);
    dc.line_to(4000, 4000);
    dc.text_out(400, 2000, "Seite " + std::to_string(nPage));

    dc.select_pen({penstyle::Dash, 30, rgb(0, 0, 160)});
    dc.select_brush(Brush::hatched(hatch::Cross, rgb(255, 0, 0)));
    Font big;
    big.height = -300;
    big.weight = 700;
    dc.select_font(big);
    dc.set_text_color(rgb(0, 160, 0));
    dc.set_bk_color(rgb(255, 255, 0));
    dc.set_text_align(24);
    dc.set_rop2(rop2::NotCopyPen);
    dc.set_bk_mode(bkmode::Transparent);
    dc.move_to(5000, 100);
    return nPage < 2;
  }

  std::vector<int> pages;
  std::vector<ContextState> found;
  int copies_begun = 0;
  int jobs_begun = 0;

 protected:
  void begin_copy(bool first) override {
    ++copies_begun;
    if (first) ++jobs_begun;
  }
};

TEST(PrinterCopies, EveryCopyIsPrintedAsTheFirst) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  auto device = std::make_shared<PrintingDevice>();
  device->copies = 3;
  device->pdf_file = dir.folder() + "kopien.pdf";
  UntidyPrintout job(device);
  ASSERT_TRUE(job.Start());

  EXPECT_EQ(job.copies_begun, 3);
  EXPECT_EQ(job.jobs_begun, 1);
  ASSERT_EQ(job.pages, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  for (std::size_t i = 2; i < job.found.size(); ++i)
    EXPECT_TRUE(job.found[i] == job.found[i % 2]) << "page " << job.pages[i] << " of copy " << i / 2 + 1;

  const std::vector<QImage> pages = test::pdf_pages(device->pdf_file);
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_TRUE(pages[0] != pages[1]) << "the two pages differ";
  for (std::size_t i = 2; i < pages.size(); ++i)
    EXPECT_TRUE(pages[i] == pages[i % 2]) << "page " << i % 2 + 1 << " of copy " << i / 2 + 1 << " differs";
}

}  // namespace
}  // namespace bx::platform
