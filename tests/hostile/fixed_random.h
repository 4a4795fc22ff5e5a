#pragma once
// The random bytes of this test program, fixed while a FixedRandom lives: the system's getrandom
// is answered by the program itself, so that the name of a temporary file that the program
// makes from random letters is known beforehand. Outside that scope the system answers.

namespace bx::test::hostile {

class FixedRandom {
 public:
  // Every random byte is 0 meanwhile (the letters "AAAAAA").
  FixedRandom();
  ~FixedRandom();
  FixedRandom(const FixedRandom&) = delete;
  FixedRandom& operator=(const FixedRandom&) = delete;
};

}  // namespace bx::test::hostile
