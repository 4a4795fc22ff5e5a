#include "shell/registry/key_forwarding.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "shell/registry/child_window.h"

namespace bx::shell {

namespace {

bool is_text_control(const QObject& o) {
  return qobject_cast<const QLineEdit*>(&o) != nullptr || qobject_cast<const QTextEdit*>(&o) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(&o) != nullptr || qobject_cast<const QLabel*>(&o) != nullptr;
}

}  // namespace

KeyForwarder::KeyForwarder() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
}

KeyForwarder::~KeyForwarder() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyForwarder::eventFilter(QObject* watched, QEvent* event) {
  if (delivering_ || event->type() != QEvent::KeyRelease || !watched->isWidgetType() || !is_text_control(*watched))
    return false;
  auto* control = static_cast<QWidget*>(watched);
  // The control handles the key itself first; its owner then sees every released key.
  delivering_ = true;
  QCoreApplication::sendEvent(control, event);
  delivering_ = false;
  for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* owner = dynamic_cast<ChildWindow*>(w)) {
      owner->TASTE(*control, *static_cast<QKeyEvent*>(event));
      break;
    }
  }
  return true;
}

}  // namespace bx::shell
