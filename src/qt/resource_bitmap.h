// Bitmap resources as Qt images: the device-independent bitmaps of a resource file
// and icons decoded for painting (1, 4, 8 and 24 bits, uncompressed).
#pragma once

#include <QImage>

#include "download/resource_file.h"

namespace zeti_qt {

// A null image when the bitmap is missing or cannot be read.
QImage resource_bitmap(const zeti::ResourceFile& file, int number);

// The largest image of icon group `number` with its transparency; null when missing.
QImage resource_icon(const zeti::ResourceFile& file, int number);

// The glyph atlas (bitmap 4005: 32 glyphs of 12 x 12 a row, by glyph number) as black
// ink on transparency, for glyph captions of owner-drawn buttons.
QImage glyph_atlas(const zeti::ResourceFile& file);
constexpr int kAtlasGlyph = 12;

}  // namespace zeti_qt
