/*
 * Joins one drawing to a free-standing Qt window from opening to closing. An exposure first
 * corrects the window's size and then restores the pixels; painting runs through the paint frame
 * on the window's own canvas or on one handed in. A click goes to the drawing and, if it is taken,
 * refreshes this window and then the others through the host. Closing and destruction share one
 * teardown, which a flag lets run once.
 */
#include "sheetviews/frame/graphic_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <string>

#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "platform/qt/qtext.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"
#include "shell/help/help_display.h"
#include "shell/main/profile.h"
#include "shell/title/icon.h"
#include "sheetviews/frame/paint_frame.h"
#include "shell/frame/working_window.h"

namespace bx::sheetviews {

namespace {
constexpr std::string_view kAnsicht = "Ansicht";
}

GraphicWindow::GraphicWindow(shell::ChildHost& host, const GraphicWindowKind& kind,
                             std::unique_ptr<SheetDrawing> drawing)
    : GCHILDAPPWINDOW(nullptr), kind_(kind), drawing_(std::move(drawing)) {
  join_registry(host, std::string(kind_.kind), library::Symbol{std::string(kind_.menu_item)});
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(platform::to_qstring(kind_.caption));
  setWindowIcon(shell::ICOAPP_UI());
  // Single shot, so an active timer means by itself that a restore began less than 500 ms ago; a
  // further restore starts the interval anew.
  restoring_.setSingleShot(true);
  restoring_.setInterval(kRestoreSettleMs);
  PROFILLADEN();
}

GraphicWindow::~GraphicWindow() { DESTROY(); }

// Reached from closeEvent and again from the destructor, where the flag turns the second call into
// nothing. The placement is written before the registry and the canvas are given up.
void GraphicWindow::DESTROY() {
  if (destroyed_) return;
  destroyed_ = true;
  PROFILSICHERN();
  leave_registry();
  CanvasWindowBase::DESTROY();
}

void GraphicWindow::PROFILLADEN() {
  if (const auto p = shell::stored_placement(shell::user_ini(), kind_.section)) {
    library::FENAUFFENPOSITIONIEREN(*this, p->x, p->y, p->width, p->height);
  } else if (kind_.first_place) {
    const library::Placement& f = *kind_.first_place;
    library::FENAUFFENPOSITIONIEREN(*this, f.x, f.y, f.width, f.height);
  } else {
    library::set_outer_size(*this, {kDefaultSize, kDefaultSize});
  }
}

// A minimised window writes nothing, so the entry from an earlier save stays and the next opening
// uses that.
void GraphicWindow::PROFILSICHERN() {
  if (isMinimized()) return;
  library::WRITEINISTRING(kind_.section, kAnsicht, shell::placement_text(library::window_placement(*this)),
                          shell::user_ini());
}

void GraphicWindow::HILHANDBUCHSENSITIV() { shell::HELPDISPLAY(kind_.help_topic); }

bool GraphicWindow::FENQUADRAT() {
  shell::FENQUADRAT(*this, square);
  return true;
}

// The zero timer fires from the event loop, after the current handler has returned. With this
// window as its context, Qt drops the call if the window is destroyed first.
void GraphicWindow::FENAKTIVESSCHLIESSEN() {
  QTimer::singleShot(0, this, [this] { request_close(); });
}

// The minimised state counts for a canvas handed in as well: a minimised window does not draw on a
// printer canvas either.
bool GraphicWindow::PAINT(graphics::GRAPHICS* oGraphics) {
  graphics::GRAPHICS* g = oGraphics != nullptr ? oGraphics : _OGRAPHICS.get();
  if (g == nullptr) return false;
  return paint_in_frame(*g, *drawing_, isMinimized());
}

void GraphicWindow::EXPOSE(const graphics::BoundingBox* oExposeEvent) {
  // Squaring and limits hold the user's drags; a maximise by the window manager, and the restore
  // that brings the earlier geometry back, stay as the window manager made them.
  if (!resize_active() && !maximised_or_restoring()) {
    if (shell::PROFIL.lQuadrat) FENQUADRAT();
    else shell::FENMINMAX(*this);
  }
  CanvasWindowBase::EXPOSE(oExposeEvent);
}

bool GraphicWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) activated();
  if (e->type() == QEvent::WindowStateChange) {
    // Going from maximised to full screen keeps one of these flags set and starts no timer; only
    // leaving both does.
    constexpr Qt::WindowStates kWhole = Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    // The restored geometry may arrive after the state: the restore is left alone a while.
    if ((old & kWhole) && !(windowState() & kWhole)) restoring_.start();
  }
  return GCHILDAPPWINDOW::event(e);
}

bool GraphicWindow::maximised_or_restoring() const {
  return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || restoring_.isActive();
}

void GraphicWindow::closeEvent(QCloseEvent* e) {
  DESTROY();
  e->accept();
}

}  // namespace bx::sheetviews

namespace bx::sheetviews {

// For a drawing that takes clicks, the base class handles the release first and MOUSEBUTTONUP
// reads the computation flag again afterwards. Other drawings pass each release to the base class
// and do no more.
void GraphicWindow::mouseReleaseEvent(QMouseEvent* e) {
  // A click while a computation runs is not even passed on.
  if (!drawing_->takes_clicks() || !shell::lBerechnungAktiv) GCHILDAPPWINDOW::mouseReleaseEvent(e);
  if (drawing_->takes_clicks()) MOUSEBUTTONUP(e->button(), e->position().toPoint());
}

// The busy scope lasts to the end of the function, so it covers the click and the refreshes that
// follow. The flip of y keeps to the pixel rows: in a window 350 high, Qt's top row 0 becomes 349
// and row 349 becomes 0. A click the drawing turns down refreshes nothing.
void GraphicWindow::MOUSEBUTTONUP(Qt::MouseButton button, QPoint pos) {
  if (shell::lBerechnungAktiv) return;
  const shell::BusyScope busy;
  if (button != Qt::LeftButton || !_OGRAPHICS) return;
  // The canvas counts pixels upward from the lower-left corner.
  if (!drawing_->click(*_OGRAPHICS, pos.x(), height() - 1 - pos.y())) return;
  AKTUALISIEREN();
  if (shell::ChildHost* h = ChildWindow::host()) h->ALLEAKTUALISIEREN(this);
}

}  // namespace bx::sheetviews
