#include "library/controls/gcurhand.h"

#include <QPixmap>

#include "graphics/pictures/picture_source.h"

namespace bx::library {

namespace {

// The cursor resource "CURHAND"; the arrow when the program has none.
QCursor hand_cursor() {
  const QString path = graphics::resource_path("cursors", "CURHAND");
  const QPixmap hand(path);
  if (path.isEmpty() || hand.isNull()) return QCursor(Qt::ArrowCursor);
  return QCursor(hand, GCURHAND::kHotX, GCURHAND::kHotY);
}

}  // namespace

GCURHAND::GCURHAND() : cursor_(hand_cursor()) {}

}  // namespace bx::library
