#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "display/font_choice.h"
#include "display/font_list.h"

namespace zeti {
namespace {

TEST(FontList, EntriesAgreeWithTheirFileNamesAndRowWidths) {
  ASSERT_EQ(kFontList.size(), 28u);
  for (int i = 0; i < kAllFontCount; ++i) {
    const FontListEntry& e = font_entry(i);
    char name[16];
    std::snprintf(name, sizeof name, "CPT%02dX%02d.FNT", e.width, e.height);
    EXPECT_STREQ(e.file, name);
    EXPECT_EQ(e.bytes_per_row, (e.width + 7) / 8) << e.file;
  }
  const FontListEntry& start = kFontList[kStartFontIndex];
  EXPECT_EQ(start.width, 12);
  EXPECT_EQ(start.height, 10);
  EXPECT_EQ(font_file_bytes(start), 640u * 10 * 2);
}

// The sizes beyond the list are all larger than its largest cell in both directions
// and reach 48 rows.
TEST(FontList, LargeSizesGoBeyondTheList) {
  const FontListEntry& largest = kFontList[kLargestListFont];
  ASSERT_EQ(largest.width, 24);
  ASSERT_EQ(largest.height, 24);
  int tallest = 0;
  for (const FontListEntry& e : kLargeFontList) {
    EXPECT_TRUE(e.enabled) << e.file;
    EXPECT_GE(e.width, largest.width) << e.file;
    EXPECT_GT(e.height, largest.height) << e.file;
    tallest = std::max<int>(tallest, e.height);
  }
  EXPECT_GE(tallest, 48);
  EXPECT_EQ(&font_entry(kFontCount), &kLargeFontList[0]);
}

TEST(FontList, OnlyThreeSizesAreSwitchedOff) {
  std::vector<std::string> off;
  for (const FontListEntry& e : kFontList)
    if (!e.enabled) off.push_back(e.file);
  EXPECT_EQ(off, (std::vector<std::string>{"CPT09X09.FNT", "CPT16X14.FNT", "CPT24X12.FNT"}));
}

struct ChoiceCase {
  const char* what;
  int columns, rows, width, height;
  int expected;
};

TEST(ChooseFont, PicksTheBestFittingEnabledFont) {
  const ChoiceCase cases[] = {
      // 6x12 leaves 220 x 12 = 2640, 8x10 would leave 60 x 60 = 3600.
      {"80x24 in 700x300", 80, 24, 700, 300, 5},
      {"40x24 in 504x264", 40, 24, 504, 264, 14},
      {"80x24 in 504x264", 80, 24, 504, 264, 4},
      // A page that exactly fills one direction does not fit: 12x10 would leave 0.
      {"12x10 exactly wide", 40, 24, 480, 241, 13},
      {"12x10 exactly high", 40, 24, 481, 240, 8},
      {"12x10 one pixel more", 40, 24, 481, 241, 14},
      // Areas where a switched-off size would leave only one pixel.
      {"9x9 is off", 40, 24, 361, 217, 8},
      {"16x14 is off", 40, 24, 641, 337, 18},
      {"24x12 is off", 40, 24, 961, 289, 17},
      // 6x12 and 7x10 both leave 270: the lower index wins.
      {"tie", 40, 24, 285, 294, 5},
      {"smaller than the page at 1x1", 40, 24, 40, 24, 0},
      {"no area", 40, 24, 0, 0, 0},
      {"just beyond the page at 24x24", 40, 24, 961, 577, 27},
  };
  for (const ChoiceCase& c : cases)
    EXPECT_EQ(choose_font(c.columns - 1, c.rows - 1, c.width, c.height), c.expected) << c.what;
}

int index_of(int width, int height) {
  for (int i = 0; i < kAllFontCount; ++i)
    if (font_entry(i).width == width && font_entry(i).height == height) return i;
  return -1;
}

// Windows larger than the page at 24 x 24 get the larger sizes by the same rule;
// every window the list fits keeps the list's choice.
TEST(ChooseFont, LargeWindowsGetTheLargerSizes) {
  struct Case {
    const char* what;
    int columns, width, height;
    int cell_width, cell_height;
  } const cases[] = {
      {"full HD, 40 columns", 40, 1900, 1000, 40, 40},
      {"full HD, 80 columns: 24x24 is too wide", 80, 1900, 1000, 22, 22},
      {"1:1 on a screen of double density", 40, 1008, 528, 24, 20},
      {"the page at 24x24 exactly", 40, 960, 576, 22, 22},
      {"1440p, 80 columns", 80, 2540, 1330, 30, 50},
      {"very large", 40, 4000, 3000, 48, 48},
  };
  for (const Case& c : cases) {
    const int chosen = choose_font(c.columns - 1, 23, c.width, c.height);
    EXPECT_EQ(chosen, index_of(c.cell_width, c.cell_height))
        << c.what << ": got " << int(font_entry(chosen).width) << "x"
        << int(font_entry(chosen).height);
  }
}

}  // namespace
}  // namespace zeti
