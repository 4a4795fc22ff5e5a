/*
 * Shows one of several windows at a time under a row of tabs and brings the selected page up to
 * date when the tab, size, state or activation of the window changes. TabControl keeps its pages
 * in tab order, lays them out and reports a tab change to GTABWINDOW unless the program itself
 * made it. GTABWINDOW then treats the selected page by kind: a data window is fitted and told that
 * a size-move has ended, another canvas page is repainted where needed. A drag flag, driven by the
 * size-move watch, holds back layout and exposure until the drag ends.
 */
#include "library/windows/tab_window.h"

#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

#include "graphics/globals.h"
#include "library/windows/canvas_window.h"
#include "library/windows/form_windows.h"

namespace bx::library {

namespace {

CanvasWindowBase* canvas_of(QWidget* w) { return dynamic_cast<CanvasWindowBase*>(w); }
GDATAWINDOW* data_window_of(QWidget* w) { return dynamic_cast<GDATAWINDOW*>(w); }
// Up to runtime version 2.6 a canvas page has to be repainted after a change of tab or size.
bool old_runtime() { return graphics::nUIVersion <= 26; }

}  // namespace

TabControl::TabControl(GTABWINDOW& owner, int id)
    : QWidget(&owner), owner_(owner), id_(id), surface_(*new QWidget(this)), tabs_(*new QTabBar(this)) {
  setObjectName(QStringLiteral("TABCONTROL"));
  // The page host covers the whole control, so the tabs have to lie above it.
  tabs_.raise();
  QObject::connect(&tabs_, &QTabBar::currentChanged, this, [this](int index) {
    show_selected();
    if (!selecting_) owner_.TABSELECT({index});
  });
}

QWidget* TabControl::SELECTEDTABPAGE() const {
  const int i = SELECTEDTAB();
  return i >= 0 && static_cast<std::size_t>(i) < pages_.size() ? pages_[static_cast<std::size_t>(i)].data() : nullptr;
}

void TabControl::APPENDTAB(QWidget* page, const QString& caption) {
  page->setParent(&surface_);
  page->hide();
  // Stored before its tab is added: the first tab becomes current inside addTab, whose signal
  // already looks the page up by index.
  pages_.emplace_back(page);
  selecting_ = true;
  tabs_.addTab(caption);
  selecting_ = false;
  show_selected();
}

void TabControl::SELECTTAB(int index) {
  selecting_ = true;
  tabs_.setCurrentIndex(index);
  selecting_ = false;
  // Needed besides the signal, which does not come when the index is already current.
  show_selected();
}

QRect TabControl::display_area() const {
  const int top = tabs_.sizeHint().height();
  // At 200 x 100 with a tab row 20 high this gives left 2, top 22, width 196 and height 76; a
  // control too small for tabs and frame gets 0, not a negative size.
  return {kFrame, top + kFrame, std::max(width() - 2 * kFrame, 0), std::max(height() - top - 2 * kFrame, 0)};
}

void TabControl::lay_out_pages() {
  const QRect area = display_area();
  for (const QPointer<QWidget>& page : pages_)
    if (page) page->setGeometry(area);
}

void TabControl::show_selected() {
  QWidget* selected = SELECTEDTABPAGE();
  for (const QPointer<QWidget>& page : pages_)
    if (page && page != selected) page->hide();
  if (selected != nullptr) {
    selected->setGeometry(display_area());
    selected->show();
  }
}

void TabControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  surface_.setGeometry(rect());
  tabs_.setGeometry(0, 0, width(), tabs_.sizeHint().height());
  lay_out_pages();
}

GTABWINDOW::GTABWINDOW(QWidget* oOwner)
    : QWidget(oOwner), tab_(new TabControl(*this, 100)), watch_(*this, [this] { sizing(); }, [this] { exit_size_move(); }) {
  tab_->show();
  fit_tab_control();
}

GTABWINDOW::~GTABWINDOW() = default;

void GTABWINDOW::fit_tab_control() {
  // The tab control fills the window's client area.
  if (tab_) tab_->setGeometry(rect());
}

void GTABWINDOW::GDATAWINTAB() {
  QWidget* page = tab_ ? tab_->SELECTEDTABPAGE() : nullptr;
  if (page == nullptr) return;
  // The display area in the page host's coordinates, which are the control's.
  const QRect area = tab_->display_area();
  // A display area at 2, 22 of 196 x 76 puts the page at 1, 22 with 196 x 75. This comes before
  // the size-move end, so that the repaint uses the new size.
  page->setGeometry(area.left() - 1, area.top(), area.width(), area.height() - 1);
  // A data window answers the end of a size-move by resetting its form origin and repainting.
  if (CanvasWindowBase* c = canvas_of(page)) c->size_move_end();
}

void GTABWINDOW::exit_size_move() {
  if (!_LRESIZEAKTIV) return;
  // Cleared first, because EXPOSE does nothing while it is set.
  _LRESIZEAKTIV = false;
  fit_tab_control();
  // Gives every page the plain display area, so the special fit of a data window has to follow it.
  if (tab_) tab_->lay_out_pages();
  if (data_window_of(tab_ ? tab_->SELECTEDTABPAGE() : nullptr) != nullptr) GDATAWINTAB();
  else REPAINT();
}

void GTABWINDOW::nc_activate(bool active) {
  if (active && tab_ && canvas_of(tab_->SELECTEDTABPAGE()) != nullptr) UPDATE();
}

void GTABWINDOW::restored_or_maximised() {
  QWidget* page = tab_ ? tab_->SELECTEDTABPAGE() : nullptr;
  CanvasWindowBase* canvas = canvas_of(page);
  if (canvas == nullptr) return;
  if (data_window_of(page) != nullptr) GDATAWINTAB();
  else canvas->REPAINT();
}

void GTABWINDOW::EXPOSE() {
  if (_LRESIZEAKTIV) return;
  if (isVisible() && tab_)
    if (CanvasWindowBase* canvas = canvas_of(tab_->SELECTEDTABPAGE())) canvas->REPAINT();
}

void GTABWINDOW::SHOW(int nShowState) {
  show_window(*this, nShowState);
  if (tab_ && canvas_of(tab_->SELECTEDTABPAGE()) != nullptr) UPDATE();
}

// The control has already shown the new page when it calls this, so the page is taken from the
// control and the event's index is not needed.
void GTABWINDOW::TABSELECT(const TabSelectEvent& /*oControlEvent*/) {
  QWidget* page = tab_ ? tab_->SELECTEDTABPAGE() : nullptr;
  if (data_window_of(page) != nullptr) GDATAWINTAB();
  else if (CanvasWindowBase* canvas = canvas_of(page); canvas != nullptr && old_runtime()) canvas->PAINTNEW();
}

void GTABWINDOW::RESIZE() {
  if (_LRESIZEAKTIV) return;
  fit_tab_control();
  TabControl* const tab = tab_.data();
  if (!isVisible() || tab == nullptr) return;
  QWidget* page = tab->SELECTEDTABPAGE();
  CanvasWindowBase* canvas = canvas_of(page);
  // Every data window here is a canvas data window, so a page without a canvas needs nothing.
  if (canvas == nullptr) return;
  // Maximised, only a data window is fitted again. Otherwise a runtime up to 26 reselects the tab
  // and repaints, while on a newer one the tab control's own layout is enough.
  if (isMaximized()) {
    if (data_window_of(page) != nullptr) GDATAWINTAB();
  } else if (old_runtime()) {
    tab->SELECTTAB(tab->SELECTEDTAB());
    canvas->REPAINT();
  }
}

// The pages are children of the page host and are deleted with the control. The pointer then turns
// null, which the other methods check for, and a second call does nothing.
void GTABWINDOW::DESTROY() { delete tab_.data(); }

void GTABWINDOW::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Has to precede RESIZE, which tests the drag flag that this call sets or clears.
  watch_.resized();
  RESIZE();
}

void GTABWINDOW::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  watch_.moved();
}

// The base REPAINT and UPDATE only schedule a paint; it arrives here and is passed on to the
// selected canvas page.
void GTABWINDOW::paintEvent(QPaintEvent* /*e*/) { EXPOSE(); }

void GTABWINDOW::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) nc_activate(isActiveWindow());
  else if (e->type() == QEvent::WindowStateChange && !isMinimized()) restored_or_maximised();
}

}  // namespace bx::library
