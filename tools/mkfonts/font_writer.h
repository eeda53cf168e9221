// Packing glyph pictures into the page font file format: per glyph `height` rows
// of bytes_per_row bytes, the most significant bit of a row's first byte leftmost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell_bitmap.h"

namespace mkfonts {

void pack_glyph(const CellBitmap& cell, int bytes_per_row, std::vector<uint8_t>& out);

// Writes the bytes to path through a sibling file that is renamed into place.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace mkfonts
