#pragma once
// The transparent twin of GFORMPUSHBUTTON: no face of its own, so the owner's background shows
// through; thin frame lines and a caption font without antialiasing, optionally with a shadow.

#include <QBrush>
#include <QFont>
#include <optional>

#include "library/controls/shaped_button.h"

namespace bx::library {

class GTRANSPUSHBUTTON : public ShapedButton {
 public:
  GTRANSPUSHBUTTON(QWidget* owner, const QRect& geometry, std::string_view cText, Action action,
                   std::optional<int> nForm);

  // Stretching and fitting stay on unless switched off explicitly; the image goes inside the
  // frame only when asked for.
  GTRANSPUSHBUTTON& SETSTRETCH(std::optional<bool> lStretch = std::nullopt, std::optional<bool> lFit = std::nullopt,
                  std::optional<bool> lInside = std::nullopt);
  GTRANSPUSHBUTTON& SETSHADOW(bool lShadow) {
    shadow_ = lShadow;
    return *this;
  }
  // Always a hollow brush; the face cannot be given one, so an assigned brush is ignored.
  QBrush BACKGROUND() const { return QBrush(Qt::NoBrush); }
  void BACKGROUND(const QBrush& /*oBrush*/) {}
  // The caption font: the control's font without antialiasing; none after DESTROY.
  const std::optional<QFont>& text_font() const { return text_font_; }

  // One 1-pixel outline of the shape in system colour nSysColor, inset by nInset, unfilled.
  void PAINTPART(QPainter& p, int nSysColor, bool lDotted, int nInset) const {
    ShapedButton::PAINTPART(p, nSysColor, false, lDotted, nInset, 0, 1);
  }
  // Has the owner repaint the area under the button; the button is painted over it afterwards.
  GTRANSPUSHBUTTON& PAINTCLEAR();
  // Paints the button anew over its owner's present picture, which shows through its face.
  GTRANSPUSHBUTTON& PAINTREFRESH();
  // Releases the caption font and takes the button off the screen; it calls its owner no more.
  // Safe to call again; a button deleted without it needs none.
  GTRANSPUSHBUTTON& DESTROY();

 protected:
  void paint_face(QPainter&) override {}
  QRegion frame_clip() const override;
  void paint_frame(QPainter& p) override;
  QFont caption_font() const override { return text_font_.value_or(font()); }
  bool caption_shadow() const override { return shadow_; }
  void changeEvent(QEvent* e) override;

 private:
  void rebuild_text_font();

  std::optional<QFont> text_font_;
  bool shadow_ = false;
};

}  // namespace bx::library
