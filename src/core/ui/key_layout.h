// The keyboard picture of the key mapping dialog: 103 keys of the German PC
// keyboard on a grid of 5 dialog units. Each key is an owner-drawn button whose item
// number is kKeyButtonBase + its key code.
#pragma once

#include <cstdint>
#include <span>

#include "platform/dialog_host.h"

namespace zeti {

constexpr int kKeyButtonBase = 0x2000;

struct KeyPlace {
  uint16_t code;
  uint8_t column, row, width, height;  // grid cells of 5 units
};

std::span<const KeyPlace> key_layout();

// The button's rectangle: x = column * 5 + 16, y = row * 5 + 10, width * 5 - 1 by
// height * 5 - 1 (a key of no width gets an empty rectangle).
ItemRect key_button_rect(const KeyPlace& key);

}  // namespace zeti
