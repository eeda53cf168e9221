// The arrangement of the three tool windows (toolbar, status line, dial board) and
// their sections TOOLBAR, STATUSLINE and DIALBOARD of the settings file.
//
// Each window has a placement byte: bits 0-2 the position (0 floating, 1 top,
// 2 bottom, 3 left, 4 right), bit 3 shown. POSITION (an option, mask 7) stores the
// whole byte when read, so it stands before VISIBLE (a flag, mask 8) in each table.
// The floating rectangle is kept as four 16-bit numbers (RECT).
#pragma once

#include <array>
#include <cstdint>

#include "config/settings_registry.h"

namespace zeti {

enum class ToolWindowKind { Toolbar, StatusLine, DialBoard };

enum ToolPosition : uint8_t {
  kToolFloating = 0,
  kToolTop = 1,
  kToolBottom = 2,
  kToolLeft = 3,
  kToolRight = 4,
};
constexpr uint8_t kToolPositionMask = 0x07;
constexpr uint8_t kToolShown = 0x08;

struct ToolPlacement {
  uint8_t placement = 0;
  int16_t rect[4] = {0, 0, 0, 0};  // the floating window: left, top, right, bottom
};

inline uint8_t tool_position(const ToolPlacement& p) {
  return p.placement & kToolPositionMask;
}
inline bool tool_shown(const ToolPlacement& p) {
  return (p.placement & kToolShown) != 0;
}

// Toolbar buttons: the command that names the button (and its bitmap), flags bit 0
// shown, bit 1 an 8-pixel gap after it.
constexpr uint8_t kToolButtonShown = 0x01;
constexpr uint8_t kToolButtonGap = 0x02;
struct ToolbarButton {
  uint16_t command;
  uint8_t flags;
};
constexpr size_t kToolbarButtons = 15;

// Status-line fields: width in pixels; 13 marks a lamp, the message field's width is
// unused (it takes what is left).
constexpr uint16_t kLampWidth = 13;
struct StatusFieldSlot {
  uint16_t item;
  uint8_t shown;
  uint16_t width;
};
constexpr size_t kStatusFields = 14;
constexpr int kStatusMessageItem = 12201;

// Dial-board buttons: the first twelve are the number block (shown by NUMBLOCK), then
// twelve sequence buttons; a sequence ends at its first zero byte or after 5 bytes.
constexpr size_t kDialSequenceBytes = 5;
struct DialKey {
  uint16_t item;
  uint8_t shown;
  uint8_t sequence[kDialSequenceBytes];
};
constexpr size_t kDialNumberKeys = 12;
constexpr size_t kDialSequenceKeys = 12;
constexpr size_t kDialKeys = kDialNumberKeys + kDialSequenceKeys;

struct ToolbarSettings {
  ToolPlacement place;
  std::array<ToolbarButton, kToolbarButtons> buttons;
};
struct StatusLineSettings {
  ToolPlacement place;
  std::array<StatusFieldSlot, kStatusFields> fields;
};
struct DialBoardSettings {
  ToolPlacement place;
  uint8_t numblock = 1;
  std::array<DialKey, kDialKeys> keys;
};

struct ToolWindowSettings {
  ToolbarSettings toolbar;
  StatusLineSettings status;
  DialBoardSettings dial;
};

// The built-in defaults: the toolbar at the top, the status line at the bottom, the
// dial board at the left, all shown.
ToolbarSettings toolbar_defaults();
StatusLineSettings status_line_defaults();
DialBoardSettings dial_board_defaults();
ToolWindowSettings tool_window_defaults();

ToolPlacement& tool_placement(ToolWindowSettings& s, ToolWindowKind kind);

// The shown flags that follow from the dial board's values: every number-block key
// takes NUMBLOCK, every sequence button is shown when its first byte is not zero.
void dial_board_derive_shown(DialBoardSettings& d);

// Registers the three sections; DIALBOARD derives its shown flags after reading.
void tool_window_settings_register(SettingsRegistry& registry, ToolWindowSettings& s);

// The key names of the toolbar buttons and status fields, in table order.
extern const std::array<const char*, kToolbarButtons> kToolbarKeys;
extern const std::array<const char*, kStatusFields> kStatusFieldKeys;

}  // namespace zeti
