#pragma once
// A group box drawn over its owner's painted background: an etched frame with the caption in a
// gap of the upper line, and nothing else. It takes no mouse input and fills no background, so
// the owner's background shows everywhere inside and around the frame.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>
#include <optional>
#include <string_view>

#include "library/controls/self_painting.h"

namespace bx::library {

class GTRANSGROUPBOX : public QWidget, public SelfPaintingControl {
 public:
  // rect: the rectangle the form gives the box, in owner pixels (y downward); the frame reaches
  // one pixel right of it and two pixels below it.
  GTRANSGROUPBOX(QWidget* owner, const QRect& rect, std::string_view caption = {});

  void PAINTNEW() override { update(); }
  // A new caption (CP1252): the owner repaints the old caption's strip, then the box draws anew.
  void set_caption(std::string_view caption);
  // Has the owner repaint the strip 30 pixels high across the box where the caption stands.
  GTRANSGROUPBOX& PAINTCLEAR();
  // Takes the box off the screen. It keeps no font of its own (the caption font is made from the
  // control's font where it is used), so there is nothing else to release. Safe to call again.
  GTRANSGROUPBOX& DESTROY();
  const QString& caption() const { return caption_; }
  void set_text_color(const QColor& color);
  // The control's font without antialiasing: the caption is drawn in the text colour alone.
  QFont caption_font() const;
  int full_width() const { return full_width_; }
  int full_height() const { return full_height_; }
  // Where the caption is drawn, in the box's coordinates: its width runs to the right line less
  // the gap around the caption; a caption wider than that is cut.
  QRect caption_room() const;
  // The frame's lines and the caption, in the owner's coordinates: what no other control of the
  // form may cover.
  QRegion frame_lines() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  QColor text_color_;
  QString caption_;
  int full_width_;
  int full_height_;
};

// The application's icon (or the question-mark icon when it has no name) drawn at the system
// icon size over the owner's background, whatever size the form gave the control.
class GTRANSFIXEDICON : public QWidget, public SelfPaintingControl {
 public:
  GTRANSFIXEDICON(QWidget* owner, const QRect& rect);

  void PAINTNEW() override { update(); }
  // The name of an icon resource of the program (any case). Empty: the question-mark icon.
  void set_icon_name(std::string_view name);
  // An icon the form has loaded itself (from the program's data folder, say); it takes the
  // place of the named one.
  void set_icon(const QIcon& icon);
  // Takes the control off the screen and lets go of an icon the form gave it. Safe to call again.
  GTRANSFIXEDICON& DESTROY();
  int icon_width() const { return icon_size_; }
  int icon_height() const { return icon_size_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QIcon current_icon() const;

  QString icon_name_;
  std::optional<QIcon> icon_;
  int icon_size_;
};

}  // namespace bx::library
