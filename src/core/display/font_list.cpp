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

}  // namespace zeti
