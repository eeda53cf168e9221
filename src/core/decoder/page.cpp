#include "decoder/page.h"

#include <cstring>

namespace zeti {

namespace {

// Entry i has component level L where bit 0 (red), 1 (green), 2 (blue) of i is set.
Rgb fixed_colour(int i, uint8_t level) {
  return {static_cast<uint8_t>(i & 1 ? level : 0), static_cast<uint8_t>(i & 2 ? level : 0),
          static_cast<uint8_t>(i & 4 ? level : 0)};
}

}  // namespace

ScreenFormat screen_format(ScreenFormatName name) {
  switch (name) {
    case ScreenFormatName::B: return {39, 19, 12, 12, false};
    case ScreenFormatName::C: return {79, 23, 6, 10, true};
    case ScreenFormatName::D: return {79, 19, 6, 12, false};
    default: return {39, 23, 12, 10, true};
  }
}

ColourTable colour_table_reset_value() {
  ColourTable t{};
  for (int i = 0; i < 32; ++i) {
    uint8_t level = i < 8 ? 0xF0 : i < 16 ? 0x78 : 0xFF;
    t[i] = fixed_colour(i & 7, level);
  }
  return t;
}

Page::Page() {
  for (auto& row : cells) row.fill(kDefaultCell);
  for (auto& row : drawn) row.fill(kDefaultCell);
  for (int i = 0; i < kRowSlots; ++i) slot[i] = static_cast<uint8_t>(i);
  rebuild_palette(*this);
}

uint32_t rebuild_palette(Page& page) {
  // A background shows the colour its index has now: pages redefine their colours after
  // setting the backgrounds, and set the same background again after redefining.
  for (Background& b : page.row_background) b.rgb = page.colours[b.index & 31];
  page.screen_background.rgb = page.colours[page.screen_background.index & 31];
  DisplayPalette next;
  for (int i = 0; i < 32; ++i) next[i] = page.colours[i];
  for (int i = 0; i < kRowSlots; ++i) next[kPaletteRowBackground + i] = page.row_background[i].rgb;
  next[kPaletteScreenBackground] = page.screen_background.rgb;
  // Mostly nothing changed: whole ranges are compared first.
  uint32_t mask = 0;
  if (std::memcmp(next.data(), page.palette.data(), 32 * sizeof(Rgb)) != 0) {
    for (int i = 0; i < 32; ++i)
      if (!(next[i] == page.palette[i])) mask |= 1u << i;
  }
  if (std::memcmp(next.data() + 32, page.palette.data() + 32, (kPaletteSize - 32) * sizeof(Rgb)))
    mask |= kBackgroundChanged;
  page.palette = next;
  return mask;
}

}  // namespace zeti
