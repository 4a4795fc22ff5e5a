// The window picture printout: the page's margins by orientation, where the picture goes, and
// one page with the window's caption as title and the two footer lines, read back from the PDF.

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/print/page_text.h"
#include "shell/web/maker_site.h"
#include "shell/print/prnfenster.h"
#include "shell_fixture.h"
#include "support/fake_print.h"
#include "support/ink.h"
#include "support/pdf_text.h"

namespace bx::test {
namespace {

TEST(WindowPicturePrintout, PageMargins) {
  struct Case {
    int w, h;
    bool quer;
    int title, left, usable, maker, caption;
  };
  for (const Case& c : {Case{1000, 1400, false, 1302, 100, 800, 35, 14}, Case{1400, 1000, true, 900, 98, 1204, 25, 10}}) {
    const shell::FensterSeite s = shell::fenster_seite(c.w, c.h, c.quer);
    EXPECT_EQ(s.title_y, c.title);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.usable, c.usable);
    EXPECT_EQ(shell::maker_line_y(c.h), c.maker);
    EXPECT_EQ(shell::caption_line_y(c.h), c.caption);
  }
}

TEST(WindowPicturePrintout, ThePictureKeepsItsProportionsBetweenTheMargins) {
  const shell::FensterSeite s = shell::fenster_seite(1000, 1400, false);
  // A wide window fills the width, a tall one the height between footer and title.
  const QRect wide = shell::picture_place(s, 1400, {800, 200});
  EXPECT_EQ(wide, QRect(100, 1260 - 200, 800, 200));
  const QRect tall = shell::picture_place(s, 1400, {100, 1000});
  EXPECT_EQ(tall.height(), 1260 - 70);
  EXPECT_EQ(tall.width(), 119);
  EXPECT_EQ(tall.x(), 100 + (800 - 119) / 2);
  EXPECT_EQ(tall.y(), 70);
  EXPECT_TRUE(shell::picture_place(s, 1400, {0, 0}).isEmpty());
}

class PrnFensterTest : public ShellTest {
 protected:
  PrnFensterTest() { make_shell(); }
  FakePrintService printers;
};

TEST_F(PrnFensterTest, OnePageWithTitlePictureAndFooter) {
  shell_->setWindowTitle(QStringLiteral("BLATTIX Hauptfenster"));
  shell_->resize(400, 300);
  shell_->show();
  for (const int orientation : {1, 2}) {
    auto device = std::make_shared<platform::PrintingDevice>();
    device->orientation = orientation;
    device->pdf_file = home.folder() + "fenster" + std::to_string(orientation) + ".pdf";
    shell::PRNFENSTER job(*shell_, device);
    EXPECT_EQ(job.job_name(), "BLATTIX Hauptfenster");
    ASSERT_TRUE(job.IsValid());
    ASSERT_TRUE(job.Start());
    const std::string text = platform::utf8_to_cp1252(pdf_text(device->pdf_file));
    EXPECT_NE(text.find(shell::maker_line()), std::string::npos) << text;
    // The main window's caption is the title and, printed from the main window, the last line.
    std::size_t count = 0;
    for (std::size_t at = text.find("BLATTIX Hauptfenster"); at != std::string::npos;
         at = text.find("BLATTIX Hauptfenster", at + 1))
      ++count;
    EXPECT_EQ(count, 2u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
  }
}

// The window's picture goes into the PDF as it is, its own pixels without lossy compression, and
// the page stretches it into its place: a window half red, half blue shows there as two halves
// side by side, filling the rectangle that picture_place gives (a picture scaled up to the
// page's resolution first cost seconds).
TEST_F(PrnFensterTest, ThePictureKeepsItsPixelsAndIsStretchedIntoItsPlace) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Zwei Farben"));
  window.resize(400, 300);
  for (const auto& [x, colour] : {std::pair{0, QColor(Qt::red)}, std::pair{200, QColor(Qt::blue)}}) {
    auto* half = new QWidget(&window);
    half->setGeometry(x, 0, 200, 300);
    QPalette palette = half->palette();
    palette.setColor(QPalette::Window, colour);
    half->setPalette(palette);
    half->setAutoFillBackground(true);
  }
  window.show();
  auto device = std::make_shared<platform::PrintingDevice>();
  device->pdf_file = home.folder() + "farben.pdf";
  {
    shell::PRNFENSTER job(window, device);
    ASSERT_TRUE(job.Start());
  }
  const std::vector<PdfImage> pictures = pdf_images(device->pdf_file);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 400) << "the window's own pixels";
  EXPECT_EQ(pictures[0].height, 300);
  EXPECT_NE(pictures[0].encoding, "jpeg") << "a picture of a window keeps its pixels";
  EXPECT_EQ(pdf_info(device->pdf_file, "Pages"), "1");
  EXPECT_NE(pdf_text(device->pdf_file).find("Zwei Farben"), std::string::npos) << "the title";

  // Where the page shows it: the printable area within the paper, the place within the area
  // (y upward from the area's lower edge), in pixels of the page drawn at 72 dots per inch.
  QPrinter printer(QPrinter::HighResolution);
  device->apply(printer, "Zwei Farben");
  const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
  const int paper_height = printer.paperRect(QPrinter::DevicePixel).toRect().height();
  const QRect place = shell::picture_place(shell::fenster_seite(area.width(), area.height(), false), area.height(), {400, 300});
  const double scale = 72.0 / printer.resolution();
  const double left = (area.left() + place.x()) * scale;
  const double bottom = (paper_height - area.top() - area.height() + place.y()) * scale;
  const double width = place.width() * scale, height = place.height() * scale;
  const std::vector<QImage> pages = pdf_pages(device->pdf_file, 72);
  ASSERT_EQ(pages.size(), 1u);
  for (const auto& [colour, from] : {std::pair{platform::rgb(255, 0, 0), left}, std::pair{platform::rgb(0, 0, 255), left + width / 2}}) {
    const std::optional<InkBox> box = ink_box(pages[0], ink_of(colour));
    ASSERT_TRUE(box.has_value()) << std::hex << colour;
    EXPECT_NEAR(box->left, from, 2.0) << std::hex << colour;
    EXPECT_NEAR(box->right + 1, from + width / 2, 2.0) << std::hex << colour;
    EXPECT_NEAR(box->bottom, bottom, 2.0) << std::hex << colour;
    EXPECT_NEAR(box->top + 1, bottom + height, 2.0) << std::hex << colour;
  }
}

// Made from the window alone, the printout prints on the program's shared printing device (made
// when missing), in its copies, each the same page.
TEST_F(PrnFensterTest, MadeFromTheWindowItPrintsOnTheSharedDevice) {
  shell_->setWindowTitle(QStringLiteral("BLATTIX Hauptfenster"));
  shell_->resize(400, 300);
  shell_->show();
  platform::PrintingDevice shared;
  shared.copies = 2;
  shared.pdf_file = home.folder() + "geteilt.pdf";
  shell::oDrucker = shared;
  {
    shell::PRNFENSTER job(*shell_);
    ASSERT_TRUE(job.Start());
  }
  EXPECT_NE(pdf_text(shared.pdf_file).find("BLATTIX Hauptfenster"), std::string::npos);
  const std::vector<QImage> copies = pdf_pages(shared.pdf_file);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(copies[0] == copies[1]) << "the copies differ";

  shell::oDrucker.reset();
  const shell::PRNFENSTER made(*shell_);
  EXPECT_TRUE(shell::oDrucker.has_value());
}

}  // namespace
}  // namespace bx::test
