#pragma once
// GSHELLWINDOW: the library's multiple-document frame. Its document area (the MDI client, the
// background behind the document windows) is painted from the frame's canvas: the first paint,
// every paint after a size change and the first paint after a full repaint was asked of the hidden
// or minimised frame repaint the canvas fully, every other paint copies the canvas from the
// refresh image. The frame keeps the canvas windows inside it up to date: a maximised
// document window follows the frame's border drag, and restoring or maximising the frame
// repaints every canvas document window once.
//
// The frame's child windows (document area, tool and status bars, controls placed on the frame)
// are refreshed after each full repaint of a visible frame, also after one in the paint of the
// document area. Qt's tool bars are always flat (their buttons rise only under the mouse), so a
// visible tool bar is repainted after every such repaint.

#include <QMainWindow>
#include <QMdiArea>
#include <vector>

#include "library/windows/canvas_window.h"

class QMdiSubWindow;

namespace bx::library {

class GSHELLWINDOW;

// The document area. Its paint, resize and timer events are those of the frame's canvas; it
// finds the frame through its parent each time and keeps no state of its own.
class ShellClient : public QMdiArea {
 public:
  explicit ShellClient(QWidget* parent);

 protected:
  bool viewportEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  GSHELLWINDOW* frame() const;
};

class GSHELLWINDOW : public QMainWindow, public CanvasWindowBase {
 public:
  explicit GSHELLWINDOW(QWidget* oOwner = nullptr);

  // Repaints the whole canvas area: from the refresh image when the size is unchanged since the
  // last full repaint, else fully.
  GSHELLWINDOW& INTERNREFRESH();
  // During the frame's own paint of its document area the expose is the whole-area refresh.
  void EXPOSE(const graphics::BoundingBox* oExposeEvent) override;
  void size_move_end() override;

  ShellClient& mdi_client() { return *client_; }
  // The canvas windows inside the document windows, and whether each is maximised.
  struct Document {
    CanvasWindowBase* window;  // not owned: a document window of the frame when asked
    bool zoomed;
  };
  std::vector<Document> canvas_documents() const;

 protected:
  friend class ShellClient;
  void refresh_children() override;
  void on_change(const QEvent& e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  // The document area's paint: nothing while the frame is being resized.
  void paint_client(const QRect& rect);
  void client_resized();

 private:
  static ShellClient& new_client(GSHELLWINDOW& frame);
  ShellClient* client_;  // not owned: the client area, a Qt child of the window
  bool painting_client_ = false;
};

}  // namespace bx::library
