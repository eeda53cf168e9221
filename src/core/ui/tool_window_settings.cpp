/*
 * Holds the default arrangement of the tool windows and ties each stored value to its key in the
 * settings file. Small builders produce descriptor tables whose entries point straight into a
 * ToolWindowSettings object, so that object must stay alive and in place while the registry uses
 * them. The dial board's shown flags have no keys of their own; they are computed from the
 * number-block switch and the sequences, for the defaults as well as after a read.
 */
#include "ui/tool_window_settings.h"

#include <string>
#include <vector>

#include "config/ini_engine.h"

namespace zeti {

namespace {

constexpr const char* kPositionNames = "ANY\nTOP\nBOTTOM\nLEFT\nRIGHT\n";

constexpr std::array<const char*, kDialSequenceKeys> kSequenceKeys = {
    "SEQ01", "SEQ02", "SEQ03", "SEQ04", "SEQ05", "SEQ06",
    "SEQ07", "SEQ08", "SEQ09", "SEQ10", "SEQ11", "SEQ12"};

// Starts a table with the section entry and the keys that the three windows share; the callers
// append their own keys after it. POSITION and VISIBLE point at the same byte and differ in their
// mask.
void placement_keys(std::vector<SettingDescriptor>& t, const char* section, ToolPlacement& p) {
  t.push_back({section, kSettingSection, 0, 0, 0, 0, nullptr, nullptr});
  t.push_back(
      {"POSITION", kSettingOption, 1, 0, 0, kToolPositionMask, &p.placement, kPositionNames});
  t.push_back({"RECT", kSettingRectangle, 8, 0, 0, 0, p.rect, nullptr});
  t.push_back({"VISIBLE", kSettingFlag, 1, 0, 0, kToolShown, &p.placement, nullptr});
}

std::vector<SettingDescriptor> toolbar_table(ToolbarSettings& s) {
  std::vector<SettingDescriptor> t;
  placement_keys(t, "TOOLBAR", s.place);
  // Key and button are paired by index alone, so kToolbarKeys and the button list in
  // toolbar_defaults must keep the same order: CONNECT belongs to command 20013.
  for (size_t i = 0; i < kToolbarButtons; ++i)
    t.push_back({kToolbarKeys[i], kSettingUnsigned, 1, 0, 3, 3, &s.buttons[i].flags, nullptr});
  return t;
}

std::vector<SettingDescriptor> status_line_table(StatusLineSettings& s) {
  std::vector<SettingDescriptor> t;
  placement_keys(t, "STATUSLINE", s.place);
  // Only the shown byte gets a key. A field's item and width are not in the table and keep the
  // values from the defaults.
  for (size_t i = 0; i < kStatusFields; ++i)
    t.push_back({kStatusFieldKeys[i], kSettingUnsigned, 1, 0, 1, 1, &s.fields[i].shown, nullptr});
  return t;
}

std::vector<SettingDescriptor> dial_board_table(DialBoardSettings& s) {
  std::vector<SettingDescriptor> t;
  placement_keys(t, "DIALBOARD", s.place);
  t.push_back({"NUMBLOCK", kSettingFlag, 1, 0, 0, 1, &s.numblock, nullptr});
  // The index counts sequences, not keys. The number block fills the first twelve places, so SEQ01
  // (i = 0) is bound to keys[12] and SEQ12 to keys[23]; the bytes of the number block itself have
  // no key.
  for (size_t i = 0; i < kDialSequenceKeys; ++i)
    t.push_back({kSequenceKeys[i], kSettingBytes, int8_t(kDialSequenceBytes), 0, 0, 0,
                 s.keys[kDialNumberKeys + i].sequence, nullptr});
  return t;
}

// Unused sequence bytes stay zero, which marks the end: {0x13, '0', 0x1C} is stored as 13 30 1C 00
// 00. The list must not be longer than kDialSequenceBytes, as the loop copies without counting
// against it.
DialKey key(uint16_t item, std::initializer_list<uint8_t> bytes) {
  DialKey k{item, 1, {0, 0, 0, 0, 0}};
  size_t i = 0;
  for (uint8_t b : bytes) k.sequence[i++] = b;
  return k;
}

}  // namespace

const std::array<const char*, kToolbarButtons> kToolbarKeys = {
    "CONNECT", "CONCEAL",  "ATTRIB", "DCT",     "INI",     "TER",  "TERMINAL", "FMT4080",
    "ZOOM100", "SNAPSHOT", "VKEY",   "LOADCPT", "SAVECPT", "ZRIP", "EXIT"};

const std::array<const char*, kStatusFields> kStatusFieldKeys = {
    "MESSAGE", "FONT", "MODE", "CPS",   "DSR",  "RI",   "DCD",
    "TXD",     "THR",  "RXD",  "COSTS", "DATE", "TIME", "ONLINE"};

ToolbarSettings toolbar_defaults() {
  ToolbarSettings s;
  s.place = {uint8_t(kToolTop | kToolShown), {80, 0, 72, 192}};
  // Flags 3 means shown with a gap after the button, 1 shown without one, so every button starts
  // out visible.
  s.buttons = {{{20013, 3},
                {20010, 1},
                {20004, 3},
                {20014, 1},
                {20020, 1},
                {20056, 3},
                {20044, 3},
                {20060, 3},
                {20059, 3},
                {20054, 3},
                {20058, 3},
                {20027, 1},
                {20049, 3},
                {20078, 3},
                {20076, 1}}};
  return s;
}

StatusLineSettings status_line_defaults() {
  StatusLineSettings s;
  s.place = {uint8_t(kToolBottom | kToolShown), {0, 360, 320, 48}};
  // The order follows kStatusFieldKeys, not the item numbers: 12214 stands fourth because its key
  // is CPS.
  s.fields = {{{12201, 1, 1},
               {12202, 0, 40},
               {12203, 0, 80},
               {12214, 1, 64},
               {12204, 1, kLampWidth},
               {12206, 0, kLampWidth},
               {12205, 1, kLampWidth},
               {12207, 1, kLampWidth},
               {12208, 0, kLampWidth},
               {12209, 1, kLampWidth},
               {12210, 1, 40},
               {12211, 0, 72},
               {12212, 1, 56},
               {12213, 1, 56}}};
  return s;
}

DialBoardSettings dial_board_defaults() {
  DialBoardSettings s;
  s.place = {uint8_t(kToolLeft | kToolShown), {0, 0, 72, 192}};
  s.numblock = 1;
  // A key's place decides its role: the first twelve follow numblock, the others pair with SEQ01
  // to SEQ12. The last four have empty sequences, so the derivation below hides them although
  // key() marks them shown.
  s.keys = {{key(11208, {'7'}), key(11209, {'8'}), key(11210, {'9'}), key(11205, {'4'}),
             key(11206, {'5'}), key(11207, {'6'}), key(11202, {'1'}), key(11203, {'2'}),
             key(11204, {'3'}), key(11218, {0x13}), key(11201, {'0'}), key(11219, {0x1C}),
             // SEQ01 to SEQ07, then SEQ08 to SEQ12: INI, digits, TER.
             key(11211, {0x13, 0x1C}), key(11212, {0x13, '0', 0x1C}), key(11213, {0x13, '1', 0x1C}),
             key(11214, {0x13, '9', 0x1C}), key(11215, {0x13, '0', '0', 0x1C}),
             key(11216, {0x13, '0', '9', 0x1C}), key(11217, {0x13, '5', '1', 0x1C}),
             key(11220, {0x13, '5', '2', 0x1C}), key(11221, {}), key(11222, {}), key(11223, {}),
             key(11224, {})}};
  dial_board_derive_shown(s);
  return s;
}

ToolWindowSettings tool_window_defaults() {
  return {toolbar_defaults(), status_line_defaults(), dial_board_defaults()};
}

// The reference points into s, so writing through it changes the settings themselves. DialBoard
// leaves the switch and uses the final return, which gives every path a value.
ToolPlacement& tool_placement(ToolWindowSettings& s, ToolWindowKind kind) {
  switch (kind) {
    case ToolWindowKind::Toolbar: return s.toolbar.place;
    case ToolWindowKind::StatusLine: return s.status.place;
    case ToolWindowKind::DialBoard: break;
  }
  return s.dial.place;
}

// Overwrites every shown flag from the current values, so it has to run again after numblock or a
// sequence changes.
void dial_board_derive_shown(DialBoardSettings& d) {
  for (size_t i = 0; i < kDialKeys; ++i)
    d.keys[i].shown = i < kDialNumberKeys ? uint8_t(d.numblock != 0) : d.keys[i].sequence[0] != 0;
}

void tool_window_settings_register(SettingsRegistry& registry, ToolWindowSettings& s) {
  settings_register(registry, toolbar_table(s.toolbar));
  settings_register(registry, status_line_table(s.status));
  // The callbacks each keep a copy of this table, because the local one is gone when they run. The
  // copies and d still point into the caller's settings object.
  const std::vector<SettingDescriptor> dial = dial_board_table(s.dial);
  DialBoardSettings* d = &s.dial;
  settings_register(
      registry, "DIALBOARD",
      [dial, d](IniFile* file) {
        // Reading comes first: derived earlier, the flags would reflect the sequences from before
        // the read.
        read_section(dial, file);
        dial_board_derive_shown(*d);
      },
      [dial](IniOutput& out) { write_section(dial, &out); });
}

}  // namespace zeti
