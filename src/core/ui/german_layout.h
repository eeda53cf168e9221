// The German keyboard layout the key tables are written for: which key, in which
// modifier state, types a character. A key event from another layout that carries a
// character is looked up here, so it does what the German key for that character does.
#pragma once

#include <cstdint>

namespace zeti {

struct LayoutKey {
  int code = 0;   // virtual-key code
  int state = 0;  // the key table's state index: 0 none, 1 Shift, 4 AltGr
};

// False when no key of the German layout types the character (cp1252).
bool german_layout_key(uint8_t character, LayoutKey& key);

}  // namespace zeti
