/*
 * Paints the colour table as a grid of numbered tiles and turns left clicks into a choice of
 * colour. A full paint records the tiles' boxes and the free rest of the last row; mouse releases
 * are tested against those boxes. A hit sets a flag that makes the next paint redraw only that
 * rest, in the new colour.
 */
#include "library/windows/gcolorwindow.h"

#include <cmath>

#include "graphics/globals.h"

namespace bx::library {

namespace {

constexpr const char* kCurrentColor = "Current Color";

}  // namespace

std::uint16_t GCOLORWINDOW::nCurrentColorNumber = 0;

std::string GCOLORWINDOW::caption_text(std::uint16_t number) {
  return "Color Window - Current color number is " + std::to_string(number);
}

GCOLORWINDOW::GCOLORWINDOW(QWidget* oOwner) : GCHILDAPPWINDOW(oOwner) {
  resize(512, 383);
  setWindowTitle(QString::fromLatin1(caption_text(nCurrentColorNumber)));
}

GCOLORWINDOW& GCOLORWINDOW::PAINT(graphics::GRAPHICS* oGraphics) {
  if (isMinimized()) return *this;
  if (oGraphics == nullptr) oGraphics = _OGRAPHICS.get();
  if (oGraphics == nullptr) return *this;
  graphics::GRAPHICS& g = *oGraphics;
  const int W = g.GETDEVICEWIDTH(), H = g.GETDEVICEHEIGHT();
  g.SETSTRINGFONT(32.0, 6.0, 12.0, 2.0, 0.0, 0.0);
  g.SETSTRINGSHADOW(2.0, 7.0, 7);
  g.SETLINECOLOR(16.0);
  // This short path reuses the position left by the last full paint; the font must already be set,
  // since paint_current measures its text.
  if (_LCOLORCHANGED) {
    paint_current(g);
    _LCOLORCHANGED = false;
    return *this;
  }

  // Columns C and rows R: the smallest near-square grid that holds every colour.
  const int N = static_cast<int>(graphics::aColorArray.size());
  int C = static_cast<int>(std::sqrt(static_cast<double>(N)));
  while ((C + 1) * (C + 1) <= N) ++C;  // the whole square root, safe from rounding
  int R = C;
  // For 20 colours C is 4 and 4 x 5 suffices; 21 need 5 x 5.
  if (C * C < N) {
    R = C + 1;
    if (C * (C + 1) < N) C = C + 1;
  }
  if (C <= 0) C = R = 1;
  const int w0 = W / C, h0 = H / R;
  const int remW = W - C * w0, remH = H - R * h0;

  boxes_.clear();
  int i = 0, x = 0, y = H - 1, r = 0;
  bool complete = false;
  for (int j = 1; j <= R && !complete; ++j) {
    r = j == R ? y : (j < remH ? h0 + 1 : h0);
    x = 0;
    for (int k = 1; k <= C; ++k) {
      if (++i > N) {
        complete = true;
        break;
      }
      g.SETFILLCOLOR(static_cast<double>(i));
      // The last column takes what is left: 512 pixels in 5 columns give steps of 103, 102, 102,
      // 102 and 102. Tiles are drawn one pixel larger than their step, so neighbours share a
      // border line.
      const int u = k == C ? W - x - 1 : (k < remW ? w0 + 1 : w0);
      g.PAINTRECTANGLE(x, y, u + 1, r + 1, 1, graphics::kAnchorUpperLeft);
      g.PAINTSTRING(x + u / 2, y - r / 2, std::to_string(i), graphics::kAnchorCentre);
      boxes_.push_back({x, y, u + 1, r + 1});
      x += u;
    }
    // When the colours run out, y stays at the upper edge of the unfinished row for the current
    // tile.
    if (!complete) y -= r;
  }
  // The rest of the row in which the grid ended.
  _NCURRENTX = x;
  _NCURRENTY = y;
  _NCURRENTWIDTH = W - x - 1;
  _NCURRENTHEIGHT = r;
  paint_current(g);
  return *this;
}

void GCOLORWINDOW::paint_current(graphics::GRAPHICS& g) {
  g.SETFILLCOLOR(static_cast<double>(nCurrentColorNumber));
  g.PAINTRECTANGLE(_NCURRENTX, _NCURRENTY, _NCURRENTWIDTH + 1, _NCURRENTHEIGHT + 1, 1, graphics::kAnchorUpperLeft);
  if (_NCURRENTWIDTH > g.GETSTRINGWIDTH(kCurrentColor))
    g.PAINTSTRINGSHADOW(_NCURRENTX + _NCURRENTWIDTH / 2, _NCURRENTY - _NCURRENTHEIGHT / 2, kCurrentColor,
                        graphics::kAnchorCentre);
}

GCOLORWINDOW& GCOLORWINDOW::MOUSEBUTTONUP(Qt::MouseButton button, int X, int Y) {
  if (button != Qt::LeftButton) return *this;
  std::size_t hit = 0;
  for (std::size_t n = 0; n < boxes_.size(); ++n) {
    const ColorBox& b = boxes_[n];
    // A box reaches down from y; on a shared border the lower number wins, being found first.
    if (b.x <= X && X < b.x + b.width && b.y - b.height < Y && Y <= b.y) {
      hit = n + 1;
      break;
    }
  }
  if (hit == 0 || hit == static_cast<std::size_t>(nCurrentColorNumber)) return *this;
  nCurrentColorNumber = static_cast<std::uint16_t>(hit);
  setWindowTitle(QString::fromLatin1(caption_text(nCurrentColorNumber)));
  _LCOLORCHANGED = true;
  PAINTNEW();
  COLORCHANGED(nCurrentColorNumber);
  return *this;
}

void GCOLORWINDOW::mouseReleaseEvent(QMouseEvent* e) {
  GCHILDAPPWINDOW::mouseReleaseEvent(e);
  const QPoint p = e->position().toPoint();
  // Qt counts y downward: in a window 383 high, 0 becomes 382.
  MOUSEBUTTONUP(e->button(), p.x(), height() - 1 - p.y());
}

GCOLORWINDOW& GCOLORWINDOW::DESTROY() {
  // Without boxes a later release hits no tile and causes no repaint.
  boxes_.clear();
  CanvasWindowBase::DESTROY();
  return *this;
}

}  // namespace bx::library
