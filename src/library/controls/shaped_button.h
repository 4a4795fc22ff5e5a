#pragma once
// Shared behaviour of the shaped owner-drawn push buttons: shape and window region, pressed and
// focused states, hand pointer, the Return key, and the face (image and caption). The two
// concrete buttons, GFORMPUSHBUTTON and GTRANSPUSHBUTTON, differ in how they paint face and frame.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

#include "library/controls/button_geometry.h"
#include "library/controls/gcurhand.h"
#include "library/controls/self_painting.h"

class QPainter;

namespace bx::library {

class ShapedButton : public QPushButton, public SelfPaintingControl {
 public:
  // The owner's method that a click and the Return key call; empty when the owner has none.
  using Action = std::function<void()>;

  // Places the button at geometry in owner (y downward), with caption cText (CP1252), the owner's
  // method and the shape code nForm (none: rounded rectangle).
  ShapedButton(QWidget* owner, const QRect& geometry, std::string_view cText, Action action,
               std::optional<int> nForm);

  // Binds the owner's method (forms built from control tables bind it after construction).
  void set_action(Action action) { action_ = std::move(action); }
  // Sets the shape and builds the window region; a later size change keeps the region.
  ShapedButton& SETFORM(std::optional<int> nForm);
  void PAINTNEW() override { update(); }

  // The face image: a bitmap (its upper-left pixel colour is transparent) or an icon.
  void set_bitmap(const QImage& bitmap) { image_ = bitmap; update(); }
  void set_icon_image(const QIcon& icon) { image_ = icon; update(); }
  void set_multi_line(bool on) { multi_line_ = on; update(); }
  void set_text_color(std::optional<QColor> color) { text_color_ = color; update(); }
  const std::optional<QColor>& text_color() const { return text_color_; }

  const ButtonShape& shape() const { return shape_; }
  // Where the caption is drawn, and its font: a caption wider or higher than the room is cut.
  QRect caption_room() const;
  QFont shown_caption_font() const { return caption_font(); }
  bool is_pressed() const { return pressed_; }
  bool is_focused() const { return focused_; }
  const QCursor& hand_cursor() const { return hand_.cursor(); }

  // Face drawing: the image, stretched or centred inside margin nMargin.
  void PAINTBMP(QPainter& p, int nMargin) const;
  void PAINTICON(QPainter& p, int nMargin) const;

  // One figure of the shape in system colour nSysColor: the box inset by nInset on all sides and
  // shifted up and left by nShift, outlined with a solid pen of nPenWidth (or a dotted 1-pixel
  // pen), filled with the face brush when lFill.
  void PAINTPART(QPainter& p, int nSysColor, bool lFill, bool lDotted, int nInset, int nShift, int nPenWidth) const;

 protected:
  struct ImageFlags {
    bool stretch = true;
    bool fit = true;
    bool inside = true;
  };
  ImageFlags image_flags_;

  // The twins' own drawing steps: the face under the frame, the frame's clip region, the frame
  // by state, the caption font and shadow.
  virtual void paint_face(QPainter& p) = 0;
  virtual QRegion frame_clip() const = 0;
  virtual void paint_frame(QPainter& p) = 0;
  virtual QFont caption_font() const = 0;
  virtual bool caption_shadow() const { return false; }
  // The brush of filled figures (none for a transparent face).
  virtual QBrush face_brush() const { return Qt::NoBrush; }
  // The control's part of DESTROY: it leaves the screen and calls its owner no more.
  void release_control();

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void paint_focus(QPainter& p) const;
  void paint_caption(QPainter& p) const;
  void paint_image(QPainter& p, const QImage& image, int margin) const;

  ButtonShape shape_;
  GCURHAND hand_;
  Action action_;
  std::variant<std::monostate, QImage, QIcon> image_;
  std::optional<QColor> text_color_;
  bool pressed_ = false;
  bool focused_ = false;
  bool multi_line_ = false;
};

// The system colour with its red component raised to at least 1, as the buttons keep their
// text and face colours (a black system colour becomes RGB(1, 0, 0)).
QColor non_black(int sys_color_index);

}  // namespace bx::library
