// What every page of the service shows: the title row with the service's name and the
// page number, a rule under it, and the hint row at the bottom.
#pragma once

#include <string>
#include <string_view>

#include "cept.h"

namespace mkdemo {

// Row 0 on blue: "Zeti-Dienst", the title, the page number at the right edge.
std::string title_bar(std::string_view title, std::string_view number, int columns = 40);
// Row 23 on blue, white text.
std::string footer(std::string_view hint);

// The service logo: eight DRCS characters 0x21-0x28 in double size, four cells wide
// per row of characters, with its top-left cell at (column, row); it covers eight
// columns and four rows. The characters are those drcs_logo_define transfers.
std::string drcs_logo_define();
std::string drcs_logo(int column, int row, Colour fg_colour, Colour bg_colour);

}  // namespace mkdemo
