#pragma once
// The one QApplication of a test program, created on first use (widgets need it).

class QApplication;

namespace bx::test {

QApplication& qt_app();

}  // namespace bx::test
