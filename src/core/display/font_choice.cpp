#include "display/font_choice.h"

#include "display/font_list.h"

namespace zeti {

namespace {

struct Choice {
  int index = 0;
  bool found = false;
  uint32_t leftover = 0;
};

// Takes entry `index` when its page fits and leaves less than the choice so far.
void consider(Choice& c, int index, int last_column, int last_row, int available_width,
              int available_height) {
  const FontListEntry& e = font_entry(index);
  if (!e.enabled) return;
  const int page_width = (last_column + 1) * e.width;
  const int page_height = (last_row + 1) * e.height;
  if (page_width >= available_width || page_height >= available_height) return;
  // The leftover is a 32-bit product, as the layout has always computed it.
  const uint32_t leftover = static_cast<uint32_t>(available_width - page_width) *
                            static_cast<uint32_t>(available_height - page_height);
  if (!c.found || leftover < c.leftover) c = {index, true, leftover};
}

}  // namespace

int choose_font(int last_column, int last_row, int available_width, int available_height) {
  Choice c;
  for (int i = 0; i < kFontCount; ++i)
    consider(c, i, last_column, last_row, available_width, available_height);
  // The largest cell of the list is the widest and the tallest, so it is chosen
  // exactly when its page fits; only then may a larger size do better.
  if (c.found && c.index == kLargestListFont)
    for (int i = kFontCount; i < kAllFontCount; ++i)
      consider(c, i, last_column, last_row, available_width, available_height);
  return c.index;
}

}  // namespace zeti
