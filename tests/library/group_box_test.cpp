#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "library/controls/gtransgroupbox.h"
#include "library/controls/sys_colors.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

class TransparentControlsTest : public ::testing::Test {
 protected:
  TransparentControlsTest() {
    test::qt_app();
    owner_ = std::make_unique<QWidget>();
    owner_->resize(300, 200);
    QPalette pal = owner_->palette();
    pal.setColor(QPalette::Window, QColor(kOwner));
    owner_->setPalette(pal);
    owner_->setAutoFillBackground(true);
  }
  QImage render() { return owner_->grab().toImage(); }

  static constexpr QRgb kOwner = qRgb(0, 160, 0);
  std::unique_ptr<QWidget> owner_;
};

TEST_F(TransparentControlsTest, GroupBoxDrawsAnEtchedFrameWithCaptionGapOverTheOwner) {
  const QRect r(20, 30, 150, 80);
  auto* box = new GTRANSGROUPBOX(owner_.get(), r, "Lage");
  const QRgb dark = sys_color(COLOR_BTNSHADOW).rgb();
  const QRgb light = sys_color(COLOR_BTNHIGHLIGHT).rgb();
  const QFontMetrics fm(box->caption_font());
  const int m = fm.height() / 2;
  const int tw = fm.horizontalAdvance(QStringLiteral("Lage"));
  const QImage img = render();
  const auto at = [&](int x, int y) { return img.pixel(r.x() + x, r.y() + y); };
  EXPECT_EQ(at(75, 40), kOwner) << "the owner's background shows inside";
  EXPECT_EQ(at(0, 40), dark);
  EXPECT_EQ(at(1, 40), light);
  EXPECT_EQ(at(149, 40), dark);
  EXPECT_EQ(at(150, 40), light) << "one pixel right of the rectangle";
  EXPECT_EQ(at(75, 80), dark);
  EXPECT_EQ(at(75, 81), light) << "two pixels below the rectangle";
  EXPECT_EQ(at(3, m), dark);
  EXPECT_EQ(at(5, m), dark);
  EXPECT_EQ(at(7, m), kOwner) << "gap before the caption";
  EXPECT_EQ(at(12 + tw, m), kOwner) << "gap after the caption";
  EXPECT_EQ(at(14 + tw, m), dark);
  // The box takes no mouse input: a click inside reaches the owner.
  EXPECT_EQ(owner_->childAt(r.x() + 75, r.y() + 40), nullptr);
}

TEST_F(TransparentControlsTest, GroupBoxCaptionChangesAndFont) {
  const QRect r(20, 30, 150, 80);
  auto* box = new GTRANSGROUPBOX(owner_.get(), r, "Lage");
  box->set_caption("");
  const int m = QFontMetrics(box->caption_font()).height() / 2;
  EXPECT_EQ(render().pixel(r.x() + 7, r.y() + m), sys_color(COLOR_BTNSHADOW).rgb()) << "no caption, no gap";

  QFont bold("Liberation Sans");
  bold.setPixelSize(14);
  bold.setBold(true);
  box->setFont(bold);
  EXPECT_TRUE(box->caption_font().bold());
  EXPECT_EQ(box->caption_font().pixelSize(), 14);

  box->set_caption("Lage");
  box->set_text_color(QColor(0, 0, 255));
  const QImage img = render();
  bool blue = false;
  for (int y = r.y(); y < r.y() + 2 * m + 2; ++y)
    for (int x = r.x() + 10; x < r.x() + 60; ++x) blue = blue || img.pixel(x, y) == qRgb(0, 0, 255);
  EXPECT_TRUE(blue) << "caption in the text colour";
}

// A caption in a font taller than the caption strip: once its text changes, what the window shows
// holds nothing of the old caption, its lower part included. Read from the window's backing
// store, which keeps what was painted, not from a fresh rendering.
TEST_F(TransparentControlsTest, GroupBoxCaptionChangeErasesATallOldCaptionWhole) {
  const QRect r(20, 30, 250, 120);
  auto* box = new GTRANSGROUPBOX(owner_.get(), r, "WWWW");
  QFont tall("Liberation Sans");
  tall.setPixelSize(48);
  box->setFont(tall);
  box->set_text_color(QColor(0, 0, 255));
  const int height = QFontMetrics(box->caption_font(), box).height();
  ASSERT_GT(height, 30);
  owner_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(owner_.get()));
  // Caption pixels: blue, or blue blended into the owner's green; the frame's greys have as much
  // red as blue.
  const auto caption_pixels = [&](int from_y) {
    QApplication::processEvents();
    const QImage shown = owner_->screen()->grabWindow(owner_->winId()).toImage();
    int n = 0;
    for (int y = r.y() + from_y; y < r.y() + height; ++y)
      for (int x = r.x(); x < r.right(); ++x) n += qBlue(shown.pixel(x, y)) > 60 && qRed(shown.pixel(x, y)) < 30;
    return n;
  };
  ASSERT_GT(caption_pixels(30), 20) << "the old caption reaches below the strip";
  box->set_caption("");
  EXPECT_EQ(caption_pixels(0), 0) << "a part of the old caption stayed";
}

TEST_F(TransparentControlsTest, GroupBoxClearHasTheOwnerRepaintTheCaptionStrip) {
  // An owner that records what it is asked to repaint.
  struct Owner : QWidget {
    QRegion painted;
    void paintEvent(QPaintEvent* e) override { painted += e->region(); }
  };
  Owner owner;
  owner.resize(300, 200);
  const QRect r(20, 30, 150, 80);
  auto* box = new GTRANSGROUPBOX(&owner, r, "Lage");
  owner.show();
  QApplication::processEvents();
  owner.painted = {};
  EXPECT_EQ(&box->PAINTCLEAR(), box);
  QApplication::processEvents();
  EXPECT_TRUE(owner.painted.contains(QRect(r.x(), r.y(), r.width(), 30)));
  EXPECT_FALSE(owner.painted.contains(QPoint(r.x() + 5, r.y() + 40))) << "only the caption strip";
}

TEST_F(TransparentControlsTest, IconTakesTheSystemIconSizeAndNoInput) {
  auto* icon = new GTRANSFIXEDICON(owner_.get(), QRect(40, 40, 10, 12));
  EXPECT_EQ(icon->size(), QSize(icon->icon_width(), icon->icon_height()));
  EXPECT_EQ(icon->icon_width(), 32);
  EXPECT_EQ(owner_->childAt(45, 45), nullptr);

  // Without a name: the question-mark icon is drawn.
  QImage img = render();
  int drawn = 0;
  for (int y = 40; y < 72; ++y)
    for (int x = 40; x < 72; ++x) drawn += img.pixel(x, y) != kOwner ? 1 : 0;
  EXPECT_GT(drawn, 50);
  // Corners of the icon square stay the owner's background.
  EXPECT_EQ(img.pixel(40, 40), kOwner);

  // A name that names no icon draws nothing.
  icon->set_icon_name("gibtsnicht");
  img = render();
  for (int y = 40; y < 72; ++y)
    for (int x = 40; x < 72; ++x) ASSERT_EQ(img.pixel(x, y), kOwner);

  // The program's icon resource by its name in any case: the application icon, whose middle is
  // red and whose corner pixels are transparent.
  icon->set_icon_name("icoApp_ui");
  img = render();
  EXPECT_EQ(img.pixel(40 + 15, 40 + 15), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(40, 40), kOwner);

  // An icon of the form's own, drawn at the system icon size; its transparent pixels show the owner.
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  icon->set_icon(QIcon(QPixmap::fromImage(picture)));
  img = render();
  EXPECT_EQ(img.pixel(40 + 4, 40 + 4), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(40 + 12, 40 + 12), qRgb(255, 0, 0)) << "scaled to 32 x 32";
  EXPECT_EQ(img.pixel(40 + 24, 40 + 24), kOwner);
}

TEST_F(TransparentControlsTest, GroupBoxCaptionLooksAsQtDrawsTheStringInTheSameFont) {
  QFont label(QStringLiteral("Arial"), 8);
  label.setBold(true);
  for (const char* caption : {"Passende TK25 mit Eckkoordinaten", "Ortschaft und politische Einheiten"}) {
    auto box = std::make_unique<GTRANSGROUPBOX>(owner_.get(), QRect(0, 0, 290, 60), caption);
    box->setFont(label);
    box->set_text_color(Qt::black);
    const QImage drawn = render();
    // Qt's own drawing of the string in the control's font without antialiasing, at the
    // caption's place.
    label.setStyleStrategy(QFont::NoAntialias);
    QImage wanted(owner_->size(), QImage::Format_RGB32);
    wanted.fill(kOwner);
    {
      QPainter p(&wanted);
      p.setFont(label);
      p.setPen(Qt::black);
      p.drawText(QPoint(10, QFontMetrics(label).ascent()), QString::fromLatin1(caption));
    }
    // The caption's rows above the frame line, across the gap that the frame leaves for it.
    const QFontMetrics fm(label);
    const int m = fm.height() / 2;
    const int right = 13 + fm.horizontalAdvance(QString::fromLatin1(caption));
    int differing = 0;
    for (int y = 0; y < m; ++y)
      for (int x = 7; x <= right; ++x) differing += drawn.pixel(x, y) != wanted.pixel(x, y);
    EXPECT_EQ(differing, 0) << caption;
  }
}

// The caption is drawn without antialiasing: its area shows the text colour and the owner's
// background and no colour between them, in every font the forms give their group boxes.
TEST_F(TransparentControlsTest, GroupBoxCaptionHoldsOnlyTheTextColourAndTheBackground) {
  const QRgb text = qRgb(0, 0, 128);
  for (const auto& [family, points] : std::vector<std::pair<const char*, int>>{{"Arial", 8}, {"Arial", 12}, {"Times New Roman", 10}}) {
    QFont font{QString::fromLatin1(family), points};
    font.setBold(true);
    auto box = std::make_unique<GTRANSGROUPBOX>(owner_.get(), QRect(20, 30, 250, 80), "Ortschaft und Gemeinde");
    box->setFont(font);
    box->set_text_color(QColor(text));
    const QImage img = render();
    const QFontMetrics fm(box->caption_font(), box.get());
    const QRect caption = QRect(10, 0, fm.horizontalAdvance(box->caption()), fm.height()).translated(box->pos());
    std::set<QRgb> colours;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x) colours.insert(img.pixel(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{text, kOwner})) << family << " " << points << ": " << colours.size() << " colours";
  }
}

}  // namespace
}  // namespace bx::library
