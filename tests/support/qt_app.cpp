#include "support/qt_app.h"

#include <QApplication>

namespace bx::test {

QApplication& qt_app() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "blattix-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down among the other static objects at exit is not safe.
  static auto* const app = new QApplication(argc, argv);
  return *app;
}

}  // namespace bx::test
