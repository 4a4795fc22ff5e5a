#pragma once
// Sounds: a system sound by its alias ("SystemHand", "SystemExclamation", ...) or a plain tone.

#include <string_view>

namespace bx::platform {

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays the sound of the alias without waiting; false when it cannot be played.
  virtual bool play_alias(std::string_view alias) = 0;
  // Sounds a tone of the frequency for a number of ticks (1/18.2 s each).
  virtual void tone(int hertz, int ticks) = 0;
  static Sound& real();
};

}  // namespace bx::platform
