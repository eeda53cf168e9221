// The program icon for the desktop: PNG files with transparency at the sizes the
// icon theme offers, scaled from the 32 x 32 picture.
#pragma once

#include <string>

#include "canvas.h"

namespace mkbitmaps {

// The sizes written, in pixels.
constexpr int kIconPngSizes[] = {16, 32, 48, 64, 128, 256};

// Writes dir + "/NxN/apps/" + name + ".png" for every size; kGrey is transparent.
// Larger sizes repeat pixels (the picture stays sharp), 16 averages 2 x 2 blocks.
bool write_icon_pngs(const Canvas& icon, const std::string& dir, const std::string& name,
                     std::string& error);

}  // namespace mkbitmaps
