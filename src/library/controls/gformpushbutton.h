#pragma once
// A shaped push button with a face of its own brush and a three-dimensional frame.

#include <QBrush>

#include "library/controls/shaped_button.h"

namespace bx::library {

class GFORMPUSHBUTTON : public ShapedButton {
 public:
  GFORMPUSHBUTTON(QWidget* owner, const QRect& geometry, std::string_view cText, Action action,
                  std::optional<int> nForm);

  // Each flag is on only when its argument is true.
  GFORMPUSHBUTTON& SETSTRETCH(bool lStretch = false, bool lFit = false, bool lInside = false);
  // The face colour; without a colour the system button-face colour.
  GFORMPUSHBUTTON& SETBACKCOLOR(std::optional<QColor> oColor = std::nullopt);
  const QBrush& BACKGROUND() const { return back_brush_; }
  void BACKGROUND(const QBrush& brush);
  // Releases the face brush and takes the button off the screen; it calls its owner no more.
  // Safe to call again; a button deleted without it needs none.
  GFORMPUSHBUTTON& DESTROY();

 protected:
  void paint_face(QPainter& p) override;
  QRegion frame_clip() const override;
  void paint_frame(QPainter& p) override;
  QFont caption_font() const override { return font(); }
  QBrush face_brush() const override { return back_brush_; }

 private:
  QBrush back_brush_;
};

}  // namespace bx::library
