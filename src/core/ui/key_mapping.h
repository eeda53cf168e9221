// The key mapping: every key event of the main window is looked up in the key table
// of the present terminal mode and becomes bytes on the line, a menu command, a
// change of the tracked modifier bits, or nothing.
//
//   KeyMapping keys;  key_tables_init(keys);
//   bool consumed = key_filter(keys, terminal_mode, vk, key_data, output);
//
// Key data is the platform's keystroke word: bit 31 is set on release, bit 24 marks
// an extended key (the right-hand Alt is AltGr).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "config/setting_table.h"
#include "platform/key_states.h"
#include "ui/key_output.h"
#include "ui/key_table.h"

namespace zeti {

// Bits of KeyMapping::key_modifiers.
enum : uint8_t {
  kModShift = 0x01,
  kModCtrl = 0x02,
  kModAltGr = 0x04,
  kModAlt = 0x08,
  kModCapsLock = 0x10,
  kModNumLock = 0x20,
  kModAltUsed = 0x40,   // a character key was pressed while Alt was held
  kModSuspended = 0x80  // the window is inactive or a menu is open: keys pass on
};

constexpr uint32_t kKeyDataReleased = 0x80000000u;
constexpr uint32_t kKeyDataExtended = 0x01000000u;

// Terminal modes as the shell numbers them.
enum : int { kTerminalCept = 0, kTerminalAnsi = 1 };

// Section KEYBOARD: what the program changes in the built-in tables.
struct KeySettings {
  // STARHASH: in CEPT mode the keys * and # (main keyboard and keypad) send INI and
  // TER, as the centres' pages ask ("Weiter mit #"); off, they send the characters.
  uint8_t star_hash = 1;
};

std::array<SettingDescriptor, 2> key_settings_table(KeySettings& s);

struct KeyMapping {
  std::unique_ptr<KeyTable> cept;  // terminal mode 0
  std::unique_ptr<KeyTable> ansi;  // terminal mode 1
  uint8_t key_modifiers = 0;
  KeySettings settings;
};

// Creates both tables with the built-in assignments and the settings applied; false
// if that fails.
bool key_tables_init(KeyMapping& keys);
// Brings the tables in line with the settings again (after they changed).
void key_tables_apply_settings(KeyMapping& keys);
void key_tables_free(KeyMapping& keys);

// The table of a terminal mode (ANSI for 1, CEPT otherwise); null before init.
const KeyTable* key_table_for_mode(const KeyMapping& keys, int terminal_mode);
// The record of a key code; codes outside the table give an empty record.
const KeyRecord& key_record(const KeyTable& table, int code);

// 0-7 from Shift, Ctrl and AltGr (bit 0 swapped by Caps Lock and Num Lock where the
// record says so), or 8-11 from Shift and Ctrl while Alt is held.
int key_state_index(uint8_t modifiers, const KeyRecord& record);

// Handles one key event; true when it is consumed (the platform must not see it).
// Without tables every key passes on.
bool key_event(KeyMapping& keys, int terminal_mode, int code, uint32_t key_data, KeyOutput& out);

// A key that typed a character (cp1252) on the platform's layout, which need not be
// the German one the tables describe: it acts as the German key that types the
// character would, in that key's state (Shift or AltGr as the German layout needs
// them); a plain ASCII character no German key types is sent as it is. False, for the
// key to be looked up by its code, while suspended, while Ctrl, Alt or AltGr is held
// (their states carry the tables' own assignments), and for other characters.
bool key_character(KeyMapping& keys, int terminal_mode, uint8_t character, bool released,
                   KeyOutput& out);

// The keyboard filter in front of the main window: while suspended every key passes
// on, else key_event decides.
bool key_filter(KeyMapping& keys, int terminal_mode, int code, uint32_t key_data, KeyOutput& out);

// The window lost the focus or a menu opened: keys pass on until the resync.
void key_suspend(KeyMapping& keys);
// The window is active again or the menu closed: rebuilds the bits from the held
// keys and lock states and ends the suspension.
void key_modifiers_resync(KeyMapping& keys, const KeyStates& states);

}  // namespace zeti
