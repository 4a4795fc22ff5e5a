/*
 * Builds a grid of panes from nested splitters and keeps the windows placed in it fitted to their
 * panes. A vertical splitter stacks one horizontal splitter per row, and each row holds its panes.
 * A size change runs down from the split window through the view, the row stack and the rows to
 * the panes and their windows. A new grid rebuilds all splitters and carries the windows over by
 * pane number. GSPLITWINDOW stops that chain at its top with a flag while the border is dragged;
 * the end of the drag clears the flag, lays out once and repaints.
 */
#include "library/windows/split_window.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QSplitterHandle>

#include "library/windows/canvas_window.h"
#include "library/windows/form_windows.h"

namespace bx::library {

namespace {

bool has_paintnew(const QWidget* w) { return dynamic_cast<const CanvasWindowBase*>(w) != nullptr; }
bool is_data_window(const QWidget* w) { return dynamic_cast<const GDATAWINDOW*>(w) != nullptr; }

// A split bar: releasing the mouse on it is a mouse release on the split view.
class SplitBar final : public QSplitterHandle {
 public:
  SplitBar(Qt::Orientation o, QSplitter* parent, SplitView& view) : QSplitterHandle(o, parent), view_(view) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The base class goes first: a splitter without opaque resizing moves its panes only on
    // release, and the repaint has to see their final sizes.
    QSplitterHandle::mouseReleaseEvent(e);
    view_.MOUSEBUTTONUP();
  }

 private:
  // The split view that holds this bar's splitter as a Qt child, so the bar goes before it.
  SplitView& view_;
};

class BarSplitter final : public QSplitter {
 public:
  BarSplitter(Qt::Orientation o, SplitView& view, QWidget* parent) : QSplitter(o, parent), view_(view) {
    setChildrenCollapsible(false);
  }

 protected:
  QSplitterHandle* createHandle() override { return new SplitBar(orientation(), this, view_); }

 private:
  // The split view that holds this splitter as a Qt child (directly or through the rows'
  // splitter), so the splitter goes before it.
  SplitView& view_;
};

}  // namespace

// One pane: the window in it fills it.
class SplitView::Pane final : public QWidget {
 public:
  using QWidget::QWidget;
  // Turns null by itself when the window is deleted elsewhere, and the pane then counts as empty.
  QPointer<QWidget> window;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (window) window->setGeometry(rect());
  }
};

SplitView::SplitView(SplitWindow& owner) : QWidget(&owner), owner_(owner) {}

QSplitter& SplitView::row(int r) const { return *static_cast<QSplitter*>(rows_->widget(r)); }

// Counts row by row: with 3 columns, pane 5 gives row 4 / 3 = 1 and column 4 % 3 = 1, both from 0.
// In an empty layout every n from 1 is above 0 panes, so the range check also keeps the division
// from a zero column count.
SplitView::Pane* SplitView::pane_slot(int n) const {
  const int columns = layout_.width();
  if (n < 1 || n > columns * layout_.height()) return nullptr;
  return static_cast<Pane*>(row((n - 1) / columns).widget((n - 1) % columns));
}

QWidget* SplitView::pane(int n) const {
  const Pane* p = pane_slot(n);
  return p != nullptr ? p->window.data() : nullptr;
}

void SplitView::set_layout(QSize columns_rows) {
  std::vector<QPointer<QWidget>> windows;
  // The windows are moved up to the view before the old splitters are deleted; as children of
  // their panes they would be deleted with them.
  for (int n = 1; n <= layout_.width() * layout_.height(); ++n) {
    windows.emplace_back(pane(n));
    if (windows.back()) {
      windows.back()->hide();
      windows.back()->setParent(this);
    }
  }
  delete rows_;
  layout_ = QSize(std::max(columns_rows.width(), 0), std::max(columns_rows.height(), 0));
  // A grid without columns or without rows has no panes, so 3 x 0 is stored as 0 x 0.
  if (layout_.isEmpty()) layout_ = QSize(0, 0);
  rows_ = new BarSplitter(Qt::Vertical, *this, this);
  rows_->setGeometry(rect());
  for (int r = 0; r < layout_.height(); ++r) {
    auto* row = new BarSplitter(Qt::Horizontal, *this, rows_);
    for (int c = 0; c < layout_.width(); ++c) row->addWidget(new Pane(row));
    rows_->addWidget(row);
    // Starts at 1 because handle 0 of a QSplitter lies before the first widget and stays hidden.
    for (int i = 1; i < row->count(); ++i) row->handle(i)->setEnabled(owner_.horizontal_drag());
  }
  for (int i = 1; i < rows_->count(); ++i) rows_->handle(i)->setEnabled(owner_.vertical_drag());
  rows_->show();
  // Entry i came from pane i + 1. Going from 2 x 1 to 1 x 2, the window of pane 2 moves from the
  // right to below; where the pane is gone, set_pane returns false and the window stays hidden in
  // the view.
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (windows[i]) set_pane(static_cast<int>(i) + 1, windows[i]);
}

bool SplitView::set_pane(int n, QWidget* w) {
  Pane* p = pane_slot(n);
  if (p == nullptr) return false;
  if (p->window && p->window != w) {
    p->window->hide();
    p->window->setParent(this);
  }
  p->window = w;
  if (w != nullptr) {
    // Qt hides a widget when its parent changes, so the window has to be shown again afterwards.
    w->setParent(p);
    w->setGeometry(p->rect());
    // A data window is shown by its split window's SHOW.
    if (!is_data_window(w)) w->show();
  }
  return true;
}

void SplitView::MOUSEBUTTONUP() {
  if (auto* g = dynamic_cast<GSPLITWINDOW*>(&owner_)) g->split_bar_released();
}

void SplitView::release_all() {
  // The rows with their panes and the windows in them, and the windows kept hidden in the view.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
  // The loop has deleted the splitter, so the pointer and the layout are reset before set_layout,
  // which would otherwise read the old panes and delete the splitter again. It leaves an empty
  // splitter behind.
  rows_ = nullptr;
  layout_ = QSize(0, 0);
  set_layout(layout_);
}

void SplitView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (rows_ != nullptr) rows_->setGeometry(rect());
}

SplitWindow::SplitWindow(QWidget* oOwner, bool lHorizontalDrag, bool lVerticalDrag, int nAlignment)
    : QWidget(oOwner),
      view_(new SplitView(*this)),
      horizontal_drag_(lHorizontalDrag),
      vertical_drag_(lVerticalDrag),
      alignment_(nAlignment) {
  // Called here and not in the view's constructor, because it reads the two drag settings, which
  // are initialised after the view.
  view_->set_layout({1, 1});
}

SplitWindow::~SplitWindow() = default;

void SplitWindow::LAYOUT(QSize columns_rows) { view_->set_layout(columns_rows); }

void SplitWindow::SETPANECLIENT(QWidget* oWindow, int nPane) { view_->set_pane(nPane, oWindow); }

void SplitWindow::RESIZE() { view_->setGeometry(rect()); }

void SplitWindow::SHOW(int nShowState) { show_window(*this, nShowState); }

void SplitWindow::DESTROY() { view_->release_all(); }

void SplitWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RESIZE();
}

GSPLITWINDOW::GSPLITWINDOW(QWidget* oOwner, std::optional<bool> lHorizontalDrag, std::optional<bool> lVerticalDrag,
                           std::optional<int> nAlignment)
    : SplitWindow(oOwner, lHorizontalDrag.value_or(true), lVerticalDrag.value_or(true), nAlignment.value_or(2)),
      watch_(*this, [this] { sizing(); }, [this] { exit_size_move(); }) {}

void GSPLITWINDOW::sizing() { _LRESIZEAKTIV = true; }

void GSPLITWINDOW::exit_size_move() {
  // The watch also reports an end after a plain move or a resize that is no drag; without a sizing
  // step before it there is nothing to catch up on.
  if (!_LRESIZEAKTIV) return;
  _LRESIZEAKTIV = false;
  // The layout left out during the drag, once.
  RESIZE();
  for (int n = 1; n <= _NPANES; ++n) {
    QWidget* w = GETPANECLIENT(n);
    if (has_paintnew(w) && !is_data_window(w)) dynamic_cast<CanvasWindowBase*>(w)->REPAINT();
  }
}

void GSPLITWINDOW::split_bar_released() {
  for (int n = 1; n <= _NPANES; ++n)
    if (auto* w = dynamic_cast<CanvasWindowBase*>(GETPANECLIENT(n))) w->REPAINT();
}

void GSPLITWINDOW::RESIZE() {
  if (!_LRESIZEAKTIV) SplitWindow::RESIZE();
}

void GSPLITWINDOW::SHOW(int nShowState) {
  SplitWindow::SHOW(nShowState);
  _NPANES = static_cast<std::uint16_t>(LAYOUT().width() * LAYOUT().height());
  for (int n = 1; n <= _NPANES; ++n)
    if (QWidget* w = GETPANECLIENT(n); is_data_window(w)) w->show();
}

void GSPLITWINDOW::resizeEvent(QResizeEvent* e) {
  // The watch comes first: it sets or clears the drag flag that RESIZE, called by the base class,
  // then tests.
  watch_.resized();
  SplitWindow::resizeEvent(e);
}

void GSPLITWINDOW::moveEvent(QMoveEvent* e) {
  SplitWindow::moveEvent(e);
  watch_.moved();
}

}  // namespace bx::library
