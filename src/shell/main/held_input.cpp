#include "shell/main/held_input.h"

#include <QApplication>
#include <QCloseEvent>
#include <utility>

namespace bx::shell {

HeldInput::HeldInput(QWidget& main_window, const std::vector<QWidget*>& others)
    : focus_(QApplication::focusWidget()) {
  main_window.installEventFilter(this);
  for (QWidget* w : others) {
    if (w == nullptr) continue;
    if (w->isWindow()) w->installEventFilter(this);
    if (!w->isEnabled()) continue;
    w->setEnabled(false);
    disabled_.emplace_back(w);
  }
}

HeldInput::~HeldInput() {
  for (const QPointer<QWidget>& disabled : disabled_)
    if (QWidget* w = disabled.data(); w != nullptr) w->setEnabled(true);
  if (QWidget* w = focus_.data(); w != nullptr && w->isEnabled() && w->isVisible()) w->setFocus();
}

void HeldInput::note(std::function<void()> input) { noted_.push_back(std::move(input)); }

std::vector<std::function<void()>> HeldInput::take() { return std::exchange(noted_, {}); }

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Close || !watched->isWidgetType()) return false;
  // The window stays open for now; the close is asked for again once the input is carried out.
  note([window = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
    if (QWidget* w = window.data(); w != nullptr) w->close();
  });
  event->ignore();
  return true;
}

}  // namespace bx::shell
