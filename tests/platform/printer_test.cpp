// The printer's copies and pages: a job written to a PDF file holds the pages chosen once per
// copy, in the order asked for (collated: copy after copy; else each page as many times as copies
// before the next; last page first where asked), and every page is printed as it is in its turn,
// whatever state the pages before it leave on their device context and in the printout, with
// each page asked for once in its turn however many copies are printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/print/printer.h"
#include "support/fake_print.h"
#include "support/deadline.h"
#include "support/paths.h"
#include "support/planted_files.h"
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

  ASSERT_EQ(job.pages, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  for (std::size_t i = 2; i < job.found.size(); ++i)
    EXPECT_TRUE(job.found[i] == job.found[i % 2]) << "page " << job.pages[i] << " of copy " << i / 2 + 1;

  const std::vector<QImage> pages = test::pdf_pages(device->pdf_file);
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_TRUE(pages[0] != pages[1]) << "the two pages differ";
  for (std::size_t i = 2; i < pages.size(); ++i)
    EXPECT_TRUE(pages[i] == pages[i % 2]) << "page " << i % 2 + 1 << " of copy " << i / 2 + 1 << " differs";
}

// Pages that name their job and themselves in text ("A2": page 2 of job A), three unless told;
// a page's text depends on the pages before it, as the lines of a file printed page after page
// do: "A2 als 2. gedruckt" when it follows page 1, never "als 3." or "als 1.". `asked` counts
// every page the printer asked for, `asked_last` the highest page number.
class CountingPrintout final : public Printer {
 public:
  CountingPrintout(std::shared_ptr<PrintingDevice> device, std::string name = "A", int pages = 3)
      : Printer("Seiten", std::move(device)), name_(std::move(name)), pages_(pages) {}

  bool PrinterExpose(int nPage) override {
    ++asked;
    asked_last = std::max(asked_last, nPage);
    ++printed_;
    TextPrint(std::string(name_).append(std::to_string(nPage)).append(" als ").append(std::to_string(printed_)).append(
                  ". gedruckt"),
              400, 800, PrinterFont(10, false));
    return nPage < pages_;
  }

  int asked = 0;
  int asked_last = 0;

 protected:
  std::function<void()> page_start() override {
    return [this, printed = printed_] { printed_ = printed; };
  }

 private:
  std::string name_;
  int pages_;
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

QPageRanges range(int from, int to) {
  QPageRanges pages;
  pages.addRange(from, to);
  return pages;
}

// The pages chosen, their order and the copies of a three-page printout, each page asked for
// once in its turn and printed as it is then, also a further copy or a page out of turn; pages
// after the last one chosen are never asked for.
TEST(PrinterCopies, TheFileHoldsThePagesChosenInTheOrderAskedFor) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  struct Case {
    const char* name;
    int copies;
    bool collate;
    bool reverse;
    QPageRanges pages;
    std::vector<int> order;
    int asked_last;  // the last page asked for
  };
  const Case cases[] = {
      {"collated", 2, true, false, {}, {1, 2, 3, 1, 2, 3}, 3},
      {"not collated", 2, false, false, {}, {1, 1, 2, 2, 3, 3}, 3},
      {"three not collated", 3, false, false, {}, {1, 1, 1, 2, 2, 2, 3, 3, 3}, 3},
      {"one copy", 1, false, false, {}, {1, 2, 3}, 3},
      {"page 2", 1, true, false, range(2, 2), {2}, 2},
      {"pages 2 to 3", 2, false, false, range(2, 3), {2, 2, 3, 3}, 3},
      {"pages 1 to 2 collated", 2, true, false, range(1, 2), {1, 2, 1, 2}, 2},
      {"reversed", 1, true, true, {}, {3, 2, 1}, 3},
      {"reversed collated", 2, true, true, {}, {3, 2, 1, 3, 2, 1}, 3},
      {"reversed not collated", 2, false, true, {}, {3, 3, 2, 2, 1, 1}, 3},
      {"pages 1 to 2 reversed", 2, true, true, range(1, 2), {2, 1, 2, 1}, 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = std::make_shared<PrintingDevice>();
    device->copies = c.copies;
    device->collate = c.collate;
    device->reverse = c.reverse;
    device->pages = c.pages;
    device->pdf_file = dir.folder() + "reihenfolge" + std::to_string(++n) + ".pdf";
    CountingPrintout job(device);
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(page_order(device->pdf_file), named("A", c.order));
    EXPECT_EQ(job.asked_last, c.asked_last);
    // Each page is that page as printed in order, never one printed out of turn.
    const std::string text = test::pdf_text(device->pdf_file);
    for (const int page : c.order) {
      const std::string number = std::to_string(page);
      EXPECT_NE(text.find(std::string("A").append(number).append(" als ").append(number).append(".")),
                std::string::npos)
          << text;
    }
    for (const std::string wrong : {"A1 als 2.", "A2 als 1.", "A2 als 3.", "A3 als 4."})
      EXPECT_EQ(text.find(wrong), std::string::npos) << text;
  }
}

// A further copy never runs the pages before it again: the pages asked for grow with the pages
// printed, not with their square.
TEST(PrinterCopies, EveryPageIsAskedForOnceInItsTurnAndOncePerFurtherCopy) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  constexpr int kPages = 40;
  struct Case {
    const char* name;
    bool collate;
    bool reverse;
    int asked;
  };
  for (const Case& c : {Case{"collated", true, false, 2 * kPages}, Case{"not collated", false, false, 2 * kPages},
                        // last page first: once in turn to find the pages, then each copy
                        Case{"reversed not collated", false, true, 3 * kPages}}) {
    SCOPED_TRACE(c.name);
    auto device = std::make_shared<PrintingDevice>();
    device->copies = 2;
    device->collate = c.collate;
    device->reverse = c.reverse;
    device->pdf_file = dir.folder() + c.name + ".pdf";
    CountingPrintout job(device, "A", kPages);
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(test::pdf_info(device->pdf_file, "Pages"), std::to_string(2 * kPages));
    EXPECT_EQ(job.asked, c.asked);
  }
}

// A page chosen that the printout does not have, alone or after pages it has: nothing is printed
// and no file is left, however the pages are ordered or copied; the printer tells why and how many
// pages there are.
TEST(PrinterCopies, WithoutEveryChosenPageNothingIsWritten) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  struct Case {
    const char* name;
    QPageRanges pages;
    bool reverse;
    int copies;
    bool collate;
  };
  for (const Case& c : {Case{"none there", range(4, 5), false, 1, true}, Case{"none there reversed", range(4, 5), true, 1, true},
                        Case{"beyond the end", range(2, 9), false, 1, true},
                        Case{"beyond the end not collated", range(3, 4), false, 2, false},
                        Case{"beyond the end reversed", range(1, 4), true, 2, true}}) {
    SCOPED_TRACE(c.name);
    auto device = std::make_shared<PrintingDevice>();
    device->pages = c.pages;
    device->reverse = c.reverse;
    device->copies = c.copies;
    device->collate = c.collate;
    device->pdf_file = dir.folder() + "leer.pdf";
    CountingPrintout job(device);
    EXPECT_FALSE(job.Start());
    EXPECT_EQ(job.failure(), Printer::Failure::PagesMissing);
    EXPECT_EQ(job.page_count(), 3);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "leer.pdf"));
    EXPECT_FALSE(device->pdf_written);
  }
  // The pages up to the printout's last print, and the failure is gone.
  auto device = std::make_shared<PrintingDevice>();
  device->pages = range(2, 3);
  device->pdf_file = dir.folder() + "da.pdf";
  CountingPrintout job(device);
  ASSERT_TRUE(job.Start());
  EXPECT_EQ(job.failure(), Printer::Failure::None);
  EXPECT_EQ(page_order(device->pdf_file), named("A", {2, 3}));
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

// Not collated, last page first, or page 2 alone, every page is drawn as a collated copy draws
// it: lines, hatching, text and the state the page before left on the context.
TEST(PrinterCopies, PagesRepeatedOrOutOfTurnLookAsInACollatedCopy) {
  test::qt_app();
  test::FakePrintService no_printer;
  test::TempDir dir;
  const auto print = [&](const std::string& name, bool collate, bool reverse, const QPageRanges& pages) {
    auto device = std::make_shared<PrintingDevice>();
    device->copies = 2;
    device->collate = collate;
    device->reverse = reverse;
    device->pages = pages;
    device->pdf_file = dir.folder() + name + ".pdf";
    UntidyPrintout job(device);
    EXPECT_TRUE(job.Start());
    return test::pdf_pages(device->pdf_file, 100);
  };
  const std::vector<QImage> sorted = print("sortiert", true, false, {});
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_TRUE(sorted[0] != sorted[1]) << "the two pages differ";
  const struct {
    const char* name;
    bool collate, reverse;
    QPageRanges pages;
    std::vector<std::size_t> pages_drawn;  // each page of the file as page 1 or 2 of the collated copy
  } cases[] = {
      {"einzeln", false, false, {}, {1, 1, 2, 2}},
      {"umgekehrt", true, true, {}, {2, 1, 2, 1}},
      {"umgekehrt einzeln", false, true, {}, {2, 2, 1, 1}},
      {"seite 2", true, false, range(2, 2), {2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QImage> drawn = print(c.name, c.collate, c.reverse, c.pages);
    ASSERT_EQ(drawn.size(), c.pages_drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
      EXPECT_TRUE(drawn[i] == sorted[c.pages_drawn[i] - 1]) << "sheet " << i + 1 << " is not page " << c.pages_drawn[i];
  }
}

}  // namespace
}  // namespace bx::platform

namespace bx::platform {
namespace {

// A printout to a PDF file whose place holds a pipe or a stranger's link: refused at once, and
// nothing of what lies there or where a link points is changed or made.
TEST(PrintToFileOnHostileGround, APipeInThePdfFilesPlaceIsRefusedAtOnce) {
  test::qt_app();
  test::FakePrintService no_printer;
  const test::SharedFolder folder(01777);
  const std::filesystem::path file = folder / "druck.pdf";
  test::plant_pipe(file);
  auto device = std::make_shared<PrintingDevice>();
  device->pdf_file = file.string();
  CountingPrintout job(device);
  {
    const test::Deadline deadline("a pipe as the PDF file");
    EXPECT_FALSE(job.Start());
  }
  EXPECT_FALSE(device->pdf_written);
  EXPECT_TRUE(std::filesystem::is_fifo(file));
}

TEST(PrintToFileOnHostileGround, AStrangersLinkIsNotFollowed) {
  if (!test::can_plant_for_stranger()) GTEST_SKIP() << test::kStrangerNeedsRoot;
  test::qt_app();
  test::FakePrintService no_printer;
  for (const mode_t mode : test::kSharedModes)
    for (const test::StrangerLink kind : test::kStrangerLinks) {
      SCOPED_TRACE(test::planted_case(mode, kind));
      const test::SharedFolder folder(mode);
      const test::Victim victim;
      const std::filesystem::path file = folder / "druck.pdf";
      ASSERT_TRUE(test::plant_stranger_link(file, kind, victim));
      auto device = std::make_shared<PrintingDevice>();
      device->pdf_file = file.string();
      CountingPrintout job(device);
      EXPECT_FALSE(job.Start());
      EXPECT_FALSE(device->pdf_written);
      EXPECT_TRUE(test::untouched(victim));
      EXPECT_TRUE(std::filesystem::is_symlink(file));
    }
}

// TMPDIR set to a folder while the object lives.
class TemporaryFolderSet {
 public:
  explicit TemporaryFolderSet(const std::filesystem::path& folder) : saved_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QByteArray::fromStdString(folder.string()));
  }
  ~TemporaryFolderSet() {
    if (saved_.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", saved_);
  }
  TemporaryFolderSet(const TemporaryFolderSet&) = delete;
  TemporaryFolderSet& operator=(const TemporaryFolderSet&) = delete;

 private:
  QByteArray saved_;
};

// The pages are written in a folder of the user's own before they go into the target: nothing
// is left in the temporary folder afterwards.
TEST(PrintToFileOnHostileGround, NoTemporaryFileIsLeftBehind) {
  test::qt_app();
  test::FakePrintService no_printer;
  const test::TempDir tmp;
  const test::TempDir dir;
  auto device = std::make_shared<PrintingDevice>();
  device->pdf_file = dir.folder() + "druck.pdf";
  {
    const TemporaryFolderSet temporary(tmp.path());
    CountingPrintout job(device);
    ASSERT_TRUE(job.Start());
  }
  EXPECT_EQ(page_order(device->pdf_file), named("A", {1, 2, 3}));
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace bx::platform
