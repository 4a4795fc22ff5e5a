#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "graphics/devices/printer_device.h"
#include "graphics/shape/shapehandle.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "support/fake_print.h"
#include "support/paths.h"
#include "support/pdf_text.h"
#include "support/qt_app.h"
#include "support/shape_writer.h"

using namespace bx::graphics;
using bx::platform::DcRecorder;
using bx::platform::PrintingDevice;

TEST(PrintArea, FromPercentagesOfThePage) {
  using O = std::optional<double>;
  const O none;
  const struct {
    QSize page;
    O x, y, w, h;
    PrintArea area;
  } cases[] = {
      {{3000, 2000}, 22, 10, 56, -1, {660, 200, 1680, 1680}},  // landscape window printout: square
      {{2000, 3000}, 12.5, 20, 75, -1, {250, 600, 1500, 1500}},  // portrait window printout
      {{3000, 2000}, -1, 10, 50, 20, {200, 200, 1500, 400}},    // left margin measured on the height
      {{3000, 2000}, 10, -1, -1, 30, {300, 300, 600, 600}},     // y repeats x; square on the height
      {{3000, 2000}, none, none, none, none, {0, 0, 3000, 2000}},
      {{3000, 2000}, 0, 0, 0, -1, {0, 0, 3000, 2000}},          // width 0, height copies it: whole page
      {{3000, 2000}, -1, -1, -1, -1, {0, 0, 3000, 2000}},       // nothing positive to measure on
      {{3000, 2000}, 33.3333, 0.01, 100, 100, {1000, 0, 3000, 2000}},
  };
  for (const auto& c : cases) {
    const PrintArea a = print_area(c.page, c.x, c.y, c.w, c.h);
    EXPECT_EQ(a, c.area) << a.x << "," << a.y << " " << a.width << "x" << a.height;
  }
}

namespace {

// Prints one page; its PAINT draws a frame and a diagonal on the canvas and logs the page's
// primitives.
class OnePagePrinter final : public GPRINTER {
 public:
  using GPRINTER::GPRINTER;
  bool PrinterExpose(int nPage) override {
    pages = nPage;
    Handle()->attach_recorder(&rec, "page");
    page_height = CanvasArea().height();
    PAINTNEW();
    Handle()->attach_recorder(nullptr, {});
    return false;
  }
  GPRINTER& PAINT() override {
    ++paints;
    graphics().SETLINECOLOR(12).PAINTLINE(0, 0, 100, 100);
    return *this;
  }
  DcRecorder rec;
  int pages = 0, paints = 0, page_height = 0;
};

std::string read_bytes(const std::filesystem::path& p) {
  std::string b;
  bx::platform::read_file(p, b);
  return b;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PrinterDevice, PrintsOnePagePdfWithTheCanvasInItsArea) {
  bx::test::qt_app();
  bx::test::FakePrintService service;  // no printer installed: PDF
  bx::test::TempDir dir;
  auto device = std::make_shared<PrintingDevice>();
  device->orientation = 2;
  device->pdf_file = dir.folder() + "blatt.pdf";
  OnePagePrinter p("Blatt 5", device, 22, 10, 56, -1);
  const QSize page = p.CanvasArea();
  ASSERT_GT(page.width(), page.height());  // landscape
  EXPECT_EQ((PrintArea{p._NAREAX, p._NAREAY, p._NAREAWIDTH, p._NAREAHEIGHT}), print_area(page, 22, 10, 56, -1));
  EXPECT_EQ(p.graphics().GETDEVICETYPE(), 1);
  ASSERT_TRUE(p.IsValid());
  ASSERT_TRUE(p.Start());

  EXPECT_EQ(p.pages, 1);
  EXPECT_EQ(p.paints, 1);
  // The canvas knows the page's resolution and draws from its area's lower-left corner.
  EXPECT_GT(p.graphics()._NPIXPROINCHX, 96u);
  const auto lines = p.rec.named("LineTo");
  ASSERT_FALSE(lines.empty());
  const auto moves = p.rec.named("MoveToEx");
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().args, (std::vector<std::int64_t>{p._NAREAX, p._NAREAY}));
  EXPECT_EQ(lines.back().args, (std::vector<std::int64_t>{p._NAREAX + 100, p._NAREAY + 100}));
  EXPECT_FALSE(p.rec.named("SelectClipRgn").empty());

  const std::string pdf = read_bytes(dir.path() / "blatt.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(count(pdf, "/Type /Page\n") + count(pdf, "/Type /Page\r") + count(pdf, "/Type /Page "), 1) << pdf.size();
  // Only the finished file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

namespace {

// Prints one page per copy: a filled box in the middle of the page with the canvas's fill colour,
// after which the page changes the fill colour and the world system, as a window's PAINT may.
class BoxPrinter final : public GPRINTER {
 public:
  using GPRINTER::GPRINTER;
  bool PrinterExpose(int) override {
    PAINTNEW();
    return false;
  }
  GPRINTER& PAINT() override {
    GRAPHICS& g = graphics();
    const double w = g.GETDEVICEWIDTH(), h = g.GETDEVICEHEIGHT();
    g.PAINTRECTANGLE(w / 2, h / 2, w / 2, h / 2, 1, kAnchorCentre);
    g.SETFILLCOLOR(Color(0, 255, 0)).SETWORLDSYSTEM(1000, 1000);
    return *this;
  }
};

// The pages of a PDF of two copies of one page, or a failure when there are not two or they
// differ (with the count of pixels that differ).
::testing::AssertionResult two_identical_copies(const std::vector<QImage>& pages) {
  if (pages.size() != 2) return ::testing::AssertionFailure() << pages.size() << " pages";
  if (pages[0].size() != pages[1].size()) return ::testing::AssertionFailure() << "pages of other sizes";
  int differing = 0;
  for (int y = 0; y < pages[0].height(); ++y)
    for (int x = 0; x < pages[0].width(); ++x) differing += pages[0].pixel(x, y) != pages[1].pixel(x, y) ? 1 : 0;
  if (differing > 0) {
    return ::testing::AssertionFailure() << "the copies differ in " << differing << " of "
                                         << pages[0].width() * pages[0].height() << " pixels";
  }
  return ::testing::AssertionSuccess();
}

// The PDF holds two identical pages whose middle has the colour `rgb` (0xRRGGBB, each channel
// either full or none), as far as the PDF's rendering keeps it.
void expect_identical_copies_in(const std::string& pdf, QRgb rgb) {
  const std::vector<QImage> pages = bx::test::pdf_pages(pdf);
  ASSERT_TRUE(two_identical_copies(pages)) << pdf;
  const QImage& page = pages[0];
  const QRgb middle = page.pixel(page.width() / 2, page.height() / 2);
  for (const auto& [channel, wanted] : {std::pair{qRed(middle), qRed(rgb)}, std::pair{qGreen(middle), qGreen(rgb)},
                                        std::pair{qBlue(middle), qBlue(rgb)}}) {
    if (wanted == 255) {
      EXPECT_GT(channel, 200) << std::hex << middle << " in " << pdf;
    } else {
      EXPECT_LT(channel, 60) << std::hex << middle << " in " << pdf;
    }
  }
}

}  // namespace

// The canvas is taken and set up before the job, as a printout is prepared: what was set holds
// for every copy, the pages' own changes reach no further copy, and the canvas outlives the job.
TEST(PrinterDevice, CanvasSetUpBeforeTheJobHoldsForEveryCopyAndStays) {
  bx::test::qt_app();
  bx::test::FakePrintService service;
  bx::test::TempDir dir;
  auto device = std::make_shared<PrintingDevice>();
  device->copies = 2;
  device->pdf_file = dir.folder() + "kopien.pdf";
  BoxPrinter p("Kopien", device);
  GRAPHICS& g = p.graphics();
  g.SETFILLCOLOR(Color(0, 0, 255)).SETLINECOLOR(Color(255, 0, 0));
  ASSERT_TRUE(p.Start());

  expect_identical_copies_in(device->pdf_file, 0x0000FFu);

  // The reference taken before the job is the printer's canvas still, with the page's changes.
  EXPECT_EQ(&g, &p.graphics());
  EXPECT_EQ(g.GETDEVICETYPE(), 1);
  EXPECT_EQ(g._NFILLCOLOR, 0x00FF00u);
  g.SETFILLCOLOR(Color(0, 0, 255));
  EXPECT_EQ(g._NFILLCOLOR, 0xFF0000u);

  // A second job of the same printer (written beside the first file) starts from what was set
  // since the first one, not from the first job's start.
  g.SETFILLCOLOR(Color(255, 0, 0)).SETWORLDSYSTEM(1, 1);
  const std::string first_file = device->pdf_file;
  ASSERT_TRUE(p.Start());
  ASSERT_NE(device->pdf_file, first_file);
  expect_identical_copies_in(device->pdf_file, 0xFF0000u);
}

namespace {

using Step = std::function<void(GRAPHICS&)>;

// One page per copy, drawn in a fifth of the page: `draw` draws on the canvas, then `change`
// changes it, as a window's PAINT may leave its canvas behind.
class ChangingPagePrinter final : public GPRINTER {
 public:
  ChangingPagePrinter(std::string job, std::shared_ptr<PrintingDevice> device, Step draw, Step change)
      : GPRINTER(std::move(job), std::move(device), 5, 5, 20, 20), draw_(std::move(draw)), change_(std::move(change)) {}
  bool PrinterExpose(int) override {
    PAINTNEW();
    return false;
  }
  GPRINTER& PAINT() override {
    draw_(graphics());
    change_(graphics());
    return *this;
  }

 private:
  Step draw_, change_;
};

std::vector<bx::test::ShapePoint> square(double x, double y, double size) {
  return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}};
}

// A shapefile of squares of side 30 with their lower-left corners at (at, at).
std::string squares_file(const bx::test::TempDir& dir, const std::string& stem, const std::vector<double>& at) {
  bx::test::ShapeFileWriter w;
  for (const double a : at) w.add(bx::test::parts_content(5, {square(a, a, 30)}));
  w.box({0, 0, 100, 100});
  return bx::platform::path_text(w.write(dir.path() / stem));
}

constexpr RgbValue kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;

bool has_ink(const QImage& page) {
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if ((page.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return true;
  return false;
}

// Draws every layer of the canvas, in the order the layers were opened.
void draw_layers(GRAPHICS& g) {
  if (!g._OSHAPEHANDLE) return;
  const std::vector<std::string> aliases = g._OSHAPEHANDLE->aliases();
  for (const std::string& alias : aliases) g.PAINTSHAPEFIGURES(alias);
}

}  // namespace

// Whatever a page changes on the canvas after it has drawn (drawing state, drawing area, saved
// pictures, shapefile layers with their files, settings, colours and order), the next copy starts
// from the canvas as the job found it: the copies are the same.
TEST(PrinterDevice, EveryCopyStartsFromTheCanvasAsTheJobFoundIt) {
  bx::test::qt_app();
  bx::test::FakePrintService service;
  bx::test::TempDir dir;
  const std::string a = squares_file(dir, "a", {0, 20, 40, 60});
  const std::string b = squares_file(dir, "b", {10, 50});
  const auto open_a = [&](GRAPHICS& g) {
    g.SETSHAPEFILEOBJECT("A", a).SETSHAPECOLORARRAY("A", {kRed, kGreen, kBlue, kYellow});
  };
  const Step nothing = [](GRAPHICS&) {};
  const struct {
    const char* name;
    Step before_job, draw, change;
  } cases[] = {
      {"view box", open_a, draw_layers, [](GRAPHICS& g) { g.SETSHAPESELECTBOX("A", 0, 0, 40, 40); }},
      {"layer area", open_a, draw_layers, [](GRAPHICS& g) { g.SETSHAPESELECTAREA("A", 0, 0, 500, 500); }},
      {"record choice", open_a, draw_layers, [](GRAPHICS& g) { g.SETSHAPEEXTRACTREC("A", {2, 3}, true); }},
      {"record colours", open_a, draw_layers,
       [](GRAPHICS& g) { g.SETSHAPECOLORNORMAL("A").SETSHAPECOLORARRAY("A", {kBlue, kBlue, kBlue, kBlue}); }},
      {"outlines only", open_a, draw_layers, [](GRAPHICS& g) { g.SETSHAPECOLORTRANS("A"); }},
      {"random colours",
       [&](GRAPHICS& g) { g.SETSHAPEFILEOBJECT("A", a).SETSHAPECOLORRANDOM("A"); }, draw_layers,
       [](GRAPHICS& g) { g.SETSHAPECOLORNORMAL("A").SETSHAPECOLORRANDOM("A"); }},
      {"layer closed", open_a, draw_layers, [](GRAPHICS& g) { g.SETSHAPEFILECLOSE("A"); }},
      {"layer order",
       [&](GRAPHICS& g) {
         open_a(g);
         g.SETSHAPEFILEOBJECT("B", b).SETSHAPECOLORARRAY("B", {kGreen, kGreen});
       },
       draw_layers,
       [&](GRAPHICS& g) {
         g.SETSHAPEFILECLOSE("A");
         open_a(g);  // now drawn after B, over it
       }},
      {"layer opened by the page", nothing,
       [&](GRAPHICS& g) {
         g.SETSHAPEFILEOBJECT("NEU", a).SETSHAPECOLORARRAY("NEU", {kRed, kRed, kRed, kRed});
         g.PAINTSHAPEFIGURES("NEU");
       },
       [&](GRAPHICS& g) { g.SETSHAPEFILECLOSE("NEU").SETSHAPEFILEOBJECT("NEU", b); }},
      {"font",
       nothing, [](GRAPHICS& g) { g.PAINTSTRING(100, 100, "Blatt 5 Aachen"); },
       [](GRAPHICS& g) { g.SETSTRINGFONT("Times New Roman", 40.0, 80.0, 1.0, 0.0, 30.0); }},
      {"drawing area",
       nothing, [](GRAPHICS& g) { g.SETFILLCOLOR(Color(0, 0, 255)).PAINTRECTANGLE(0, 0, 10000, 10000, 1); },
       [](GRAPHICS& g) {
         g._NPOSX += 500;
         g._NWIDTH /= 2;
       }},
      {"saved picture",
       nothing,
       [](GRAPHICS& g) {
         g.PAINTSAVEDAREA(0, 0, 1000, 1000);
         g.SETFILLCOLOR(Color(0, 0, 255)).PAINTRECTANGLE(1200, 1200, 500, 500, 1);
       },
       [](GRAPHICS& g) {
         g.SETBACKGROUNDCOLOR(Color(255, 0, 0)).INTERNGENREFRESHBMP();
         g.SETSAVEAREA(0, 0, 1000, 1000);
       }},
  };
  int job = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = std::make_shared<PrintingDevice>();
    device->copies = 2;
    device->pdf_file = dir.folder() + "kopien" + std::to_string(++job) + ".pdf";
    ChangingPagePrinter p(c.name, device, c.draw, c.change);
    c.before_job(p.graphics());
    ASSERT_TRUE(p.Start());
    const std::vector<QImage> pages = bx::test::pdf_pages(device->pdf_file);
    EXPECT_TRUE(two_identical_copies(pages));
    if (!pages.empty()) {
      EXPECT_TRUE(has_ink(pages[0])) << "the page drew nothing";
    }
  }
}

TEST(PrinterDevice, SmallAreaPrintsNothingAndABadFileLeavesNoFile) {
  bx::test::qt_app();
  bx::test::FakePrintService service;
  bx::test::TempDir dir;
  auto device = std::make_shared<PrintingDevice>();
  device->pdf_file = dir.folder() + "klein.pdf";
  // A 10-pixel-wide area: neither clip nor PAINT.
  OnePagePrinter thin("Schmal", device, 0, 0, 0, 0);
  const double ten_pixels = 1000.0 / thin.CanvasArea().width();
  OnePagePrinter p("Schmal", device, 0, 0, ten_pixels, 50);
  ASSERT_EQ(p._NAREAWIDTH, 10);
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.paints, 0);
  EXPECT_TRUE(p.rec.named("SelectClipRgn").empty());

  auto bad = std::make_shared<PrintingDevice>();
  bad->pdf_file = dir.folder() + "fehlt/x.pdf";
  OnePagePrinter q("Fehler", bad);
  EXPECT_FALSE(q.Start());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "fehlt"));
}

TEST(PrinterDevice, NamedPrinterMustExist) {
  bx::test::FakePrintService service;
  service.printers = {"Laser"};
  PrintingDevice d;
  EXPECT_TRUE(d.IsValid());
  d.printer_name = "Laser";
  EXPECT_TRUE(d.IsValid());
  d.printer_name = "Tinte";
  EXPECT_FALSE(d.IsValid());
  service.printers.clear();  // no printer: every job becomes a PDF file
  EXPECT_TRUE(d.IsValid());
}
