#pragma once
// The hand pointer of the shaped buttons, the program's cursor resource "CURHAND": a 32 x 32 hand
// with raised index finger, hot spot at the finger tip (12, 1).

#include <QCursor>

namespace bx::library {

class GCURHAND {
 public:
  GCURHAND();
  const QCursor& cursor() const { return cursor_; }

  static constexpr int kHotX = 12;
  static constexpr int kHotY = 1;

 private:
  QCursor cursor_;
};

}  // namespace bx::library
