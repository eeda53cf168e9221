// The Windows 3.x menu template: a header of two 16-bit words (version 0 and the
// offset of the first item after the header), then the items. Each item is its
// flags (2 bytes); a plain item then has its command number (2 bytes); then its text
// (a NUL-terminated string). A popup (flag 0x0010) is followed by its own items; the
// last item of every level carries flag 0x0080.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeti {

enum : uint16_t {
  kMenuGrayed = 0x0001,
  kMenuDisabled = 0x0002,
  kMenuChecked = 0x0008,
  kMenuPopup = 0x0010,
  kMenuBarBreak = 0x0020,
  kMenuBreak = 0x0040,
  kMenuEnd = 0x0080,
  kMenuHelp = 0x4000,
};

struct MenuItem {
  uint16_t flags = 0;  // without kMenuEnd, which the layout adds
  uint16_t id = 0;     // 0 for popups and separators
  std::string text;    // empty with id 0: a separator
  std::vector<MenuItem> children;
};

struct MenuTemplate {
  std::vector<MenuItem> items;
};

constexpr int kMaxMenuDepth = 8;

// False when the data ends inside an item or popups nest deeper than kMaxMenuDepth.
bool menu_template_parse(std::span<const uint8_t> data, MenuTemplate& out);
// False for an empty menu or popup, or a NUL inside a text.
bool menu_template_write(const MenuTemplate& menu, std::vector<uint8_t>& out);

// Splits "&Anwahl\tF2" into the item text and the accelerator text after the tab.
void menu_split_text(const std::string& text, std::string& label, std::string& accelerator);

}  // namespace zeti
