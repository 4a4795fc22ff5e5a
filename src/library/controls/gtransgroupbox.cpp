#include "library/controls/gtransgroupbox.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QRegion>
#include <algorithm>
#include <initializer_list>

#include "graphics/pictures/picture_source.h"
#include "library/controls/sys_colors.h"
#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

// A chain of horizontal and vertical lines drawn the way LineTo draws: each line leaves out its
// end point, which the next one starts from.
void line_chain(QPainter& p, std::initializer_list<QPoint> points) {
  const QPoint* prev = nullptr;
  for (const QPoint& pt : points) {
    if (prev != nullptr && *prev != pt) {
      const QPoint d = pt - *prev;
      const QPoint step((d.x() > 0) - (d.x() < 0), (d.y() > 0) - (d.y() < 0));
      p.drawLine(*prev, pt - step);
    }
    prev = &pt;
  }
}

}  // namespace

GTRANSGROUPBOX::GTRANSGROUPBOX(QWidget* owner, const QRect& rect, std::string_view caption)
    : QWidget(owner),
      text_color_(palette().color(QPalette::WindowText)),
      caption_(platform::to_qstring(caption)),
      full_width_(rect.width()),
      full_height_(rect.height()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(rect.x(), rect.y(), full_width_ + 1, full_height_ + 2);
}

void GTRANSGROUPBOX::set_caption(std::string_view caption) {
  caption_ = platform::to_qstring(caption);
  PAINTCLEAR();
  update();
}

GTRANSGROUPBOX& GTRANSGROUPBOX::PAINTCLEAR() {
  if (QWidget* owner = parentWidget(); owner != nullptr) owner->update(QRect(pos(), QSize(full_width_, 30)));
  return *this;
}

GTRANSGROUPBOX& GTRANSGROUPBOX::DESTROY() {
  hide();
  return *this;
}

void GTRANSGROUPBOX::set_text_color(const QColor& color) {
  text_color_ = color;
  update();
}

QFont GTRANSGROUPBOX::caption_font() const {
  QFont caption = font();
  caption.setStyleStrategy(QFont::NoAntialias);
  return caption;
}

void GTRANSGROUPBOX::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) update();
  QWidget::changeEvent(e);
}

QRect GTRANSGROUPBOX::caption_room() const {
  const QFontMetrics fm(caption_font(), this);
  // The caption starts at 10; the upper line resumes 4 pixels after it and ends at the right line.
  return {10, 0, std::max(0, full_width_ - 1 - 4 - 10), fm.height()};
}

QRegion GTRANSGROUPBOX::frame_lines() const {
  const QFontMetrics fm(caption_font(), this);
  const int m = fm.height() / 2;
  const int w = full_width_;
  const int h = full_height_;
  // Each line is two pixels wide: the dark one and the light one beside it.
  QRegion lines;
  lines += QRect(0, m, w + 1, 2);
  lines += QRect(0, h, w + 1, 2);
  lines += QRect(0, m, 2, h - m + 2);
  lines += QRect(w - 1, m, 2, h - m + 2);
  if (!caption_.isEmpty()) lines += QRect(10, 0, fm.horizontalAdvance(caption_), fm.height());
  return lines.translated(pos());
}

void GTRANSGROUPBOX::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  // The caption in the caption font as Qt draws any text, measured in that font: without
  // antialiasing FreeType hints the glyphs to whole pixels, which moves them off the advances of
  // the control's own font.
  const QFont caption = caption_font();
  p.setFont(caption);
  const QFontMetrics fm(caption, this);
  const int tw = fm.horizontalAdvance(caption_);
  const int th = fm.height();
  const int m = th / 2;
  const int w = full_width_;
  const int h = full_height_;
  const bool has_caption = !caption_.isEmpty();
  // Light lines first, the dark ones one pixel up and left over them: an etched frame.
  const auto frame = [&](int color, int d) {
    p.setPen(QPen(sys_color(color), 1));
    if (has_caption) {
      line_chain(p, {QPoint(d, m + d), QPoint(6, m + d)});
      line_chain(p, {QPoint(14 + tw, m + d), QPoint(w - 1 + d, m + d), QPoint(w - 1 + d, h + d),
                     QPoint(d, h + d), QPoint(d, m + d)});
    } else {
      line_chain(p, {QPoint(d, m + d), QPoint(w - 1 + d, m + d), QPoint(w - 1 + d, h + d), QPoint(d, h + d),
                     QPoint(d, m + d)});
    }
  };
  frame(COLOR_BTNHIGHLIGHT, 1);
  frame(COLOR_BTNSHADOW, 0);
  p.setPen(text_color_);
  p.drawText(QRect(10, 0, tw, th), Qt::AlignLeft | Qt::AlignTop, caption_);
}

GTRANSFIXEDICON::GTRANSFIXEDICON(QWidget* owner, const QRect& rect)
    : QWidget(owner), icon_size_(style()->pixelMetric(QStyle::PM_LargeIconSize)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(rect.x(), rect.y(), icon_size_, icon_size_);
}

void GTRANSFIXEDICON::set_icon_name(std::string_view name) {
  icon_name_ = platform::to_qstring(name);
  icon_.reset();
  update();
}

void GTRANSFIXEDICON::set_icon(const QIcon& icon) {
  icon_ = icon;
  update();
}

GTRANSFIXEDICON& GTRANSFIXEDICON::DESTROY() {
  icon_.reset();
  hide();
  return *this;
}

QIcon GTRANSFIXEDICON::current_icon() const {
  if (icon_) return *icon_;
  if (icon_name_.isEmpty()) return style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  return graphics::load_icon_resource(platform::from_qstring(icon_name_)).value_or(QIcon());
}

void GTRANSFIXEDICON::paintEvent(QPaintEvent*) {
  const QIcon icon = current_icon();
  if (icon.isNull() || icon.availableSizes().isEmpty()) return;
  // Scaled to the system icon size like an icon resource loaded at that size.
  const QSize size(icon_size_, icon_size_);
  QPainter p(this);
  p.drawPixmap(QRect(QPoint(0, 0), size), icon.pixmap(icon.actualSize(size)));
}

}  // namespace bx::library
