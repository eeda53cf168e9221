// The key table records: what a key does in each of its twelve modifier states.
//
// A key code is 16 bits: 1-255 are the platform's virtual-key codes; 256 is the
// right Shift key, 257 AltGr, 258 the right Ctrl key and 259 the keypad's Enter key.
// Codes 256-259 exist only for the keyboard picture; key events never carry them.
#pragma once

#include <array>
#include <cstdint>

namespace zeti {

// Kinds of a key action.
enum : uint8_t {
  kKeyChars = 0,       // value: first byte low, second byte high (0 = none)
  kKeyCommand = 254,   // value: a menu command number
  kKeyModifier = 255,  // value: the virtual-key code of the modifier
};

// Virtual-key codes of the modifier keys and the picture-only codes.
enum : uint16_t {
  kVkShift = 16,
  kVkControl = 17,
  kVkMenu = 18,  // Alt; AltGr is the same key with the extended-key flag
  kVkCapital = 20,
  kVkNumLock = 144,
  kVkScroll = 145,
  kKeyRightShift = 256,
  kKeyAltGr = 257,
  kKeyRightControl = 258,
  kKeyNumEnter = 259,
};

constexpr int kKeyCodeCount = 260;
constexpr int kKeyStateCount = 12;

struct KeyAction {
  uint8_t kind = kKeyChars;
  uint16_t value = 0;

  uint8_t first() const { return uint8_t(value & 0xFF); }
  uint8_t second() const { return uint8_t(value >> 8); }
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// The states in index order: none, Shift, Ctrl, Ctrl+Shift, AltGr, AltGr+Shift,
// AltGr+Ctrl, AltGr+Ctrl+Shift, Alt, Alt+Shift, Alt+Ctrl, Alt+Ctrl+Shift.
struct KeyRecord {
  uint16_t code = 0;
  uint8_t caps = 0;  // nonzero: Caps Lock swaps the Shift state of this key
  uint8_t num = 0;   // nonzero: Num Lock swaps the Shift state of this key
  std::array<KeyAction, kKeyStateCount> actions{};
  friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};

// Record n describes key code n.
using KeyTable = std::array<KeyRecord, kKeyCodeCount>;

}  // namespace zeti
