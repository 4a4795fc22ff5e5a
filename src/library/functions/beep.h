#pragma once

#include <string_view>

namespace bx::library {

// Plays a system sound asynchronously; when it cannot be played, a 500 Hz tone sounds instead.
void TON(std::string_view cSoundAlias = "SystemExclamation");

}  // namespace bx::library
