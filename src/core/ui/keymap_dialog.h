// The dialog "Tastaturbelegung" (template 126): the key tables shown on a picture
// of the keyboard. Clicking a modifier key changes the shown modifier state;
// clicking any key shows its action in four fields. The tables themselves are built
// in; the one thing it changes is the check box of the setting STARHASH (* and # as
// INI and TER), taken on "Ok!".
//
// Items: the key buttons kKeyButtonBase + code (owner-drawn, placed by the
// procedure), the fields below, the radio buttons of the shown table, the check box,
// Ok! (1) and Abbruch (2), both of which close it.
#pragma once

#include <cstdint>

#include "download/resource_file.h"
#include "platform/dialog_host.h"
#include "ui/key_mapping.h"

namespace zeti {

enum : int {
  kKeymapDialog = 126,
  kKeymapKindField = 12601,    // "Art": MOD, FUN, SEQ or CHR
  kKeymapFirstField = 12602,   // "C1": the first byte in hexadecimal
  kKeymapSecondField = 12603,  // "C2": the second byte in hexadecimal
  kKeymapNameField = 12604,    // "Bezeichnung, Funktion"
  kKeymapCeptRadio = 12605,
  kKeymapAnsiRadio = 12606,
  kKeymapStarHash = 12607,  // "* und # als INI/TER"
};

// What the dialog shows: its own modifier bits (as KeyMapping::key_modifiers) and table.
struct KeymapView {
  KeyMapping* keys = nullptr;
  uint8_t modifiers = 0;
  int terminal_mode = kTerminalCept;
};

bool keymap_dialog_event(KeymapView& view, Dialog& dlg, const DialogEvent& event);
// The procedure, starting with no modifiers and the table of `terminal_mode`.
DialogProc keymap_dialog_proc(KeyMapping& keys, int terminal_mode);
// Runs template 126 from the program's resources; -1 when it is missing.
int keymap_dialog_run(DialogHost& host, const ResourceFile& resources, KeyMapping& keys,
                      int terminal_mode);

}  // namespace zeti
