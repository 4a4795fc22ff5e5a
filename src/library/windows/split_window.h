#pragma once
// Split windows. SplitWindow stands in for the platform's split window: a window whose split view
// shows other windows side by side in panes, in a grid of columns x rows (its LAYOUT), separated
// by split bars that the user drags. Panes are numbered from 1, row by row from the upper left.
//
// GSPLITWINDOW suppresses the re-layout of its panes while the user drags the window's border,
// lays them out once when the drag ends and then repaints its canvas panes (data windows repaint
// themselves after a drag); after a split bar has been moved it repaints every canvas pane.

#include <QPointer>
#include <QSize>
#include <QSplitter>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "library/functions/window_func.h"
#include "library/windows/size_move_watch.h"

namespace bx::library {

class SplitWindow;

// The split view of a split window: the grid of panes and split bars.
class SplitView : public QWidget {
 public:
  explicit SplitView(SplitWindow& owner);
  SplitWindow& OWNER() const { return owner_; }
  // Lays out columns x rows panes; a window keeps its pane number while that pane exists, and a
  // window whose pane is gone stays hidden in the view.
  void set_layout(QSize columns_rows);
  QSize layout() const { return layout_; }
  // n from 1; false when there is no such pane.
  bool set_pane(int n, QWidget* w);
  QWidget* pane(int n) const;
  // The user released the mouse on the split view, after moving a split bar.
  virtual void MOUSEBUTTONUP();
  // Deletes every pane and every window the view holds; no pane is left.
  void release_all();
  // The splitter that holds the rows, and the one of row r (from 0).
  QSplitter& rows() const { return *rows_; }
  QSplitter& row(int r) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  class Pane;
  Pane* pane_slot(int n) const;

  SplitWindow& owner_;  // not owned: the split window holding this pane, which outlives it
  QSplitter* rows_ = nullptr;  // a Qt child of the window
  QSize layout_{0, 0};
};

class SplitWindow : public QWidget {
 public:
  // The three values after the owner: whether split bars between columns may be dragged,
  // whether those between rows may be dragged, and the alignment code of the platform, which
  // this stand-in keeps but does not use.
  SplitWindow(QWidget* oOwner, bool lHorizontalDrag, bool lVerticalDrag, int nAlignment);
  ~SplitWindow() override;

  bool horizontal_drag() const { return horizontal_drag_; }
  bool vertical_drag() const { return vertical_drag_; }
  int alignment() const { return alignment_; }

  QSize LAYOUT() const { return view_->layout(); }
  void LAYOUT(QSize columns_rows);
  void SETPANECLIENT(QWidget* oWindow, int nPane);
  // The window of pane n (from 1), null for an empty pane or a number outside the layout.
  QWidget* GETPANECLIENT(int nPane) const { return view_->pane(nPane); }
  SplitView& split_view() const { return *view_; }

  // Lays out the split view over the whole window.
  virtual void RESIZE();
  virtual void SHOW(int nShowState = SHOWNORMAL);
  // Releases the panes and the windows in them (and the windows of panes no longer laid out);
  // the split window stays, without panes.
  virtual void DESTROY();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  SplitView* view_;  // not owned: the window's split view, a Qt child of the window
  bool horizontal_drag_;
  bool vertical_drag_;
  int alignment_;
};

class GSPLITWINDOW : public SplitWindow {
 public:
  // Missing values: TRUE, TRUE and 2.
  explicit GSPLITWINDOW(QWidget* oOwner = nullptr, std::optional<bool> lHorizontalDrag = std::nullopt,
                        std::optional<bool> lVerticalDrag = std::nullopt, std::optional<int> nAlignment = std::nullopt);

  void RESIZE() override;
  void SHOW(int nShowState = SHOWNORMAL) override;

  // The frame drag: sizing begins it; its end lays the panes out once and repaints the canvas
  // panes that are not data windows.
  void sizing();
  void exit_size_move();
  // A split bar was moved: every canvas pane repaints, data windows included.
  void split_bar_released();
  bool resize_active() const { return _LRESIZEAKTIV; }
  std::uint16_t pane_count() const { return _NPANES; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  bool _LRESIZEAKTIV = false;
  std::uint16_t _NPANES = 0;
  SizeMoveWatch watch_;
};

}  // namespace bx::library
