/*
 * Holds the two font tables and joins them into one index range. Position matters: kStartFontIndex
 * and kLargestListFont name fixed places in the first table, and choose_font gives a tie to the
 * lower index, so inserting or reordering entries changes behaviour. In each entry bytes_per_row
 * is the width divided by 8, rounded up, for example 2 for 9 pixels; glyph_expand refuses a font
 * whose rows are too short for its width.
 */
#include "display/font_list.h"

namespace zeti {

// Three sizes are switched off: they are never chosen, but their files exist.
const std::array<FontListEntry, kFontCount> kFontList = {{
    {true, 1, 1, 1, "CPT01X01.FNT"},   {true, 1, 2, 2, "CPT02X02.FNT"},
    {true, 1, 3, 3, "CPT03X03.FNT"},   {true, 1, 5, 7, "CPT05X07.FNT"},
    {true, 1, 6, 10, "CPT06X10.FNT"},  {true, 1, 6, 12, "CPT06X12.FNT"},
    {true, 1, 7, 10, "CPT07X10.FNT"},  {true, 1, 7, 14, "CPT07X14.FNT"},
    {true, 1, 8, 8, "CPT08X08.FNT"},   {true, 1, 8, 10, "CPT08X10.FNT"},
    {true, 1, 8, 16, "CPT08X16.FNT"},  {false, 2, 9, 9, "CPT09X09.FNT"},
    {true, 2, 9, 18, "CPT09X18.FNT"},  {true, 2, 10, 10, "CPT10X10.FNT"},
    {true, 2, 12, 10, "CPT12X10.FNT"}, {true, 2, 12, 12, "CPT12X12.FNT"},
    {true, 2, 12, 24, "CPT12X24.FNT"}, {true, 2, 14, 12, "CPT14X12.FNT"},
    {true, 2, 14, 14, "CPT14X14.FNT"}, {false, 2, 16, 14, "CPT16X14.FNT"},
    {true, 2, 16, 16, "CPT16X16.FNT"}, {true, 3, 18, 15, "CPT18X15.FNT"},
    {true, 3, 18, 18, "CPT18X18.FNT"}, {true, 3, 20, 20, "CPT20X20.FNT"},
    {true, 3, 22, 22, "CPT22X22.FNT"}, {false, 3, 24, 12, "CPT24X12.FNT"},
    {true, 3, 24, 20, "CPT24X20.FNT"}, {true, 3, 24, 24, "CPT24X24.FNT"},
}};

// Each size here is at least 24 wide and 24 high. choose_font relies on that: it looks here only
// after the 24 x 24 page has fitted, so a smaller cell in this table could be passed over.
const std::array<FontListEntry, kLargeFontCount> kLargeFontList = {{
    {true, 4, 30, 25, "CPT30X25.FNT"}, {true, 4, 26, 26, "CPT26X26.FNT"},
    {true, 4, 28, 28, "CPT28X28.FNT"}, {true, 4, 30, 30, "CPT30X30.FNT"},
    {true, 5, 36, 30, "CPT36X30.FNT"}, {true, 4, 32, 32, "CPT32X32.FNT"},
    {true, 5, 34, 34, "CPT34X34.FNT"}, {true, 6, 42, 35, "CPT42X35.FNT"},
    {true, 5, 36, 36, "CPT36X36.FNT"}, {true, 5, 38, 38, "CPT38X38.FNT"},
    {true, 3, 24, 40, "CPT24X40.FNT"}, {true, 5, 40, 40, "CPT40X40.FNT"},
    {true, 6, 48, 40, "CPT48X40.FNT"}, {true, 6, 42, 42, "CPT42X42.FNT"},
    {true, 6, 44, 44, "CPT44X44.FNT"}, {true, 4, 27, 45, "CPT27X45.FNT"},
    {true, 6, 46, 46, "CPT46X46.FNT"}, {true, 3, 24, 48, "CPT24X48.FNT"},
    {true, 6, 48, 48, "CPT48X48.FNT"}, {true, 4, 30, 50, "CPT30X50.FNT"},
}};

// The index is not checked here; load_font tests the range first, and -1 for no font must not get
// this far. Index 28 gives the first large entry, 30 x 25, and 47 the last.
const FontListEntry& font_entry(int index) {
  return index < kFontCount ? kFontList[index] : kLargeFontList[index - kFontCount];
}

}  // namespace zeti
