/*
 * Pairs key releases with their presses by filtering the application's events. A press, or the
 * shortcut override before it, records the key with the top-level window that received it, and a
 * release passes only if that window still holds such a record. In a text control the release goes
 * to the control first and then to TASTE of the nearest ChildWindow among its parents.
 * Deactivating a window drops its records.
 */
#include "shell/registry/key_forwarding.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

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

bool KeyForwarder::same_key(const Press& p, const QKeyEvent& e) {
  // The key code of a release can differ from its press's when a modifier came up first; the
  // keyboard's own code does not.
  return (e.nativeScanCode() != 0 && p.scan == e.nativeScanCode()) || p.key == e.key();
}

void KeyForwarder::pressed(const QKeyEvent& e, QWidget& window) {
  // Dropping the key's older record first keeps ShortcutOverride followed by KeyPress, or
  // auto-repeat, from piling up entries, and lets the newest window win. Records of destroyed
  // windows go in the same pass.
  std::erase_if(presses_, [&](const Press& p) { return same_key(p, e) || p.window.isNull(); });
  presses_.push_back({e.key(), e.nativeScanCode(), &window});
}

bool KeyForwarder::pressed_in(const QKeyEvent& e, const QWidget& window) const {
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const Press& p) { return p.window == &window && same_key(p, e); });
}

void KeyForwarder::forget(const QWidget& window) {
  std::erase_if(presses_, [&](const Press& p) { return p.window == &window || p.window.isNull(); });
}

bool KeyForwarder::eventFilter(QObject* watched, QEvent* event) {
  if (delivering_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      pressed(*static_cast<QKeyEvent*>(event), *widget->window());
      return false;
    case QEvent::WindowDeactivate:
      if (widget->isWindow()) forget(*widget);
      return false;
    case QEvent::KeyRelease: break;
    default: return false;
  }
  auto& key = *static_cast<QKeyEvent*>(event);
  if (!pressed_in(key, *widget->window())) {
    // Taken here: neither the control nor its parents see it.
    key.accept();
    return true;
  }
  if (!is_text_control(*widget)) return false;
  // The control handles the key itself first; its owner then sees every released key.
  delivering_ = true;
  // This runs the application's filters again for the same release; delivering_ makes eventFilter
  // let it through, where it would otherwise recurse without end.
  QCoreApplication::sendEvent(widget, event);
  delivering_ = false;
  for (QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* owner = dynamic_cast<ChildWindow*>(w)) {
      owner->TASTE(*widget, key);
      break;
    }
  }
  // The control has already had the event through sendEvent, so true stops Qt from delivering it a
  // second time.
  return true;
}

}  // namespace bx::shell
