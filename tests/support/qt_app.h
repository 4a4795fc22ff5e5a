#pragma once
// The one QApplication of a test program, made on first use (widgets need it; tests run offscreen).

class QApplication;

namespace bx::test {

QApplication& qt_app();

}  // namespace bx::test
