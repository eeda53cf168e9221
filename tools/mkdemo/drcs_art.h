// DRCS characters from pixel art: 12 x 10 pixels, two colours (the cell's foreground
// and background). The art is cut into tiles of 12 x 10 pixels, left to right and top
// to bottom, which become the characters from `first_code` on. '#' sets a pixel, any
// other character leaves it off.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mkdemo {

// Clears the DRCS set, selects 12 x 10 with two colours, and transfers the tiles.
std::string drcs_define(int first_code, std::initializer_list<std::string_view> art);

// The DRCS set designated into G3, and one of its characters by single shift.
std::string drcs_into_g3();
std::string drcs(int code);

}  // namespace mkdemo
