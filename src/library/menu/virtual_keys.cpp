/*
 * Turns a virtual-key code and accelerator flag bits into a Qt key combination, giving nothing
 * when the code has no Qt key in the table here.
 */
#include "library/menu/virtual_keys.h"

#include "library/menu/menu_item.h"

namespace bx::library {

namespace {

std::optional<Qt::Key> qt_key(int vk) {
  if (vk >= 0x30 && vk <= 0x39) return static_cast<Qt::Key>(Qt::Key_0 + (vk - 0x30));
  if (vk >= 0x41 && vk <= 0x5A) return static_cast<Qt::Key>(Qt::Key_A + (vk - 0x41));
  // Each of the three ranges is contiguous on both sides, so the offset carries over: 0x74 is 0x70
  // + 4 and gives F5, and the last code, 0x87, gives F24.
  if (vk >= 0x70 && vk <= 0x87) return static_cast<Qt::Key>(Qt::Key_F1 + (vk - 0x70));
  switch (vk) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<QKeyCombination> key_from_virtual_key(int vk, int flags) {
  const auto key = qt_key(vk);
  if (!key) return std::nullopt;
  Qt::KeyboardModifiers mods;
  // Each modifier bit is tested on its own, so they combine: flags 12 gives Shift and Ctrl. Other
  // bits are ignored.
  if ((flags & kAccelShift) != 0) mods |= Qt::ShiftModifier;
  if ((flags & kAccelCtrl) != 0) mods |= Qt::ControlModifier;
  if ((flags & kAccelAlt) != 0) mods |= Qt::AltModifier;
  return QKeyCombination(mods, *key);
}

}  // namespace bx::library
