// Qt key events as the key tables know keys: the platform's virtual-key code and the
// keystroke word (bit 31 released, bit 24 extended key). Letters, digits, function
// keys, the cursor block and the numeric keypad come out the same on any layout; the
// German punctuation keys are found by the character they carry. A key of the main
// block that types a printable character also carries it, for layouts other than the
// German one.
#pragma once

#include <QKeyEvent>
#include <cstdint>

namespace zeti_qt {

struct TranslatedKey {
  int virtual_key = 0;  // 0: a key the tables do not know
  uint32_t key_data = 0;
  uint8_t character = 0;  // what a printable key typed on the present layout (cp1252), or 0
};

TranslatedKey translate_key(const QKeyEvent& event, bool released);

// A dead key (its press sends its own character, as the German key does; the text the
// next key composes with it is not that key's character) and a modifier key.
bool is_dead_key(int key);
bool is_modifier_key(int key);

}  // namespace zeti_qt
