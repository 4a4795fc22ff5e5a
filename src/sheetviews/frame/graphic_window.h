#pragma once
// The frame of the graphic windows: one class for all of them, told apart by their identity
// (kind name, menu item, INI section, caption, help topic) and their drawing. A window registers
// with the main window and ticks its menu item while it is open, keeps its placement in the
// user INI file, squares or limits itself whenever it is exposed, repaints on the main window's
// notices, and draws through the paint frame on its own canvas or on a canvas handed in (a
// printer canvas).

#include <QTimer>
#include <memory>
#include <optional>
#include <string_view>

#include "library/windows/app_windows.h"
#include "shell/registry/child_window.h"
#include "sheetviews/frame/sheet_drawing.h"
#include "shell/geometry/window_geometry.h"

namespace bx::shell {
class ChildHost;
}

namespace bx::sheetviews {

struct GraphicWindowKind {
  // The texts are string literals: the table is static.
  std::string_view kind;        // registry and INI name ("BLATTSCHNITT")
  std::string_view menu_item;   // ticked while open ("MENUE1_4_2")
  std::string_view section;     // INI section of the placement ("BlattSchnitt")
  std::string_view caption;     // Windows-1252
  std::string_view help_topic;  // "a_blattschnitt"
  // Where a window without a stored placement opens: nothing leaves the place to the window
  // system and only sets the default size.
  std::optional<library::Placement> first_place;
};

class GraphicWindow : public library::GCHILDAPPWINDOW, public shell::ChildWindow {
 public:
  static constexpr int kDefaultSize = 350;

  // INIT: a free-standing window, registered with the host under its kind, menu item ticked, no
  // maximise box, caption and icon set, placement loaded.
  GraphicWindow(shell::ChildHost& host, const GraphicWindowKind& kind, std::unique_ptr<SheetDrawing> drawing);
  // DESTROY, unless the window was closed before.
  ~GraphicWindow() override;
  GraphicWindow(const GraphicWindow&) = delete;
  GraphicWindow& operator=(const GraphicWindow&) = delete;

  QWidget& widget() override { return *this; }
  const GraphicWindowKind& identity() const { return kind_; }
  SheetDrawing& drawing() { return *drawing_; }

  // The main window's notices: each repaints the whole canvas (a drawing may keep part of it
  // after a change of the position).
  void AKTUALISIEREN() override {
    drawing_->position_changed();
    PAINTNEW();
  }
  void FARBENNEU() override { PAINTNEW(); }
  void FONTNEU() override { PAINTNEW(); }
  // Shows the window's help topic.
  void HILHANDBUCHSENSITIV() override;
  // Squares the window (the main window's squaring command).
  bool FENQUADRAT() override;
  // Repaints with the new place filter.
  void FILTERNEU() override { PAINTNEW(); }
  // Closes the window after the event that asked for it has been handled.
  void FENAKTIVESSCHLIESSEN();

  void PROFILLADEN();
  void PROFILSICHERN();

  // The paint frame around the drawing, on the canvas given or on the window's own canvas.
  // False when nothing was drawn (no valid position, or the window is minimised).
  bool PAINT(graphics::GRAPHICS* oGraphics);
  void PAINT() override { PAINT(nullptr); }
  // Squares or limits the window (unless the user is still dragging its frame), then restores
  // the exposed area.
  void EXPOSE(const graphics::BoundingBox* oExposeEvent) override;

  // A released mouse button at a pixel of the window (Qt's widget coordinates). Ignored while a
  // computation runs; a left click on a drawing that takes clicks computes the position there
  // and refreshes this window and then all others.
  void MOUSEBUTTONUP(Qt::MouseButton button, QPoint pos);

  // _NHOEHEALT and _NWEITEALT: the size the last squaring left.
  shell::SquareMemory square;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // Saves the placement, leaves the registry and releases the canvas; once.
  void DESTROY();
  // Maximised by the window manager, or just restored from it.
  bool maximised_or_restoring() const;
  static constexpr int kRestoreSettleMs = 500;

  GraphicWindowKind kind_;
  std::unique_ptr<SheetDrawing> drawing_;
  bool destroyed_ = false;
  QTimer restoring_;
};

}  // namespace bx::sheetviews
