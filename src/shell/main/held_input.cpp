#include "shell/main/held_input.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <memory>
#include <utility>

namespace bx::shell {

namespace {

// A click gives the keyboard focus as the window system's click does: to the first control, from
// the one clicked outwards within its window, that takes the focus by a click.
void give_click_focus(QWidget& clicked) {
  for (QWidget* w = &clicked; w != nullptr; w = w->parentWidget()) {
    if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
      w->setFocus(Qt::MouseFocusReason);
      return;
    }
    if (w->isWindow()) return;
  }
}

bool is_key(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

bool is_click(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::Wheel || type == QEvent::ContextMenu;
}

}  // namespace

HeldInput::HeldInput(QWidget& main_window, const std::vector<QWidget*>& others) : main_(&main_window) {
  // Each window's keyboard focus, which a disabled control loses: also that of a window that is
  // not active now (a question that has just closed may not have given the activation back yet).
  const auto keep_focus = [this](const QWidget& window) {
    if (QWidget* f = window.focusWidget(); f != nullptr && std::find(focus_.begin(), focus_.end(), f) == focus_.end())
      focus_.emplace_back(f);
  };
  keep_focus(main_window);
  for (QWidget* w : others) {
    if (w == nullptr) continue;
    keep_focus(*w->window());
    held_.emplace_back(w);
    if (!w->isEnabled()) continue;
    w->setEnabled(false);
    disabled_.emplace_back(w);
  }
  // Input reaches a disabled window too, and the application sees it first.
  QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput() {
  QCoreApplication::instance()->removeEventFilter(this);
  for (const QPointer<QWidget>& disabled : disabled_)
    if (QWidget* w = disabled.data(); w != nullptr) w->setEnabled(true);
  // In a window that is not active this only marks the control that takes the focus when it is.
  for (const QPointer<QWidget>& focus : focus_)
    if (QWidget* w = focus.data(); w != nullptr && w->isEnabled() && w->isVisible()) w->setFocus();
}

void HeldInput::note(std::function<void()> input) { noted_.push_back(std::move(input)); }

std::vector<std::function<void()>> HeldInput::take() { return std::exchange(noted_, {}); }

bool HeldInput::held(const QWidget& widget) const {
  return std::any_of(held_.begin(), held_.end(), [&widget](const QPointer<QWidget>& h) {
    const QWidget* w = h.data();
    return w != nullptr && (w == &widget || w->isAncestorOf(&widget));
  });
}

void HeldInput::note_input(QWidget& widget, const QEvent& event) {
  const std::shared_ptr<const QEvent> copy(event.clone());
  note([target = QPointer<QWidget>(&widget), copy] {
    QWidget* to = target.data();
    if (to == nullptr) return;
    std::unique_ptr<QEvent> again(copy->clone());
    if (is_key(again->type())) {
      // To the control that has the focus in the window now: a click noted before the key may
      // have moved it there, and a disabled control had lost it.
      if (QWidget* focus = to->window()->focusWidget(); focus != nullptr) to = focus;
    } else if (again->type() == QEvent::MouseButtonPress) {
      give_click_focus(*to);
    }
    QCoreApplication::sendEvent(to, again.get());
  });
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  QWidget& widget = *static_cast<QWidget*>(watched);
  const bool main_window = &widget == main_.data();
  const QEvent::Type type = event->type();
  if (type == QEvent::Close) {
    if (!main_window && !(widget.isWindow() && held(widget))) return false;
    // The window stays open for now; the close is asked for again once the input is carried out.
    note([window = QPointer<QWidget>(&widget)] {
      if (QWidget* w = window.data(); w != nullptr) w->close();
    });
    event->ignore();
    return true;
  }
  // Keys typed in the main window itself belong to the coordinate mask, which lost the focus
  // when it was disabled.
  const bool waits = (is_key(type) && (main_window || held(widget))) || (is_click(type) && held(widget));
  if (!waits) return false;
  note_input(widget, *event);
  event->accept();
  return true;
}

}  // namespace bx::shell
