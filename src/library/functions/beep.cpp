/*
 * Tries the sound alias first; the tone sounds only when play_alias reports failure.
 */
#include "library/functions/beep.h"

#include "platform/qt/ui/service.h"
#include "platform/qt/ui/sound.h"

namespace bx::library {

void TON(std::string_view cSoundAlias) {
  auto& sound = platform::ui<platform::Sound>();
  if (!sound.play_alias(cSoundAlias)) sound.tone(500, 2);
}

}  // namespace bx::library
