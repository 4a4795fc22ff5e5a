#include "support/qt_app.h"

#include <QApplication>
#include <memory>

namespace bx::test {

QApplication& qt_app() {
  static int argc = 1;
  static char name[] = "blattix-test";
  static char* argv[] = {name, nullptr};
  static const auto app = std::make_unique<QApplication>(argc, argv);
  return *app;
}

}  // namespace bx::test
