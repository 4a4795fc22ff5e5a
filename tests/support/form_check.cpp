/*
 * Measures the captions of a form's visible widgets against the room their controls leave, and
 * looks for controls that lie on a group box's frame. form_faults gathers the widgets once and
 * gives each to check_caption, which chooses the way of measuring by the widget's type and leaves
 * the verdict to check_room. The helpers append to one shared list, so a run goes on after a fault
 * and reports the rest too. The search for shared Alt keys comes last and looks at the form as a
 * whole.
 */
#include "support/form_check.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRegion>
#include <QWidget>
#include <algorithm>

#include "library/controls/caption_room.h"
#include "library/controls/gtransgroupbox.h"
#include "library/controls/shaped_button.h"
#include "support/alt_keys.h"

namespace bx::test {

namespace {

using library::GTRANSGROUPBOX;

// A QPushButton with the object name ok and the caption Close gives: QPushButton ok "Close". Empty
// parts are left out.
std::string name_of(const QWidget& w) {
  std::string text = w.metaObject()->className();
  if (!w.objectName().isEmpty()) text += " " + w.objectName().toStdString();
  QString caption;
  if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) caption = b->text();
  if (const auto* l = qobject_cast<const QLabel*>(&w)) caption = l->text();
  if (const auto* g = dynamic_cast<const GTRANSGROUPBOX*>(&w)) caption = g->caption();
  if (!caption.isEmpty()) text += " \"" + caption.toStdString() + "\"";
  return text;
}

std::string rect_text(QRect r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
         std::to_string(r.y());
}

// A caption of `needed` size in its room: cut when it is wider or higher.
void check_room(std::vector<std::string>& faults, const QWidget& w, QSize needed, QRect room) {
  // An exact fit passes: 80x16 fits a room of 80x16, 81x16 does not.
  if (needed.width() <= room.width() && needed.height() <= room.height()) return;
  faults.push_back(name_of(w) + ": caption " + std::to_string(needed.width()) + "x" +
                   std::to_string(needed.height()) + " in " + rect_text(room));
}

void check_caption(std::vector<std::string>& faults, const QWidget& w) {
  // The first type that matches decides, so a shaped button is measured in the font it really
  // shows, even where it would also match a later branch.
  if (const auto* shaped = dynamic_cast<const library::ShapedButton*>(&w)) {
    if (shaped->text().isEmpty()) return;
    const QFontMetrics fm(shaped->shown_caption_font());
    check_room(faults, w, {fm.horizontalAdvance(shaped->text()), fm.height()}, shaped->caption_room());
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
    if (button->text().isEmpty()) return;
    check_room(faults, w, {library::caption_width(*button), QFontMetrics(button->font()).height()},
               library::caption_room(*button));
  } else if (const auto* label = qobject_cast<const QLabel*>(&w)) {
    // Font metrics would measure the markup of a rich text as if it were shown.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
    const int m = label->margin();
    // contentsRect() still includes the label's own margin: with a margin of 4, 100x20 leaves
    // 92x12.
    const QRect room = label->contentsRect().marginsRemoved(QMargins(m, m, m, m));
    int flags = static_cast<int>(label->alignment());
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
    // The lines the label draws, wrapped at its width where it wraps: each a line of its font,
    // the last one without the gap to a next line. Line breaks at the end show nothing.
    const QFontMetrics fm(label->font());
    QString text = label->text();
    while (text.endsWith(u'\n') || text.endsWith(u' ')) text.chop(1);
    // The height is far beyond that of a label, so only the width shapes the layout and the result
    // is the full height needed.
    QSize needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags, text).size();
    // Some fonts report a negative leading, which must not add height here.
    needed.rheight() -= std::max(0, fm.leading());
    check_room(faults, w, needed, room);
  } else if (const auto* group = dynamic_cast<const GTRANSGROUPBOX*>(&w)) {
    if (group->caption().isEmpty()) return;
    const QFontMetrics fm(group->caption_font(), group);
    check_room(faults, w, {fm.horizontalAdvance(group->caption()), fm.height()}, group->caption_room());
  }
}

// What a control of the group box's owner covers: a group box its frame, any other its rectangle.
QRegion covered_by(const QWidget& w) {
  // As only the lines count, a group box may lie wholly inside a sibling box without a fault.
  if (const auto* group = dynamic_cast<const GTRANSGROUPBOX*>(&w)) return group->frame_lines();
  return QRegion(w.geometry());
}

}  // namespace

std::vector<std::string> form_faults(const QWidget& form) {
  std::vector<std::string> faults;
  QList<const QWidget*> shown;
  // isVisibleTo() tells whether a widget would show if the form did, so the form need not be on
  // screen.
  for (const QWidget* w : form.findChildren<QWidget*>())
    if (w->isVisibleTo(&form)) shown.push_back(w);
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const QWidget& w = *shown[i];
    check_caption(faults, w);
    const auto* group = dynamic_cast<const GTRANSGROUPBOX*>(&w);
    if (group == nullptr) continue;
    const QRegion lines = group->frame_lines();
    for (qsizetype j = 0; j < shown.size(); ++j) {
      const QWidget& other = *shown[j];
      // Two group boxes are compared once.
      const bool other_group = dynamic_cast<const GTRANSGROUPBOX*>(&other) != nullptr;
      // Only siblings are compared: their rectangles share one coordinate system, and a box's own
      // children belong inside it.
      if (j == i || other.parentWidget() != w.parentWidget() || (other_group && j < i)) continue;
      const QRegion overlap = lines.intersected(covered_by(other));
      if (!overlap.isEmpty())
        faults.push_back(name_of(other) + ": on the frame of " + name_of(w) + ", " + rect_text(overlap.boundingRect()));
    }
  }
  for (const std::string& shared : shared_alt_keys(form)) faults.push_back("one Alt key for two controls, " + shared);
  return faults;
}

}  // namespace bx::test
