// The printer's copies: a job written to a PDF file holds its pages once per copy, in the order
// asked for (collated: copy after copy; else each page as many times as copies before the next),
// and every copy is printed as the first was, whatever state the pages leave on their device
// context.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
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

// Three pages, each naming its job and itself in text ("A2": page 2 of job A); a page's text
// depends on the pages before it, as the lines of a file printed page after page do.
class CountingPrintout final : public Printer {
 public:
  CountingPrintout(std::shared_ptr<PrintingDevice> device, std::string name = "A")
      : Printer("Seiten", std::move(device)), name_(std::move(name)) {}

  bool PrinterExpose(int nPage) override {
    ++printed_;
    TextPrint(std::string(name_).append(std::to_string(nPage)).append(" als ").append(std::to_string(printed_)).append(
                  ". gedruckt"),
              400, 800, PrinterFont(10, false));
    return nPage < 3;
  }

 protected:
  void begin_copy(bool /*first*/) override { printed_ = 0; }

 private:
  std::string name_;
  int printed_ = 0;
};

// The pages as they name themselves ("A2"), in the order of the file's pages, as pdftotext reads
// them; "?" for a page that names none.
std::vector<std::string> page_order(const std::string& pdf) {
  std::vector<std::string> order;
  std::istringstream text(test::pdf_text(pdf));
  for (std::string page; std::getline(text, page, '\f');) {
    std::istringstream words(page);
    std::string word;
    words >> word;
    order.push_back(word.size() == 2 ? word : "?");
  }
  return order;
}

std::vector<std::string> named(const std::string& job, const std::vector<int>& pages) {
  std::vector<std::string> names;
  for (const int p : pages) names.push_back(std::string(job).append(std::to_string(p)));
  return names;
}

TEST(PrinterCopies, TheFileHoldsThemInTheOrderAskedFor) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  struct Case {
    int copies;
    bool collate;
    std::vector<int> order;
  };
  for (const Case& c : {Case{2, true, {1, 2, 3, 1, 2, 3}}, Case{2, false, {1, 1, 2, 2, 3, 3}},
                        Case{3, false, {1, 1, 1, 2, 2, 2, 3, 3, 3}}, Case{1, false, {1, 2, 3}}}) {
    SCOPED_TRACE(std::to_string(c.copies) + (c.collate ? " collated" : " not collated"));
    auto device = std::make_shared<PrintingDevice>();
    device->copies = c.copies;
    device->collate = c.collate;
    device->pdf_file = dir.folder() + "reihenfolge" + std::to_string(c.copies) + (c.collate ? "s" : "") + ".pdf";
    CountingPrintout job(device);
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(page_order(device->pdf_file), named("A", c.order));
    // Each copy of a page is that page as printed in order, never one printed out of turn.
    const std::string text = test::pdf_text(device->pdf_file);
    for (const std::string page : {"1", "2", "3"})
      EXPECT_NE(text.find(std::string("A").append(page).append(" als ").append(page).append(".")), std::string::npos)
          << text;
    EXPECT_EQ(text.find("A1 als 2."), std::string::npos) << text;
  }
}

// Several jobs in one document, as a printer prints the jobs of one command: each job's pages
// whole in the order asked for, then the next job's.
TEST(PrinterCopies, EachJobOfADocumentHasItsCopiesInTheOrderAskedFor) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  for (const bool collate : {true, false}) {
    SCOPED_TRACE(collate ? "collated" : "not collated");
    auto device = std::make_shared<PrintingDevice>();
    device->copies = 2;
    device->collate = collate;
    const std::string file = dir.folder() + (collate ? "sortiert.pdf" : "einzeln.pdf");
    PrintDocument document(*device, file, "Zwei Auftraege");
    CountingPrintout first(device, "A");
    CountingPrintout second(device, "B");
    ASSERT_TRUE(first.Start(document));
    ASSERT_TRUE(second.Start(document));
    ASSERT_TRUE(document.finish());
    const std::vector<int> one = collate ? std::vector<int>{1, 2, 3, 1, 2, 3} : std::vector<int>{1, 1, 2, 2, 3, 3};
    std::vector<std::string> both = named("A", one);
    for (const std::string& page : named("B", one)) both.push_back(page);
    EXPECT_EQ(page_order(file), both);
  }
}

// Not collated, every page is drawn as a collated copy draws it: lines, hatching, text and the
// state the page before left on the context.
TEST(PrinterCopies, PagesRepeatedOneByOneLookAsInACollatedCopy) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  std::vector<std::vector<QImage>> drawn;
  for (const bool collate : {true, false}) {
    auto device = std::make_shared<PrintingDevice>();
    device->copies = 2;
    device->collate = collate;
    device->pdf_file = dir.folder() + (collate ? "sortiert.pdf" : "einzeln.pdf");
    UntidyPrintout job(device);
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(job.jobs_begun, 1);
    drawn.push_back(test::pdf_pages(device->pdf_file, 100));
  }
  const std::vector<QImage>& sorted = drawn[0];
  const std::vector<QImage>& repeated = drawn[1];
  ASSERT_EQ(sorted.size(), 4u);
  ASSERT_EQ(repeated.size(), 4u);
  EXPECT_TRUE(sorted[0] != sorted[1]) << "the two pages differ";
  // Collated 1,2,1,2; repeated 1,1,2,2.
  for (const std::size_t i : {0u, 1u}) EXPECT_TRUE(repeated[i] == sorted[0]) << "page 1, copy " << i + 1;
  for (const std::size_t i : {2u, 3u}) EXPECT_TRUE(repeated[i] == sorted[1]) << "page 2, copy " << i - 1;
}

}  // namespace
}  // namespace bx::platform
