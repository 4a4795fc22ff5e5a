#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "library/boxes/waitbox.h"
#include "library/text/fast_string.h"
#include "platform/qt/qtext.h"
#include "support/fake_clock.h"
#include "support/fake_screen.h"
#include "support/qt_app.h"

using namespace bx::library;

namespace {

class WaitBox : public ::testing::Test {
 protected:
  void SetUp() override { bx::test::qt_app(); }
  bx::test::FakeClock clock_;
  bx::test::FakeScreen screen_;
};

TEST_F(WaitBox, CountDownInTheCaptionTickByTick) {
  WAITBOX box(nullptr, "Meldung", "Text", 15, 300, {}, true, true, true);
  box.SHOW();
  EXPECT_EQ(box.caption(), "Meldung -- 15");
  for (int tick = 1; tick <= 14; ++tick) {
    clock_.advance(1000);
    EXPECT_EQ(box.caption(), "Meldung -- " + std::to_string(15 - tick));
    EXPECT_TRUE(box.isVisible());
  }
  clock_.advance(1000);  // the fifteenth tick ends the box: hidden, not gone
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.TIMER(), 0);
  clock_.advance(3000);
  EXPECT_EQ(box.TIMER(), 0);  // never below 0

  box.RESETTIMER();
  box.show();
  EXPECT_EQ(box.caption(), "Meldung -- 15");
  clock_.advance(1000);
  EXPECT_EQ(box.caption(), "Meldung -- 15");
  clock_.advance(14000);
  EXPECT_EQ(box.caption(), "Meldung -- 1");
  EXPECT_TRUE(box.isVisible());
  clock_.advance(1000);  // the sixteenth tick after the reset
  EXPECT_FALSE(box.isVisible());
  // The hidden box keeps its timer: shown again, the next tick hides it again.
  box.show();
  clock_.advance(1000);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(WaitBox, CaptionFromTitleAndCountDown) {
  EXPECT_EQ(WAITBOX(nullptr, "Titel", "x", 15).caption(), "Titel -- 15");
  EXPECT_EQ(WAITBOX(nullptr, "Titel", "x").caption(), "Titel");
  EXPECT_EQ(WAITBOX(nullptr, std::nullopt, "x", 15).caption(), "15");
  EXPECT_EQ(WAITBOX(nullptr, std::nullopt, "x").caption(), "0");
}

TEST_F(WaitBox, TextIsCutIntoLines) {
  using V = std::vector<std::string>;
  const struct {
    std::optional<std::string> text;
    V lines;
  } cases[] = {
      {std::nullopt, {"Wait! "}},
      {"", {"Wait! "}},
      {"  \r\n ", {"Wait! "}},
      {"eins<LF>zwei", {"eins ", "zwei "}},
      {"eins<lf>zwei", {"eins ", "zwei "}},
      {"eins\r\nzwei", {"eins ", "zwei "}},
      {"eins\nzwei", {"eins ", "zwei "}},
      {"eins<Lf>zwei", {"eins<Lf>zwei "}},
      {"eins\rzwei", {"eins\rzwei "}},
      {"eins\n", {"eins ", ""}},
      {"eins\n\nzwei", {"eins ", "", "zwei "}},
      {"   a    b   \n  c ", {"a b ", "c "}},
  };
  WAITBOX box(nullptr, "T", std::nullopt);
  for (const auto& c : cases) {
    box.SETTEXT(c.text);
    EXPECT_EQ(box.lines(), c.lines) << c.text.value_or("(none)");
  }
  box.SETTEXT("eins\nzwei");
  EXPECT_EQ(bx::platform::from_qstring(box.text_control().text()), "eins \nzwei \n");
}

TEST_F(WaitBox, WordsWrapAtTheWidth) {
  WAITBOX box(nullptr, "T", std::nullopt, 0, 50);  // below 100: wraps at 100 pixels
  const std::string text = "Die Datenbank wird neu indiziert und das kann eine Weile dauern bitte warten";
  box.SETTEXT(text);
  const auto& lines = box.lines();
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    ASSERT_EQ(line.back(), ' ');
    line.pop_back();
    EXPECT_LE(box.text_width(line), 100) << line;
    joined += lines[i];
    // The next word would not have fitted on this line.
    if (i + 1 < lines.size()) {
      EXPECT_GT(box.text_width(lines[i] + FASTTOKENWHITECOUNT3(lines[i + 1], " ", 1)), 100) << line;
    }
  }
  EXPECT_EQ(joined, text + " ");

  WAITBOX wide(nullptr, "T", text);  // default width 400
  EXPECT_LT(wide.lines().size(), lines.size());
}

TEST_F(WaitBox, AWordWiderThanTheBoxIsShortenedInItsMiddle) {
  WAITBOX box(nullptr, "T", std::nullopt, 0, 100);
  const std::string word = "Anfang" + std::string(40, 'm') + "Schluss";
  box.SETTEXT("kurz " + word + " ende\n" + word);
  const auto& lines = box.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "kurz ");
  for (const auto& cut : {lines[1], lines[3]}) {
    EXPECT_EQ(cut.rfind("Anf", 0), 0u) << cut;
    EXPECT_EQ(cut.substr(cut.size() - 3), "uss");
    EXPECT_NE(cut.find("..."), std::string::npos);
    EXPECT_LE(box.text_width(cut), 100);
  }
  EXPECT_EQ(lines[2], "ende ");
  EXPECT_EQ(lines[4], "");  // the shortened last word leaves an empty line
}

// A path that the text names stays whole on one line of the box, blanks in it or not, wherever
// the words before it end; a path wider than the box stands alone, shortened in its middle.
TEST_F(WaitBox, APathStaysWholeOnItsLine) {
  const std::string path = "/home/anna/Meine Karten/\xDC" "bersicht.pdf";
  const std::string lead = "Die Datei kann nicht geschrieben werden, denn der Ordner ist voll und";
  WAITBOX box(nullptr, "T", std::nullopt, 0, 300);
  for (std::size_t cut = 0; cut != std::string::npos; cut = lead.find(' ', cut + 1)) {
    const std::string text = lead.substr(0, cut) + " " + path + " fehlt.";
    SCOPED_TRACE(text);
    box.SETTEXT(text);
    const auto& lines = box.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(path) != l.npos; }))
        << testing::PrintToString(lines);
    std::string words;
    for (const std::string& line : lines) words += line;
    EXPECT_EQ(FASTTOKENWHITEARRAY(words, " ", 100), FASTTOKENWHITEARRAY(text, " ", 100));
  }
  WAITBOX wide(nullptr, "T", "Der Ordner /home/anna/" + std::string(60, 'x') + "/Meine Karten/Ende.pdf fehlt.");
  const auto& lines = wide.lines();
  ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "Der Ordner ");
  EXPECT_EQ(lines[1].rfind("/home/anna/xx", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("xx...xx"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].substr(lines[1].size() - 15), "Karten/Ende.pdf") << lines[1];
  EXPECT_LE(wide.text_width(lines[1]), 400);
  EXPECT_EQ(lines[2], "fehlt. ");
}

TEST_F(WaitBox, LayoutWithPictureAndFixedWidth) {
  QPixmap bitmap(64, 64);
  bitmap.fill(Qt::red);
  WAITBOX box(nullptr, "T", "Kurz", 15, 300, bitmap, true, true, true);
  const int line_height = QFontMetrics(box.font()).height();
  const int text_width = box.text_width("Kurz ");
  ASSERT_LT(line_height + 20, 64);  // the picture is taller than the text
  EXPECT_EQ(box.size(), QSize(300 + 20 + 64 + 10, 64));
  const int d = (64 - (line_height + 20)) / 2;
  // Text from the lower-left corner at (10, 10 + d); Qt counts from the top.
  EXPECT_EQ(box.text_control().geometry(), QRect(10, 64 - line_height - (10 + d), text_width, line_height));
  ASSERT_NE(box.picture_control(), nullptr);
  const int picture_y = 10 + d + line_height / 2 - 32;
  EXPECT_EQ(box.picture_control()->geometry(), QRect(320, 64 - 64 - picture_y, 64, 64));

  // Without fixed width the box fits the text; the picture on the left moves the text right.
  WAITBOX fitted(nullptr, "T", "Kurz", 0, 300, bitmap, false, false);
  EXPECT_EQ(fitted.width(), text_width + 20 + 64 + 10);
  EXPECT_EQ(fitted.text_control().x(), 64 + 20);
  EXPECT_EQ(fitted.picture_control()->x(), 10);
  WAITBOX plain(nullptr, "T", "Kurz\nZweite Zeile");
  EXPECT_EQ(plain.size(), QSize(plain.text_width("Zweite Zeile ") + 20, 2 * line_height + 20));
  EXPECT_EQ(plain.picture_control(), nullptr);
}

// A picture given as the number of an icon resource: the icon, shown at 32 x 32, and the
// window's icon; a number that names no icon, or one of 0 or less, gives no picture.
TEST_F(WaitBox, PictureFromAnIconResourceNumber) {
  WAITBOX numbered(nullptr, "T", "Kurz", 0, 300, 7);
  ASSERT_NE(numbered.picture_control(), nullptr);
  EXPECT_EQ(numbered.picture_control()->size(), QSize(32, 32));
  EXPECT_EQ(numbered.picture_control()->pixmap().toImage().pixel(16, 16), qRgb(0, 128, 0));
  EXPECT_EQ(numbered.windowIcon().pixmap(16, 16).toImage().pixel(8, 8), qRgb(0, 128, 0));
  for (const int unknown : {99, 0, -7}) {
    WAITBOX none(nullptr, "T", "Kurz", 0, 300, unknown);
    EXPECT_EQ(none.picture_control(), nullptr) << unknown;
    EXPECT_EQ(none.width(), none.text_width("Kurz ") + 20) << unknown;
  }
}

TEST_F(WaitBox, MinimumDisplayTime) {
  WAITBOX box(nullptr, "T", "erste", 15, 300, {}, false, false, true, 3);
  const auto before_first_tick = clock_.now_ms();
  box.SETTEXT("sofort");  // elapsed 0 < 3: waits the whole 3 seconds
  EXPECT_EQ(clock_.now_ms() - before_first_tick, 3000);
  EXPECT_EQ(box.caption(), "T -- 12");  // the count-down went on during the wait

  box.RESETTIMER();
  clock_.advance(1000);  // elapsed 0
  clock_.advance(1000);  // elapsed 1
  const auto start = clock_.now_ms();
  box.SETTEXT("zweite");
  EXPECT_EQ(clock_.now_ms() - start, 2000);
  EXPECT_EQ(box.lines(), std::vector<std::string>{"zweite "});
  const auto later = clock_.now_ms();
  box.SETTEXT("dritte");  // 3 seconds have passed: no wait
  EXPECT_EQ(clock_.now_ms(), later);
  box.RESETTIMER();  // elapsed -1 counts as 0: the full minimum again
  const auto reset = clock_.now_ms();
  box.SETTEXT("vierte");
  EXPECT_EQ(clock_.now_ms() - reset, 3000);

  struct NoWait {
    bool hide_on_close;
    int min_seconds;
  };
  for (const NoWait c : {NoWait{false, 3}, NoWait{true, 15}, NoWait{true, 20}}) {
    WAITBOX other(nullptr, "T", "erste", 15, 300, {}, false, false, c.hide_on_close, c.min_seconds);
    const auto t = clock_.now_ms();
    other.SETTEXT("zweite");
    EXPECT_EQ(clock_.now_ms(), t);
  }
}

TEST_F(WaitBox, ClosingHidesOrCloses) {
  {
    WAITBOX box(nullptr, "T", "x", 15, std::nullopt, {}, false, false, true);
    box.SHOW();
    EXPECT_TRUE(box.close() == false);  // refused: the box only hides
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(clock_.running_timers(), 1);
  }
  EXPECT_EQ(clock_.running_timers(), 0);  // freed with the box
  WAITBOX box(nullptr, "T", "x", 15);
  box.SHOW();
  EXPECT_TRUE(box.close());
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(clock_.running_timers(), 0);

  // DESTROY ends a box that only hides itself, before the object is deleted.
  WAITBOX kept(nullptr, "T", "x", 15, std::nullopt, {}, false, false, true);
  kept.SHOW(3);  // a show state changes nothing
  EXPECT_TRUE(kept.isVisible());
  EXPECT_EQ(clock_.running_timers(), 1);
  EXPECT_EQ(&kept.DESTROY(), &kept);
  EXPECT_FALSE(kept.isVisible());
  EXPECT_EQ(clock_.running_timers(), 0);
}

TEST_F(WaitBox, ShowCentresOnTheScreenAndHandlesEvents) {
  screen_.primary = {1000, 800};
  WAITBOX box(nullptr, "T", "x");
  const int processed = clock_.processed;
  box.SHOW();
  EXPECT_EQ(clock_.processed, processed + 1);
  EXPECT_EQ(box.frameGeometry().center().x() / 10, 50);
}

}  // namespace
