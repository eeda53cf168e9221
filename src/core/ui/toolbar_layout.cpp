#include "ui/toolbar_layout.h"

#include "ui/command_names.h"

namespace zeti {

namespace {
constexpr int kButtonSize = 24;
constexpr int kStart = 4;
constexpr int kGap = 8;
}  // namespace

std::vector<ToolItemPlacement> toolbar_layout(const ToolbarSettings& s, int width, int height) {
  std::vector<ToolItemPlacement> out;
  const bool row = height < width;
  int x = row ? kStart : (width - kButtonSize) / 2;
  int y = row ? (height - kButtonSize) / 2 : kStart;
  for (const ToolbarButton& b : s.buttons) {
    ToolItemPlacement p;
    p.item = b.command;
    if (b.flags & kToolButtonShown) {
      p.visible = true;
      p.rect = {x, y, kButtonSize, kButtonSize};
      const int step = kButtonSize + ((b.flags & kToolButtonGap) ? kGap : 0);
      (row ? x : y) += step;
    }
    out.push_back(p);
  }
  return out;
}

int toolbar_click_command(int command, bool checked) {
  switch (command) {
    case 20013: return checked ? 20016 : 20013;  // dial / hang up
    case 20010: return checked ? 20012 : 20011;  // reveal / hide concealed text
    case 20004: return checked ? 20006 : 20005;  // attributes on / off
    case 20060: return checked ? 20017 : 20018;  // 40 / 80 columns
    default: return command;
  }
}

int toolbar_button_of_menu_item(int command) {
  switch (command) {
    case 20004:                  // attributes
    case 20010:                  // conceal
    case 20014:                  // DCT
    case 20020:                  // INI
    case 20056:                  // TER
    case 20059:                  // 1:1
    case 20054:                  // snapshot
    case 20058:                  // key mapping
    case 20027:                  // load a CEPT file
    case 20049:                  // save a CEPT page
    case 20078:                  // ZRIP
    case 20076: return command;  // exit
    default: return 0;
  }
}

std::string toolbar_button_tip(int command, bool checked) {
  const int sent = toolbar_click_command(command, checked);
  if (const char* name = command_name(sent)) return name;
  return sent == 20059 ? "1:1 Darstellung" : "";  // the one command the names lack
}

}  // namespace zeti
