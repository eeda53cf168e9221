/*
 * Reads the header of a device-independent bitmap and works out where its colour table and pixels
 * lie, without decoding any pixels. dib_parse must have returned true before dib_colour is called
 * with the same data, since the lookup relies on the offsets checked there.
 */
#include "download/bitmap.h"

#include "download/byte_cursor.h"

namespace zeti {

bool dib_parse(std::span<const uint8_t> data, DibInfo& out) {
  out = DibInfo{};
  ByteCursor c{data};
  out.header_size = cursor_u32(c);
  out.width = int32_t(cursor_u32(c));
  out.height = int32_t(cursor_u32(c));
  out.planes = cursor_u16(c);
  out.bit_count = cursor_u16(c);
  out.compression = cursor_u32(c);
  out.size_image = cursor_u32(c);
  cursor_u32(c);  // pixels per metre, x and y
  cursor_u32(c);
  out.clr_used = cursor_u32(c);
  cursor_u32(c);  // important colours
  if (!c.ok || out.header_size < kDibInfoHeaderSize || out.header_size > data.size()) return false;
  if (out.planes != 1 || out.width <= 0 || out.height == 0 || out.width > 32767 ||
      out.height > 32767 || out.height < -32767)
    return false;
  uint16_t bits = out.bit_count;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  if (bits == 24) {
    out.colour_count = 0;
  } else {
    uint32_t full = 1u << bits;
    if (out.clr_used > full) return false;
    out.colour_count = out.clr_used ? out.clr_used : full;
  }
  out.colours_offset = out.header_size;
  // With 4 bits and clr_used 0, the 16 entries after a 40-byte header put the pixels at 40 + 64 =
  // 104.
  out.pixels_offset = out.colours_offset + size_t(out.colour_count) * 4;
  if (out.pixels_offset > data.size()) return false;
  size_t rows = size_t(out.height < 0 ? -int64_t(out.height) : out.height);
  // Rounds the row up to whole 32-bit words: 10 pixels of 4 bits are 40 bits, and (40 + 31) / 32 *
  // 4 = 8 bytes.
  out.stride = (size_t(out.width) * bits + 31) / 32 * 4;
  if (out.compression == kDibRgb) {
    out.pixels_size = out.stride * rows;
  } else if ((out.compression == kDibRle8 && bits == 8) ||
             (out.compression == kDibRle4 && bits == 4)) {
    if (out.height < 0) return false;  // run-length bitmaps are bottom-up
    out.pixels_size = out.size_image;
  } else {
    return false;
  }
  // pixels_offset was checked against the size above, so the subtraction cannot wrap.
  return data.size() - out.pixels_offset >= out.pixels_size;
}

uint32_t dib_colour(std::span<const uint8_t> data, const DibInfo& info, uint32_t i) {
  if (i >= info.colour_count) return 0;
  const uint8_t* p = data.data() + info.colours_offset + size_t(i) * 4;
  // Blue comes first in the table: bytes 0x10, 0x20, 0x30 become 0x302010.
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace zeti
