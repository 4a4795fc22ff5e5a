#include "support/qt_app.h"

#include <QApplication>
#include <QPointingDevice>
#include <memory>

namespace bx::test {

QApplication& qt_app() {
  static int argc = 1;
  static char name[] = "blattix-test";
  static char* argv[] = {name, nullptr};
  static const auto app = [] {
    auto a = std::make_unique<QApplication>(argc, argv);
    // Tests that send mouse events make Qt create its input-device registry on first use. Made
    // here, while the application is being set up, the registry outlives the application at exit.
    QPointingDevice::primaryPointingDevice();
    return a;
  }();
  return *app;
}

}  // namespace bx::test
