#pragma once
// Records the sounds played instead of playing them, installed for its lifetime.

#include <string>
#include <vector>

#include "platform/qt/ui/service.h"
#include "platform/qt/ui/sound.h"

namespace bx::test {

class FakeSound final : public platform::Sound {
 public:
  FakeSound() : scope_(*this) {}
  bool play_alias(std::string_view alias) override {
    aliases.emplace_back(alias);
    return playable;
  }
  void tone(int hertz, int ticks) override { tones.push_back({hertz, ticks}); }

  struct Tone {
    int hertz;
    int ticks;
    bool operator==(const Tone&) const = default;
  };
  bool playable = true;  // false: every alias fails to play
  std::vector<std::string> aliases;
  std::vector<Tone> tones;

 private:
  platform::ScopedService<platform::Sound> scope_;
};

}  // namespace bx::test
