#pragma once
// Windows virtual-key codes and accelerator flags as Qt key combinations.

#include <QKeyCombination>
#include <optional>

namespace bx::library {

// The key of virtual-key code `vk` with the modifiers of the accelerator flags (4 Shift, 8 Ctrl,
// 16 Alt), or nothing for a code without a Qt key.
std::optional<QKeyCombination> key_from_virtual_key(int vk, int flags);

}  // namespace bx::library
