#pragma once
// The main window's client area before the coordinate mask covers it: the greeting title on a
// spot gradient, drawn once per run into the area's picture and shown from it afterwards.

#include <QImage>
#include <QWidget>

namespace bx::graphics {
class GRAPHICS;
}

namespace bx::shell {

// Draws the greeting on a canvas as large as the area it fills: the spot gradient from the
// default window colour to black, the title and its three lines in white with black shadows
// around the centre, and the maker's line at the lower right.
void paint_greeting(graphics::GRAPHICS& g);

class GreetingCanvas : public QWidget {
 public:
  explicit GreetingCanvas(QWidget* parent);
  // Whether the greeting was drawn in this run (it is drawn once only).
  static bool painted();
  static void reset_painted();
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void draw_greeting();
  QImage picture_;
};

}  // namespace bx::shell
