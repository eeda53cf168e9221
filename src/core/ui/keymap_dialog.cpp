/*
 * Runs the key mapping dialog, where clicks on a drawn keyboard explore what each key does. The
 * view holds the shown terminal mode and modifier bits, apart from the bits tracked for real
 * typing. Events go through one handler: a click changes the view, the caps are redrawn from the
 * key tables, and the fields describe the clicked key. Only "Ok!" writes anything back to the
 * mapping, namely the star/hash setting.
 */
#include "ui/keymap_dialog.h"

#include <cstdio>

#include "config/byte_sequence.h"
#include "ui/command_names.h"
#include "ui/dialog_helpers.h"
#include "ui/key_caps.h"
#include "ui/key_layout.h"

namespace zeti {
namespace {

// In the order of the index given to set_radio_group: 0 is CEPT, 1 is ANSI.
constexpr int kTableRadios[] = {kKeymapCeptRadio, kKeymapAnsiRadio, 0};

// Returns a reference, so the empty record for a view without keys or tables is static and
// outlives the call.
const KeyRecord& shown_record(const KeymapView& view, int code) {
  static const KeyRecord kNone{};
  const KeyTable* table = view.keys ? key_table_for_mode(*view.keys, view.terminal_mode) : nullptr;
  return table ? key_record(*table, code) : kNone;
}

// The state depends on the record too: with Caps Lock set, A moves from state 0 to 1, while the
// key of 1 stays at 0.
const KeyAction& shown_action(const KeymapView& view, const KeyRecord& rec) {
  return rec.actions[size_t(key_state_index(view.modifiers, rec))];
}

// The modifier bit a key button stands for, 0 for the other keys.
uint8_t modifier_bit(int code) {
  switch (code) {
    case kVkShift:
    case kKeyRightShift: return kModShift;
    case kVkControl:
    case kKeyRightControl: return kModCtrl;
    case kVkMenu: return kModAlt;
    case kKeyAltGr: return kModAltGr;
    case kVkCapital: return kModCapsLock;
    case kVkNumLock: return kModNumLock;
    default: return 0;
  }
}

const char* modifier_name(int code) {
  switch (code) {
    case kVkShift:
    case kKeyRightShift: return "Shift";
    case kVkControl:
    case kKeyRightControl: return "Strg";
    case kVkMenu: return "Menu (Alt)";
    case kVkCapital: return "Capslock";
    case kVkNumLock: return "Numlock";
    case kVkScroll: return "Scrollock";
    case kKeyAltGr: return "AltGr";
    default: return nullptr;
  }
}

// "E|glyph" draws the cap sunken and highlighted (a modifier in effect), "e|glyph"
// raised.
void refresh_caps(const KeymapView& view, Dialog& dlg) {
  for (const KeyPlace& key : key_layout()) {
    const KeyRecord& rec = shown_record(view, key.code);
    // Left and right Shift share a bit, as do the two Ctrl keys, so both caps of a pair sink
    // together.
    bool held = view.modifiers & modifier_bit(key.code);
    set_item_text(dlg, kKeyButtonBase + key.code, "%c|%d", held ? 'E' : 'e',
                  int(key_cap_glyph(rec, shown_action(view, rec))));
  }
}

void show_fields(Dialog& dlg, const char* kind, const char* first, const char* second) {
  set_item_text(dlg, kKeymapKindField, "%s", kind);
  set_item_text(dlg, kKeymapFirstField, "%s", first);
  set_item_text(dlg, kKeymapSecondField, "%s", second);
}

void show_action(const KeymapView& view, Dialog& dlg, int code) {
  const KeyRecord& rec = shown_record(view, code);
  const KeyAction& a = shown_action(view, rec);
  if (a.kind == kKeyModifier) {
    show_fields(dlg, "MOD", "", "");
    // Goes by the record's code, since the action's value is the same for Alt and AltGr.
    if (const char* name = modifier_name(rec.code))
      set_item_text(dlg, kKeymapNameField, "%s", name);
    return;
  }
  if (a.kind == kKeyCommand) {
    show_fields(dlg, "FUN", "", "");
    const char* name = command_name(a.value);
    set_item_text(dlg, kKeymapNameField, "%s", name ? name : "nicht gefunden!");
    return;
  }
  uint8_t bytes[2] = {a.first(), a.second()};
  char first[3], second[3];
  std::snprintf(first, sizeof first, "%02X", bytes[0]);
  std::snprintf(second, sizeof second, "%02X", bytes[1]);
  // A zero second byte means there is none. Value 0x75C8 gives first C8 and second 75, shown as
  // SEQ; value 0x0061 gives CHR with 61.
  if (bytes[1]) {
    show_fields(dlg, "SEQ", first, second);
    set_item_text(dlg, kKeymapNameField, "%s", format_byte_sequence(bytes, 2).c_str());
  } else if (bytes[0]) {
    show_fields(dlg, "CHR", first, "");
    set_item_text(dlg, kKeymapNameField, "%s", format_byte_sequence(bytes, 1).c_str());
  } else {
    show_fields(dlg, "", "", "");
    set_item_text(dlg, kKeymapNameField, "%s", "");
  }
}

void init(KeymapView& view, Dialog& dlg) {
  for (const KeyPlace& key : key_layout()) {
    int item = kKeyButtonBase + key.code;
    dlg.move_item(item, key_button_rect(key));
  }
  set_radio_group(dlg, view.terminal_mode == kTerminalAnsi ? 1 : 0, kTableRadios);
  if (view.keys) set_check(dlg, kKeymapStarHash, view.keys->settings.star_hash ? 1 : 0);
  refresh_caps(view, dlg);
}

// "Ok!" takes the check box; the caps then show the tables as they are now.
void take_settings(KeymapView& view, Dialog& dlg) {
  // Without a mapping or the check box there is nothing to read, and the setting stays as it was.
  if (!view.keys || !dlg.has_item(kKeymapStarHash)) return;
  const uint8_t star_hash = uint8_t(get_check(dlg, kKeymapStarHash));
  if (star_hash == view.keys->settings.star_hash) return;
  // Must be stored before the call below, which rewrites the * and # keys from the setting. These
  // are the live tables, so the change also applies to typing in CEPT mode.
  view.keys->settings.star_hash = star_hash;
  key_tables_apply_settings(*view.keys);
}

bool command(KeymapView& view, Dialog& dlg, const DialogEvent& e) {
  switch (e.item) {
    case kIdOk:
      take_settings(view, dlg);
      dlg.end(e.item);
      return true;
    case kIdCancel: dlg.end(e.item); return true;
    case kKeymapStarHash: return true;  // an automatic check box: taken on "Ok!"
    case kKeymapCeptRadio:
    case kKeymapAnsiRadio:
      if (e.notification != kNotifyClicked) return true;
      // Changes the view only; the terminal mode of the caller stays as it is.
      view.terminal_mode = e.item == kKeymapAnsiRadio ? kTerminalAnsi : kTerminalCept;
      set_radio_group(dlg, view.terminal_mode == kTerminalAnsi ? 1 : 0, kTableRadios);
      refresh_caps(view, dlg);
      return true;
    default: break;
  }
  // Item 0x2010 is code 16, the Shift key. Items outside codes 0 to 259 are left unhandled.
  int code = e.item - kKeyButtonBase;
  if (code < 0 || code >= kKeyCodeCount) return false;
  if (e.notification != kNotifyClicked) return true;
  // A click toggles the bit, so a modifier stays in effect until clicked again. Scroll Lock has no
  // bit and only gets its description. All caps are redrawn because the state of other keys may
  // change with it.
  if (uint8_t bit = modifier_bit(code)) {
    view.modifiers ^= bit;
    refresh_caps(view, dlg);
  }
  show_action(view, dlg, code);
  return true;
}

}  // namespace

bool keymap_dialog_event(KeymapView& view, Dialog& dlg, const DialogEvent& event) {
  switch (event.kind) {
    case DialogEvent::Init: init(view, dlg); return true;
    case DialogEvent::Command: return command(view, dlg, event);
    default: return false;
  }
}

DialogProc keymap_dialog_proc(KeyMapping& keys, int terminal_mode) {
  KeymapView view;
  view.keys = &keys;
  // Any mode but ANSI becomes CEPT, the same rule key_table_for_mode follows.
  view.terminal_mode = terminal_mode == kTerminalAnsi ? kTerminalAnsi : kTerminalCept;
  // The view is captured by value and mutable, so the shown mode and modifiers persist from event
  // to event. It holds only a pointer to the mapping, which must outlive the returned procedure.
  return [view](Dialog& dlg, const DialogEvent& event) mutable {
    return keymap_dialog_event(view, dlg, event);
  };
}

int keymap_dialog_run(DialogHost& host, const ResourceFile& resources, KeyMapping& keys,
                      int terminal_mode) {
  return dialog_run(host, resources, kKeymapDialog, keymap_dialog_proc(keys, terminal_mode));
}

}  // namespace zeti
