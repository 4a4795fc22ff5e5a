#pragma once
// Tab windows. TabControl stands in for the platform's tab control: a row of tabs over a page
// host (its form surface) in which the selected page is shown in the display area, the control
// less its tabs and frame. The control lays every page out over the display area when its size
// changes; a click on a tab selects its page and tells the owner (TABSELECT).
//
// GTABWINDOW hosts windows as pages of a tab control that fills it. It fits a data-window page
// exactly into the display area and repaints the selected canvas page when the window is sized,
// restored, maximised, activated or shown, and when another tab is selected. While the user
// drags the window's border nothing is laid out or exposed; the end of the drag does it once.

#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <vector>

#include "library/functions/window_func.h"
#include "library/windows/size_move_watch.h"

namespace bx::library {

class GTABWINDOW;

class TabControl : public QWidget {
 public:
  static constexpr int kFrame = 2;  // frame around the display area, in pixels

  TabControl(GTABWINDOW& owner, int id);

  // Adds a page with its tab; the first page added is selected.
  void APPENDTAB(QWidget* page, const QString& caption);
  int SELECTEDTAB() const { return tabs_.currentIndex(); }
  QWidget* SELECTEDTABPAGE() const;
  // Selects the page of tab index and shows it; the owner is not told.
  void SELECTTAB(int index);
  // The display area in the page host's (and the control's) coordinates (TCM_ADJUSTRECT).
  QRect display_area() const;
  // The page host, parent of every page.
  QWidget& form_surface() const { return surface_; }
  QTabBar& tab_bar() const { return tabs_; }
  int id() const { return id_; }
  // The platform's layout of the pages: each page over the display area.
  void lay_out_pages();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void show_selected();

  GTABWINDOW& owner_;  // the tab window, whose Qt child this control is: it outlives the control
  int id_;
  // The control's own Qt children, made with it and destroyed with it.
  QWidget& surface_;
  QTabBar& tabs_;
  std::vector<QPointer<QWidget>> pages_;
  bool selecting_ = false;
};

// A tab-selection notice of the tab control.
struct TabSelectEvent {
  int index = -1;
};

class GTABWINDOW : public QWidget {
 public:
  explicit GTABWINDOW(QWidget* oOwner = nullptr);
  ~GTABWINDOW() override;

  TabControl* _OTABCONTROL() const { return tab_.data(); }

  // Places the selected page at the display area's left edge less 1 pixel, with the display
  // area's width and its height less 1 pixel, and has it end a size-move.
  void GDATAWINTAB();
  void SHOW(int nShowState = SHOWNORMAL);
  virtual void TABSELECT(const TabSelectEvent& oControlEvent);
  // The window's size changed: fits the tab control and the page unless a drag runs.
  virtual void RESIZE();
  // The window was painted: the selected canvas page repaints, unless a drag runs.
  void EXPOSE();
  void DESTROY();
  // Has the window painted again.
  virtual void REPAINT() { update(); }
  virtual void UPDATE() { update(); }

  // Window messages: the border drag begins and ends; activation; restore or maximise.
  void sizing() { _LRESIZEAKTIV = true; }
  void exit_size_move();
  void nc_activate(bool active);
  void restored_or_maximised();
  bool resize_active() const { return _LRESIZEAKTIV; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void fit_tab_control();

  bool _LRESIZEAKTIV = false;
  QPointer<TabControl> tab_;
  SizeMoveWatch watch_;
};

}  // namespace bx::library
