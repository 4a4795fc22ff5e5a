#include "library/windows/gscrollwindow.h"

#include <QEvent>
#include <QStyle>
#include <algorithm>

#include "graphics/kit/kit.h"

namespace bx::library {

namespace {

constexpr int kThumbMax = 100;

QWidget& new_client(QWidget& window) {
  auto* client = new CanvasClient(&window);
  client->setGeometry(window.rect());
  return *client;
}

QScrollBar* new_bar(QWidget& window, Qt::Orientation o) {
  auto* bar = new QScrollBar(o, &window);
  bar->setRange(0, kThumbMax);
  bar->hide();
  return bar;
}

}  // namespace

GSCROLLWINDOW::GSCROLLWINDOW(QWidget* owner, std::optional<int> nWidth, std::optional<int> nHeight)
    : QWidget(owner), CanvasWindowBase(new_client(*this)) {
  static_cast<CanvasClient&>(host()).attach(*this);
  horz_ = new_bar(*this, Qt::Horizontal);
  vert_ = new_bar(*this, Qt::Vertical);
  QObject::connect(horz_, &QScrollBar::valueChanged, this, [this](int v) { HORIZONTALSCROLL({true, 1, v}); });
  QObject::connect(vert_, &QScrollBar::valueChanged, this, [this](int v) { VERTICALSCROLL({true, 1, v}); });
  const QSize client = client_size();
  _NCANVASWIDTH = nWidth.value_or(client.width());
  _NCANVASHEIGHT = nHeight.value_or(client.height());
  _OGRAPHICS = std::make_unique<graphics::GRAPHICS>(device(), _NCANVASWIDTH, _NCANVASHEIGHT);
}

QSize GSCROLLWINDOW::client_size() const { return host().size(); }

void GSCROLLWINDOW::lay_out() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int w = std::max(width() - (vert_on_ ? extent : 0), 0);
  const int h = std::max(height() - (horz_on_ ? extent : 0), 0);
  host().setGeometry(0, 0, w, h);
  if (horz_on_) horz_->setGeometry(0, h, w, extent);
  if (vert_on_) vert_->setGeometry(w, 0, extent, h);
}

void GSCROLLWINDOW::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RESIZE();
}

void GSCROLLWINDOW::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  on_move();
}

void GSCROLLWINDOW::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  on_change(*e);
}

void GSCROLLWINDOW::RESIZE() {
  lay_out();
  TOGGLESCROLLBARS();
}

void GSCROLLWINDOW::set_thumb(QScrollBar* bar, int position) {
  if (bar == nullptr) return;
  // Setting the thumb is no scroll notice.
  const QSignalBlocker quiet(bar);
  bar->setValue(position);
}

bool GSCROLLWINDOW::toggle_once() {
  const QSize client = client_size();
  const bool horz_was = horz_on_, vert_was = vert_on_;
  if (client.width() < _NCANVASWIDTH) {
    if (!horz_on_) {
      horz_on_ = true;
      set_thumb(horz_, 0);
    }
    horz_->show();
  } else if (horz_on_) {
    horz_on_ = false;
    horz_->hide();
    if (_OGRAPHICS) _OGRAPHICS->_NSCROLLOFFSX = 0;
  }
  if (client.height() < _NCANVASHEIGHT) {
    if (!vert_on_) {
      vert_on_ = true;
      set_thumb(vert_, kThumbMax);
    }
    vert_->show();
  } else if (vert_on_) {
    vert_on_ = false;
    vert_->hide();
    if (_OGRAPHICS) _OGRAPHICS->_NSCROLLOFFSY = 0;
  }
  return horz_on_ != horz_was || vert_on_ != vert_was;
}

void GSCROLLWINDOW::TOGGLESCROLLBARS() {
  // A bar shown or removed changes the client area, and the bars are tested again on the new
  // size. Bars only appear as the area shrinks, so this settles within a few rounds.
  for (int round = 0; round < 4 && toggle_once(); ++round) lay_out();
}

void GSCROLLWINDOW::HORIZONTALSCROLL(const ScrollEvent& oScrollEvent) {
  if (!oScrollEvent.window_scroll || oScrollEvent.type == 0 || !_OGRAPHICS) return;
  const int p = oScrollEvent.position;
  if (p == _NHORZPOS) return;
  const QSize client = client_size();
  _OGRAPHICS->_NSCROLLOFFSX = graphics::whole(p * (_NCANVASWIDTH - client.width()) / 100.0);
  _OGRAPHICS->INTERNREFRESH({0, 0, client.width(), client.height()});
  _NHORZPOS = p;
}

void GSCROLLWINDOW::VERTICALSCROLL(const ScrollEvent& oScrollEvent) {
  if (!oScrollEvent.window_scroll || oScrollEvent.type == 0 || !_OGRAPHICS) return;
  const int q = kThumbMax - oScrollEvent.position;
  if (q == _NVERTPOS) return;
  const QSize client = client_size();
  _OGRAPHICS->_NSCROLLOFFSY = graphics::whole(q * (_NCANVASHEIGHT - client.height()) / 100.0);
  _OGRAPHICS->INTERNREFRESH({0, 0, client.width(), client.height()});
  _NVERTPOS = q;
}

void GSCROLLWINDOW::clip_canvas_and_client(QSize client) {
  // Clip rectangles are laid on both surfaces from the canvas's lower edge; the window's client
  // area may be higher than the canvas, so the clip starts low enough to cover it as well.
  const int low = std::min(0, _NCANVASHEIGHT - client.height());
  const int high = std::max(_NCANVASHEIGHT, client.height());
  _OGRAPHICS->SETCLIPREGION(0, low, std::max(_NCANVASWIDTH, client.width()), high - low, 0);
}

void GSCROLLWINDOW::EXPOSE(const graphics::BoundingBox* oExposeEvent) {
  if (_LRESIZEAKTIV || !_OGRAPHICS) return;
  graphics::GRAPHICS& g = *_OGRAPHICS;
  if (!g._PREFRESHMEMDC || !_LPAINTED) {
    PAINTNEW();
    _LPAINTED = true;
    // The full paint changed the whole client area, not only the exposed box.
    REPAINT();
    return;
  }
  if (oExposeEvent == nullptr) return;
  const QSize client = client_size();
  if (horz_on_) {
    const int room = _NCANVASWIDTH - client.width();
    int p = 0;
    if (room <= 0) {
      g._NSCROLLOFFSX = 0;
    } else {
      p = graphics::whole(g._NSCROLLOFFSX * 100.0 / room);
      if (p > kThumbMax) {
        g._NSCROLLOFFSX = room;
        p = kThumbMax;
      }
    }
    set_thumb(horz_, p);
  }
  if (vert_on_) {
    const int room = _NCANVASHEIGHT - client.height();
    int p = kThumbMax;
    if (room <= 0) {
      g._NSCROLLOFFSY = 0;
    } else {
      p = graphics::whole(kThumbMax - g._NSCROLLOFFSY * 100.0 / room);
      if (p <= 0) {
        g._NSCROLLOFFSY = room;
        p = 0;
      }
    }
    set_thumb(vert_, p);
  }
  clip_canvas_and_client(client);
  g.INTERNREFRESH(*oExposeEvent);
}

void GSCROLLWINDOW::erase_beyond_canvas(QSize client) {
  platform::Dc& dc = device().screen_dc();
  const platform::Brush brush = platform::Brush::solid(_OGRAPHICS->_NBACKGRCOLOR);
  const int w = client.width(), h = client.height();
  // A filled rectangle leaves out its lower row: the lower corners lie one row below the area.
  if (_NCANVASWIDTH < w) dc.fill_rect(std::max(_NCANVASWIDTH, 0), h, w, -1, brush);
  if (_NCANVASHEIGHT < h) dc.fill_rect(0, h, std::min(_NCANVASWIDTH, w), std::max(_NCANVASHEIGHT, 0) - 1, brush);
  host().update();
}

void GSCROLLWINDOW::PAINTNEW(std::optional<int> nWidth, std::optional<int> nHeight) {
  if (!_OGRAPHICS) return;
  graphics::GRAPHICS& g = *_OGRAPHICS;
  const QSize client = client_size();
  if (client.width() <= 10 || client.height() <= 10) return;
  const bool scrolled = g._NSCROLLOFFSX > 0 || g._NSCROLLOFFSY > 0;
  bool new_size = false;
  if (nWidth && *nWidth > 0 && *nWidth != _NCANVASWIDTH) {
    _NCANVASWIDTH = g._NWIDTH = *nWidth;
    new_size = true;
  }
  if (nHeight && *nHeight > 0 && *nHeight != _NCANVASHEIGHT) {
    _NCANVASHEIGHT = g._NHEIGHT = *nHeight;
    new_size = true;
  }
  if (new_size) {
    TOGGLESCROLLBARS();
    if (horz_on_) set_thumb(horz_, 0);
    if (vert_on_) set_thumb(vert_, kThumbMax);
    g._NSCROLLOFFSX = g._NSCROLLOFFSY = 0;
    _NHORZPOS = _NVERTPOS = 0;
  }
  g.INTERNSETDEVPAR();
  // The clip follows the refresh image, which INTERNSETDEVPAR renews for a new canvas size.
  clip_canvas_and_client(client);
  if (isMinimized() || !isVisible()) return;
  PAINT();
  // Drawing reaches the window without the scroll offsets; the copy from the refresh image puts
  // the scrolled section back.
  if (scrolled) g.INTERNREFRESH({0, 0, client.width(), client.height()});
  if (_NCANVASWIDTH < client.width() || _NCANVASHEIGHT < client.height()) erase_beyond_canvas(client);
}

void GSCROLLWINDOW::DESTROY() {
  CanvasWindowBase::DESTROY();
  horz_on_ = vert_on_ = false;
}

}  // namespace bx::library
