// The tool windows' layouts: docking around the page window, the toolbar row, the
// status line as a line and as a column, the dial board upright and wide.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "transport/line_status.h"
#include "ui/dial_board_layout.h"
#include "ui/lamps.h"
#include "ui/status_line_layout.h"
#include "ui/tool_layout.h"
#include "ui/tool_windows.h"
#include "ui/toolbar_layout.h"

namespace zeti {
void PrintTo(const ToolRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.cx << ", " << r.cy << "}";
}
}  // namespace zeti

namespace {

using zeti::ToolRect;
using zeti::ToolWindowKind;

// The visible items by number; hidden ones must have no size.
std::map<int, ToolRect> visible(const std::vector<zeti::ToolItemPlacement>& items) {
  std::map<int, ToolRect> out;
  for (const auto& p : items) {
    if (p.visible)
      out[p.item] = p.rect;
    else
      EXPECT_EQ(p.rect, ToolRect{}) << "hidden item " << p.item << " keeps a size";
  }
  return out;
}

TEST(DockToolWindows, DefaultsAndMovedDialBoard) {
  zeti::ToolWindowSettings s = zeti::tool_window_defaults();
  zeti::DockLayout d = zeti::dock_tool_windows(s, 640, 400);
  EXPECT_EQ(docked(d, ToolWindowKind::Toolbar).rect, (ToolRect{0, 0, 640, 28}));
  EXPECT_EQ(docked(d, ToolWindowKind::StatusLine).rect, (ToolRect{0, 376, 640, 24}));
  EXPECT_EQ(docked(d, ToolWindowKind::DialBoard).rect, (ToolRect{0, 28, 60, 348}));
  EXPECT_EQ(d.page, (ToolRect{60, 28, 580, 348}));

  // The dial board moved to the top lies below the toolbar, 74 high, above the page.
  s.dial.place.placement = zeti::kToolTop | zeti::kToolShown;
  d = zeti::dock_tool_windows(s, 640, 400);
  EXPECT_EQ(docked(d, ToolWindowKind::DialBoard).rect, (ToolRect{0, 28, 640, 74}));
  EXPECT_EQ(d.page, (ToolRect{0, 102, 640, 274}));

  // Hidden takes no band; floating is shown but takes none either.
  s.status.place.placement = zeti::kToolBottom;
  s.toolbar.place.placement = zeti::kToolFloating | zeti::kToolShown;
  d = zeti::dock_tool_windows(s, 640, 400);
  EXPECT_FALSE(docked(d, ToolWindowKind::StatusLine).shown);
  EXPECT_TRUE(docked(d, ToolWindowKind::Toolbar).shown);
  EXPECT_TRUE(docked(d, ToolWindowKind::Toolbar).floating);
  EXPECT_EQ(d.page, (ToolRect{0, 74, 640, 326}));

  // Right and left bands of the status line are 88 wide.
  s = zeti::tool_window_defaults();
  s.status.place.placement = zeti::kToolRight | zeti::kToolShown;
  d = zeti::dock_tool_windows(s, 640, 400);
  EXPECT_EQ(docked(d, ToolWindowKind::StatusLine).rect, (ToolRect{552, 28, 88, 372}));
  EXPECT_EQ(d.page, (ToolRect{60, 28, 492, 372}));
}

TEST(FloatingRect, StoredEdgesOrTheDefaultsSizes) {
  zeti::ToolPlacement p{zeti::kToolShown, {100, 50, 400, 90}};
  EXPECT_EQ(zeti::tool_floating_rect(p, ToolWindowKind::StatusLine), (ToolRect{100, 50, 300, 40}));
  // The built-in rectangle 0,360,320,48 would have a negative height as edges.
  p = zeti::status_line_defaults().place;
  EXPECT_EQ(zeti::tool_floating_rect(p, ToolWindowKind::StatusLine), (ToolRect{0, 360, 320, 48}));
  zeti::tool_take_floating_rect(p, {10, 20, 300, 40});
  EXPECT_EQ(p.rect[2], 310);
  EXPECT_EQ(p.rect[3], 60);
}

TEST(ToolbarLayout, RowWithGapsAndColumn) {
  zeti::ToolbarSettings s = zeti::toolbar_defaults();
  s.buttons[1].flags = 0;  // the conceal button hidden
  auto row = visible(zeti::toolbar_layout(s, 600, 28));
  EXPECT_EQ(row.size(), 14u);
  EXPECT_EQ(row.at(20013), (ToolRect{4, 2, 24, 24}));
  EXPECT_EQ(row.at(20004), (ToolRect{36, 2, 24, 24}));  // 20013 has a gap
  EXPECT_EQ(row.at(20014), (ToolRect{68, 2, 24, 24}));  // 20004 has a gap
  EXPECT_EQ(row.at(20020), (ToolRect{92, 2, 24, 24}));  // 20014 has none
  auto column = visible(zeti::toolbar_layout(s, 28, 500));
  EXPECT_EQ(column.at(20013), (ToolRect{2, 4, 24, 24}));
  EXPECT_EQ(column.at(20004), (ToolRect{2, 36, 24, 24}));
}

TEST(ToolbarLayout, ToggleButtonsSendTheOtherState) {
  struct Case {
    int command;
    bool checked;
    int sent;
  } cases[] = {{20013, false, 20013}, {20013, true, 20016},  {20010, false, 20011},
               {20010, true, 20012},  {20004, false, 20005}, {20004, true, 20006},
               {20060, false, 20018}, {20060, true, 20017},  {20056, true, 20056}};
  for (const Case& c : cases)
    EXPECT_EQ(zeti::toolbar_click_command(c.command, c.checked), c.sent) << c.command;
}

// Every button names what a click does now; the toggles change their name with their
// state.
TEST(ToolbarLayout, TipsNameTheCommandAClickSends) {
  for (const zeti::ToolbarButton& b : zeti::tool_window_defaults().toolbar.buttons)
    for (bool checked : {false, true})
      EXPECT_FALSE(zeti::toolbar_button_tip(b.command, checked).empty()) << b.command;
  EXPECT_EQ(zeti::toolbar_button_tip(20013, false), "Verbindung herstellen");
  EXPECT_EQ(zeti::toolbar_button_tip(20013, true), "Verbindung trennen");
  EXPECT_EQ(zeti::toolbar_button_tip(20060, false), "Format 80 ZZ");
  EXPECT_EQ(zeti::toolbar_button_tip(20060, true), "Format 40 ZZ");
  EXPECT_EQ(zeti::toolbar_button_tip(20059, false), "1:1 Darstellung");
}

// A floating window opens large enough for everything it shows: with the defaults the
// toolbar's column holds all 15 buttons, the status line gives the message its width,
// the dial board shows every key; each item lies inside the window.
TEST(FloatingToolWindows, OpenLargeEnoughForAllTheyShow) {
  const zeti::ToolWindowSettings s = zeti::tool_window_defaults();
  auto inside = [](const std::map<int, ToolRect>& items, const ToolRect& w) {
    for (const auto& [item, r] : items)
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.cx <= w.cx && r.y + r.cy <= w.cy)
          << item << " outside " << w.cx << "x" << w.cy;
  };
  const ToolRect bar = zeti::tool_floating_fit(
      s, ToolWindowKind::Toolbar,
      zeti::tool_floating_rect(s.toolbar.place, ToolWindowKind::Toolbar), 0);
  EXPECT_EQ(bar, (ToolRect{80, 0, 72, 448}));
  const auto buttons = visible(zeti::toolbar_layout(s.toolbar, bar.cx, bar.cy));
  EXPECT_EQ(buttons.size(), 15u);
  inside(buttons, bar);
  const ToolRect line = zeti::tool_floating_fit(
      s, ToolWindowKind::StatusLine,
      zeti::tool_floating_rect(s.status.place, ToolWindowKind::StatusLine), 150);
  EXPECT_EQ(line.x, 0);
  EXPECT_EQ(line.y, 360);
  const auto fields = visible(zeti::status_line_layout(s.status, line.cx, line.cy));
  EXPECT_EQ(fields.size(), 9u);
  EXPECT_GE(fields.at(12201).cx, 150);
  inside(fields, line);
  for (const ToolRect& dial :
       {zeti::tool_floating_fit(s, ToolWindowKind::DialBoard, {0, 0, 72, 192}, 0),
        zeti::tool_floating_fit(s, ToolWindowKind::DialBoard, {0, 0, 200, 40}, 0)}) {
    const auto keys = visible(zeti::dial_board_layout(s.dial, dial.cx, dial.cy));
    EXPECT_EQ(keys.size(), 20u) << dial.cx << "x" << dial.cy;
    inside(keys, dial);
    for (const auto& [item, r] : keys) EXPECT_GE(r.cy, 15) << item;
  }
  // A window that fits already keeps its size.
  EXPECT_EQ(zeti::tool_floating_fit(s, ToolWindowKind::Toolbar, {5, 5, 40, 500}, 0),
            (ToolRect{5, 5, 40, 500}));
}

TEST(FloatingToolWindows, TheFrameStaysOnTheScreen) {
  const ToolRect screen{0, 0, 1920, 1080};
  EXPECT_EQ(zeti::tool_rect_on_screen({80, -20, 72, 470}, screen), (ToolRect{80, 0, 72, 470}));
  EXPECT_EQ(zeti::tool_rect_on_screen({1900, 1000, 100, 200}, screen),
            (ToolRect{1820, 880, 100, 200}));
  EXPECT_EQ(zeti::tool_rect_on_screen({-50, 10, 3000, 100}, screen), (ToolRect{0, 10, 1920, 100}))
      << "too wide: as wide as the screen";
  EXPECT_EQ(zeti::tool_rect_on_screen({10, 10, 50, 50}, screen), (ToolRect{10, 10, 50, 50}));
}

TEST(StatusLineLayout, DefaultLineFromTheRight) {
  auto f = visible(zeti::status_line_layout(zeti::status_line_defaults(), 600, 24));
  const std::map<int, ToolRect> expected = {
      {12213, {540, 3, 56, 17}}, {12212, {482, 3, 56, 17}}, {12210, {440, 3, 40, 17}},
      {12209, {425, 3, 13, 17}}, {12207, {410, 3, 13, 17}}, {12205, {395, 3, 13, 17}},
      {12204, {380, 3, 13, 17}}, {12214, {314, 3, 64, 17}}, {12201, {2, 3, 312, 17}}};
  EXPECT_EQ(f, expected);  // date, font, mode, RI and THR hidden
}

TEST(StatusLineLayout, NarrowLineSqueezesThenHides) {
  auto f = visible(zeti::status_line_layout(zeti::status_line_defaults(), 200, 24));
  const std::map<int, ToolRect> expected = {
      {12213, {140, 3, 56, 17}}, {12212, {82, 3, 56, 17}},
      {12210, {40, 3, 40, 17}},  {12209, {25, 3, 13, 17}},
      {12207, {10, 3, 13, 17}},  {12205, {2, 3, 10, 17}}};  // squeezed into the last 10 pixels
  EXPECT_EQ(f, expected);  // DSR, the rate and the message no longer fit

  // The message field needs more than 4 pixels: at r == 4 it is hidden, at 5 shown.
  zeti::StatusLineSettings only = zeti::status_line_defaults();
  for (auto& field : only.fields) field.shown = field.item == 12201 || field.item == 12213;
  EXPECT_EQ(visible(zeti::status_line_layout(only, 64, 24)).count(12201), 0u);
  EXPECT_EQ(visible(zeti::status_line_layout(only, 65, 24)).at(12201), (ToolRect{2, 3, 3, 17}));
}

TEST(StatusLineLayout, ColumnDockedLeft) {
  auto f = visible(zeti::status_line_layout(zeti::status_line_defaults(), 88, 300));
  const std::map<int, ToolRect> expected = {
      {12201, {2, 2, 84, 17}},   {12214, {2, 21, 84, 17}},  {12204, {2, 40, 13, 17}},
      {12205, {15, 40, 13, 17}}, {12207, {28, 40, 13, 17}}, {12209, {41, 40, 13, 17}},
      {12210, {2, 57, 84, 17}},  {12212, {2, 76, 84, 17}},  {12213, {2, 95, 84, 17}}};
  EXPECT_EQ(f, expected);
}

std::string seq(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

TEST(DialBoardLayout, UprightDockedLeft) {
  const auto placed = zeti::dial_board_layout(zeti::dial_board_defaults(), 60, 264);
  auto f = visible(placed);
  EXPECT_EQ(f.size(), 20u);  // 12 keys and 8 sequences in 12 rows
  EXPECT_EQ(f.at(11208), (ToolRect{3, 6, 17, 20}));
  EXPECT_EQ(f.at(11219), (ToolRect{39, 69, 17, 20}));
  EXPECT_EQ(f.at(11211), (ToolRect{3, 90, 53, 20}));
  EXPECT_EQ(f.at(11220), (ToolRect{3, 237, 53, 20}));
  EXPECT_EQ(placed[13].caption, "c|" + seq({0x13, '0', 0x1C}));  // SEQ02
  EXPECT_EQ(placed[9].caption, "c|" + seq({0x13}));              // the INI key
}

TEST(DialBoardLayout, WideDockedTop) {
  auto f = visible(zeti::dial_board_layout(zeti::dial_board_defaults(), 600, 74));
  EXPECT_EQ(f.size(), 20u);
  EXPECT_EQ(f.at(11208), (ToolRect{180, 3, 25, 16}));
  EXPECT_EQ(f.at(11210), (ToolRect{233, 3, 25, 16}));
  EXPECT_EQ(f.at(11219), (ToolRect{233, 54, 25, 16}));
  EXPECT_EQ(f.at(11211), (ToolRect{260, 3, 79, 16}));
  EXPECT_EQ(f.at(11214), (ToolRect{260, 54, 79, 16}));
  EXPECT_EQ(f.at(11215), (ToolRect{340, 3, 79, 16}));
  EXPECT_EQ(f.at(11220), (ToolRect{340, 54, 79, 16}));
}

TEST(DialBoardLayout, WithoutNumberBlockOneRowOrEmpty) {
  zeti::DialBoardSettings s = zeti::dial_board_defaults();
  s.numblock = 0;
  zeti::dial_board_derive_shown(s);
  auto f = visible(zeti::dial_board_layout(s, 600, 30));  // below 37: one row
  EXPECT_EQ(f.size(), 8u);
  // h = 26, f = 596 / 8 = 74, x0 = (600 - 8 * 74) / 2, y0 = (30 - 26) / 2.
  EXPECT_EQ(f.at(11211), (ToolRect{4, 2, 73, 25}));
  EXPECT_EQ(f.at(11212), (ToolRect{78, 2, 73, 25}));

  for (size_t k = zeti::kDialNumberKeys; k < zeti::kDialKeys; ++k) s.keys[k].shown = 0;
  EXPECT_TRUE(visible(zeti::dial_board_layout(s, 60, 264)).empty());
  EXPECT_TRUE(visible(zeti::dial_board_layout(s, 600, 74)).empty());
}

TEST(DialBoardText, PressedButtonWaitsForTheNextTurn) {
  zeti::ToolWindows t;
  const auto placed = zeti::dial_board_layout(t.settings.dial, 60, 264);
  std::string text;
  EXPECT_FALSE(zeti::dial_board_take(t, text));
  zeti::dial_board_press(t, placed[12].caption);  // SEQ01 first
  zeti::dial_board_press(t, placed[13].caption);  // SEQ02 replaces it
  ASSERT_TRUE(zeti::dial_board_take(t, text));
  EXPECT_EQ(text, seq({0x13, '0', 0x1C}));
  EXPECT_FALSE(zeti::dial_board_take(t, text));

  // Five bytes fill the sequence: shown and sent as exactly those five.
  zeti::DialKey& k = t.settings.dial.keys[20];
  for (int i = 0; i < 5; ++i) k.sequence[i] = uint8_t('1' + i);
  k.shown = 1;
  const auto again = zeti::dial_board_layout(t.settings.dial, 60, 300);
  EXPECT_EQ(again[20].caption, "c|12345");
  zeti::dial_board_press(t, again[20].caption);
  ASSERT_TRUE(zeti::dial_board_take(t, text));
  EXPECT_EQ(text, "12345");
}

TEST(Lamps, FollowTheirBits) {
  using zeti::LampState;
  // TXD lights while its bit is clear; DCD while set; unchanged bits are left alone.
  EXPECT_EQ(zeti::lamp_changes(zeti::kStatusDcd | zeti::kStatusTransmitterEmpty, zeti::kStatusDcd),
            (std::vector<LampState>{{12207, true}, {12205, true}}));
  const auto idle = zeti::lamp_states(zeti::kStatusIdle | zeti::kStatusDsr);
  EXPECT_EQ(idle, (std::vector<LampState>{{12204, true},
                                          {12206, false},
                                          {12207, false},
                                          {12208, false},
                                          {12209, false},
                                          {12205, false}}));
}

}  // namespace
