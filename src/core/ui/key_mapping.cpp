#include "ui/key_mapping.h"

#include "ui/german_layout.h"
#include "ui/key_tables.h"

namespace zeti {
namespace {

const KeyRecord kEmptyRecord{};

// The keys of * and # on the German layout: "+ *" shifted, "# '" unshifted, and the
// keypad's * in every state but Alt.
constexpr int kKeyPlusStar = 187, kKeyHash = 191, kKeyNumStar = 106;
constexpr uint8_t kIni = 0x13, kTer = 0x1C;

KeyAction chars(uint8_t c) {
  return {kKeyChars, c};
}

// A modifier key changes the tracked bits and always reaches the platform, except
// for the release of Alt after a lone Alt or an Alt command: the platform would take
// that as the key that opens its menu bar.
bool modifier_event(KeyMapping& keys, uint16_t modifier, bool released, bool extended) {
  uint8_t& m = keys.key_modifiers;
  auto hold = [&](uint8_t bit) { m = released ? uint8_t(m & ~bit) : uint8_t(m | bit); };
  switch (modifier) {
    case kVkShift: hold(kModShift); break;
    case kVkControl: hold(kModCtrl); break;
    case kVkMenu:
      if (extended) {
        hold(kModAltGr);
        break;
      }
      if (!released) {
        m |= kModAlt;
        break;
      }
      {
        // The mark of an Alt combination belongs to this one hold of Alt: the
        // release it lets through ends it, so the next lone Alt is consumed again.
        bool combination = m & kModAltUsed;
        m &= uint8_t(~(kModAlt | kModAltUsed));
        return !combination;
      }
    case kVkCapital:
      if (!released) m ^= kModCapsLock;
      break;
    case kVkNumLock:
      if (!released) m ^= kModNumLock;
      break;
    default: break;  // Scroll Lock
  }
  return false;
}

// A character action: its second byte with the first when it has one.
void send_characters(const KeyAction& a, KeyOutput& out) {
  uint8_t bytes[2] = {a.first(), a.second()};
  if (bytes[1])
    out.send_raw(bytes, 2);
  else if (bytes[0])
    out.send_raw(bytes, 1);
}

}  // namespace

std::array<SettingDescriptor, 2> key_settings_table(KeySettings& s) {
  return {{
      {"KEYBOARD", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"STARHASH", kSettingFlag, 1, 0, 0, 1, &s.star_hash, nullptr},
  }};
}

bool key_tables_init(KeyMapping& keys) {
  auto cept = std::make_unique<KeyTable>();
  auto ansi = std::make_unique<KeyTable>();
  if (!key_table_fill_cept(*cept) || !key_table_fill_ansi(*ansi)) return false;
  keys.cept = std::move(cept);
  keys.ansi = std::move(ansi);
  key_tables_apply_settings(keys);
  return true;
}

void key_tables_apply_settings(KeyMapping& keys) {
  if (!keys.cept) return;
  KeyTable& t = *keys.cept;
  const bool codes = keys.settings.star_hash != 0;
  t[kKeyPlusStar].actions[1] = chars(codes ? kIni : '*');  // Shift
  t[kKeyHash].actions[0] = chars(codes ? kTer : '#');
  for (size_t state = 0; state < 8; ++state)
    t[kKeyNumStar].actions[state] = chars(codes ? kIni : '*');
}

void key_tables_free(KeyMapping& keys) {
  keys.cept.reset();
  keys.ansi.reset();
}

const KeyTable* key_table_for_mode(const KeyMapping& keys, int terminal_mode) {
  return terminal_mode == kTerminalAnsi ? keys.ansi.get() : keys.cept.get();
}

const KeyRecord& key_record(const KeyTable& table, int code) {
  if (code < 0 || code >= kKeyCodeCount) return kEmptyRecord;
  return table[size_t(code)];
}

int key_state_index(uint8_t modifiers, const KeyRecord& record) {
  if (modifiers & kModAlt) return modifiers & (kModAlt | kModCtrl | kModShift);
  int index = modifiers & (kModAltGr | kModCtrl | kModShift);
  if ((modifiers & kModCapsLock) && record.caps) index ^= 1;
  if ((modifiers & kModNumLock) && record.num) index ^= 1;
  return index;
}

bool key_event(KeyMapping& keys, int terminal_mode, int code, uint32_t key_data, KeyOutput& out) {
  const KeyTable* table = key_table_for_mode(keys, terminal_mode);
  if (!table) return false;
  const KeyRecord& rec = key_record(*table, code);
  const KeyAction& a = rec.actions[size_t(key_state_index(keys.key_modifiers, rec))];
  bool released = key_data & kKeyDataReleased;

  if (a.kind == kKeyModifier)
    return modifier_event(keys, a.value, released, key_data & kKeyDataExtended);
  if (a.kind == kKeyCommand) {
    if (!released) out.post_command(a.value);
    return true;
  }
  // Characters. Alt combinations belong to the platform (menu mnemonics, Alt+F4).
  if (keys.key_modifiers & kModAlt) {
    keys.key_modifiers |= kModAltUsed;
    return false;
  }
  if (released) return true;
  send_characters(a, out);
  return true;
}

bool key_character(KeyMapping& keys, int terminal_mode, uint8_t character, bool released,
                   KeyOutput& out) {
  if (keys.key_modifiers & (kModSuspended | kModCtrl | kModAlt | kModAltGr)) return false;
  const KeyTable* table = key_table_for_mode(keys, terminal_mode);
  if (!table || character < 0x20 || character == 0x7F) return false;
  LayoutKey key;
  const bool on_layout = german_layout_key(character, key);
  if (!on_layout && character >= 0x80) return false;
  if (released) return true;
  if (!on_layout) {  // a plain ASCII character without a German key: as it is
    out.send_raw(&character, 1);
    return true;
  }
  const KeyAction& a = key_record(*table, key.code).actions[size_t(key.state)];
  if (a.kind == kKeyCommand)
    out.post_command(a.value);
  else if (a.kind == kKeyChars)
    send_characters(a, out);
  return true;
}

bool key_filter(KeyMapping& keys, int terminal_mode, int code, uint32_t key_data, KeyOutput& out) {
  if (keys.key_modifiers & kModSuspended) return false;
  return key_event(keys, terminal_mode, code, key_data, out);
}

void key_suspend(KeyMapping& keys) {
  keys.key_modifiers |= kModSuspended;
}

void key_modifiers_resync(KeyMapping& keys, const KeyStates& states) {
  uint8_t old = keys.key_modifiers;
  uint8_t m = 0;
  if (states.key_down(kVkShift)) m |= kModShift;
  if (states.key_down(kVkControl)) m |= kModCtrl;
  // The platform cannot tell which Alt is held; keep the kind that was held before.
  if (states.key_down(kVkMenu)) m |= (old & kModAlt) ? kModAlt : kModAltGr;
  if (states.key_toggled(kVkCapital)) m |= kModCapsLock;
  if (states.key_toggled(kVkNumLock)) m |= kModNumLock;
  keys.key_modifiers = m;
}

}  // namespace zeti
