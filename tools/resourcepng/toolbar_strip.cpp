#include "toolbar_strip.h"

#include <QPainter>
#include <QPolygon>
#include <array>
#include <string_view>

namespace bx::resourcepng {

namespace {

const QColor kGrey(192, 192, 192);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);

// A 3 x 5 pixel font for the letters of the list pictures.
struct Glyph {
  char letter;
  std::array<std::string_view, 5> rows;
};
constexpr std::array<Glyph, 16> kGlyphs{{
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'N', {"#.#", "###", "###", "#.#", "#.#"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'W', {"#.#", "#.#", "#.#", "###", "#.#"}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
}};

class Strip {
 public:
  Strip() : image_(kToolbarPictures * kToolbarPictureSize, kToolbarPictureSize, QImage::Format_RGB32) {
    image_.fill(kGrey);
  }
  QImage take() { return image_; }

  // Sets a pixel of picture k (from 1) at (x, y) inside it.
  void dot(int k, int x, int y, const QColor& c) {
    if (x >= 0 && x < kToolbarPictureSize && y >= 0 && y < kToolbarPictureSize)
      image_.setPixelColor((k - 1) * kToolbarPictureSize + x, y, c);
  }
  void hline(int k, int x1, int x2, int y, const QColor& c) {
    for (int x = x1; x <= x2; ++x) dot(k, x, y, c);
  }
  void vline(int k, int x, int y1, int y2, const QColor& c) {
    for (int y = y1; y <= y2; ++y) dot(k, x, y, c);
  }
  void frame(int k, int x1, int y1, int x2, int y2, const QColor& c) {
    hline(k, x1, x2, y1, c);
    hline(k, x1, x2, y2, c);
    vline(k, x1, y1, y2, c);
    vline(k, x2, y1, y2, c);
  }
  void box(int k, int x1, int y1, int x2, int y2, const QColor& c) {
    for (int y = y1; y <= y2; ++y) hline(k, x1, x2, y, c);
  }
  // Letters of the 3 x 5 font, one pixel apart, starting at (x, y).
  void text(int k, int x, int y, std::string_view letters, const QColor& c) {
    for (const char ch : letters) {
      for (const Glyph& g : kGlyphs) {
        if (g.letter != ch) continue;
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if (g.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#') dot(k, x + col, y + row, c);
      }
      x += 4;
    }
  }
  // Two rows of letters, the upper one red, the lower one blue, centred.
  void two_rows(int k, std::string_view upper, std::string_view lower) {
    text(k, centre(upper), 2, upper, kRed);
    text(k, centre(lower), 9, lower, kBlue);
  }
  // A pattern of red and blue squares under a word (pictures 6 and 7).
  void pattern_word(int k, std::string_view word) {
    for (int y = 8; y < 15; y += 2)
      for (int x = 1; x < 15; x += 2) dot(k, x, y, ((x + y) / 2) % 2 == 0 ? kRed : kBlue);
    text(k, centre(word), 1, word, kBlack);
  }
  // An arrow from the centre: dx, dy is its direction.
  void arrow(int k, int dx, int dy) {
    for (int i = -5; i <= 5; ++i) {
      const int x = 7 + i * dx;
      const int y = 7 + i * dy;
      dot(k, x, y, kBlue);
      dot(k, x + dy, y + dx, kBlue);
    }
    for (int i = 0; i < 5; ++i) {  // the head
      for (int j = -i; j <= i + 1; ++j) {
        const int along = 5 - i;
        dot(k, 7 + along * dx + j * dy, 7 + along * dy + j * dx, kBlack);
      }
    }
  }

 private:
  static int centre(std::string_view s) { return (kToolbarPictureSize - (static_cast<int>(s.size()) * 4 - 1)) / 2; }
  QImage image_;
};

}  // namespace

QImage draw_toolbar_strip() {
  Strip s;
  // 1: a bold small i
  s.box(1, 6, 2, 8, 4, kBlue);
  s.box(1, 6, 6, 8, 13, kBlue);
  s.hline(1, 5, 9, 13, kBlue);
  s.hline(1, 5, 6, 6, kBlue);
  // 2 to 5: arrows up, right, down, left
  s.arrow(2, 0, -1);
  s.arrow(3, 1, 0);
  s.arrow(4, 0, 1);
  s.arrow(5, -1, 0);
  // 6, 7: letters over a red and blue pattern
  s.pattern_word(6, "DAT");
  s.pattern_word(7, "WEI");
  // 8: one sheet frame with a red point
  s.frame(8, 2, 2, 13, 13, kBlack);
  s.box(8, 7, 7, 8, 8, kRed);
  // 9: 2 x 2 sheets, red point at the common corner
  s.frame(9, 1, 1, 14, 14, kBlack);
  s.hline(9, 1, 14, 7, kBlack);
  s.vline(9, 7, 1, 14, kBlack);
  s.box(9, 6, 6, 8, 8, kRed);
  // 10: 3 x 3 sheets, red point in the middle sheet
  s.frame(10, 0, 0, 15, 15, kBlack);
  for (const int v : {5, 10}) {
    s.hline(10, 0, 15, v, kBlack);
    s.vline(10, v, 0, 15, kBlack);
  }
  s.box(10, 7, 7, 8, 8, kRed);
  // 11: blue place bars with black markers and a red point
  for (const int y : {3, 8, 13}) {
    s.hline(11, 4, 14, y, kBlue);
    s.box(11, 1, y - 1, 2, y, kBlack);
  }
  s.box(11, 10, 7, 11, 9, kRed);
  // 12: grid of small squares with one red square
  for (int y = 1; y < 15; y += 4)
    for (int x = 1; x < 15; x += 4) s.frame(12, x, y, x + 2, y + 2, kBlack);
  s.box(12, 9, 5, 11, 7, kRed);
  // 13: nested sheet frames
  s.frame(13, 0, 0, 15, 15, kBlack);
  s.frame(13, 3, 3, 12, 12, kBlue);
  s.frame(13, 6, 6, 9, 9, kRed);
  // 14: outline of Germany with a red point
  const std::array<QPoint, 15> outline{{{6, 0}, {9, 1}, {11, 2}, {14, 3}, {14, 6}, {12, 8}, {13, 11}, {11, 13},
                                        {12, 15}, {6, 15}, {3, 13}, {2, 10}, {1, 6}, {3, 3}, {5, 2}}};
  {
    QImage picture(kToolbarPictureSize, kToolbarPictureSize, QImage::Format_RGB32);
    picture.fill(kGrey);
    QPainter p(&picture);
    p.setPen(kNavy);
    p.drawPolygon(QPolygon(QList<QPoint>(outline.begin(), outline.end())));
    p.end();
    for (int y = 0; y < kToolbarPictureSize; ++y)
      for (int x = 0; x < kToolbarPictureSize; ++x)
        if (picture.pixelColor(x, y) != kGrey) s.dot(14, x, y, kBlack);
    s.box(14, 7, 8, 8, 9, kRed);
  }
  // 15 to 23: red letters over blue letters; 20 between black brackets
  s.two_rows(15, "TK", "LND");
  s.two_rows(16, "TK", "RBZ");
  s.two_rows(17, "ORT", "LND");
  s.two_rows(18, "ORT", "RBZ");
  s.two_rows(19, "ORT", "KRS");
  s.text(20, 2, 5, "ECK", kRed);
  for (const int x : {0, 15}) s.vline(20, x, 3, 11, kBlack);
  s.hline(20, 0, 1, 3, kBlack);
  s.hline(20, 0, 1, 11, kBlack);
  s.hline(20, 14, 15, 3, kBlack);
  s.hline(20, 14, 15, 11, kBlack);
  s.two_rows(21, "TK", "KRS");
  s.two_rows(22, "GEO", "LIST");
  s.two_rows(23, "ECK", "LIST");
  return s.take();
}

}  // namespace bx::resourcepng
