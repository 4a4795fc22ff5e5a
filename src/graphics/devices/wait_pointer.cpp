/*
 * Sets an override cursor on construction and takes it back on destruction. Qt stacks these
 * cursors, so on_ ensures that a restore happens only after a matching set.
 */
#include "graphics/devices/wait_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace bx::graphics {

WaitPointer::WaitPointer(CanvasDevice* device)
    : on_(device != nullptr && device->window() != nullptr && QGuiApplication::instance() != nullptr) {
  if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitPointer::~WaitPointer() {
  if (on_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace bx::graphics
