#include "platform/qt/ui/sound.h"

#include <QApplication>

namespace bx::platform {

namespace {

// The desktop offers one sound to every program: its bell. Every alias and tone rings it.
class QtSound final : public Sound {
 public:
  bool play_alias(std::string_view) override {
    if (QApplication::instance() == nullptr) return false;
    QApplication::beep();
    return true;
  }
  void tone(int, int) override {
    if (QApplication::instance() != nullptr) QApplication::beep();
  }
};

}  // namespace

Sound& Sound::real() {
  static QtSound sound;
  return sound;
}

}  // namespace bx::platform
