#include "display/font_choice.h"

#include "display/font_list.h"

namespace zeti {

int choose_font(int last_column, int last_row, int available_width, int available_height) {
  int best = 0;
  bool found = false;
  uint32_t best_leftover = 0;
  for (int i = 0; i < kFontCount; ++i) {
    const FontListEntry& e = kFontList[i];
    if (!e.enabled) continue;
    const int page_width = (last_column + 1) * e.width;
    const int page_height = (last_row + 1) * e.height;
    if (page_width >= available_width || page_height >= available_height) continue;
    // The leftover is a 32-bit product, as the layout has always computed it.
    const uint32_t leftover = static_cast<uint32_t>(available_width - page_width) *
                              static_cast<uint32_t>(available_height - page_height);
    if (!found || leftover < best_leftover) {
      best = i;
      best_leftover = leftover;
      found = true;
    }
  }
  return best;
}

}  // namespace zeti
