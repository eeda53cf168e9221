// Bitmap resources: a device-independent bitmap without file header, that is the
// 40-byte bitmap info header, the colour table and the pixels. The colour table has
// biClrUsed entries, or 1 << bit count when biClrUsed is 0; 24-bit bitmaps have none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zeti {

constexpr size_t kDibInfoHeaderSize = 40;
constexpr uint32_t kDibRgb = 0, kDibRle8 = 1, kDibRle4 = 2;

struct DibInfo {
  uint32_t header_size = 0;
  int32_t width = 0;
  int32_t height = 0;  // negative: top-down rows
  uint16_t planes = 0;
  uint16_t bit_count = 0;
  uint32_t compression = 0;
  uint32_t size_image = 0;
  uint32_t clr_used = 0;
  uint32_t colour_count = 0;  // entries of 4 bytes (blue, green, red, 0) in the table
  size_t colours_offset = 0;
  size_t pixels_offset = 0;
  size_t pixels_size = 0;
  size_t stride = 0;  // bytes per uncompressed row, a multiple of 4
};

// Checks the header (1, 4, 8 or 24 bits, one plane, a sane size, uncompressed or run
// length encoded) and that colour table and pixels lie inside the data.
bool dib_parse(std::span<const uint8_t> data, DibInfo& out);

// Colour i of the table as 0x00RRGGBB.
uint32_t dib_colour(std::span<const uint8_t> data, const DibInfo& info, uint32_t i);

}  // namespace zeti
