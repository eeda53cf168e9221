#include <gtest/gtest.h>

#include <cstdio>

#include "display/font_choice.h"
#include "display/font_list.h"

namespace zeti {
namespace {

TEST(FontList, EntriesAgreeWithTheirFileNamesAndRowWidths) {
  ASSERT_EQ(kFontList.size(), 28u);
  for (const FontListEntry& e : kFontList) {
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
      {"large window", 40, 24, 4000, 3000, 27},
  };
  for (const ChoiceCase& c : cases)
    EXPECT_EQ(choose_font(c.columns - 1, c.rows - 1, c.width, c.height), c.expected) << c.what;
}

}  // namespace
}  // namespace zeti
