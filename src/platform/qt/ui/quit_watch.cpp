/*
 * An event filter on the application object sets a flag when a quit event arrives and lets the
 * event through; the flag is never cleared.
 */
#include "platform/qt/ui/quit_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace bx::platform {

class QuitWatch::Filter final : public QObject {
 public:
  bool requested = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the application object sees the events of other objects too, hence the check of
    // `watched`.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) requested = true;
    return false;  // the application handles the request as usual
  }
};

QuitWatch::QuitWatch() : filter_(std::make_unique<Filter>()) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(filter_.get());
}

QuitWatch::~QuitWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(filter_.get());
}

bool QuitWatch::quit_requested() const { return filter_->requested; }

}  // namespace bx::platform
