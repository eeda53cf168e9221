/*
 * Turns BMP and ICO bytes into the layouts a Win16 resource stores. Both functions read the fixed
 * headers through a ByteCursor, test its ok flag after a group of reads, and check offsets against
 * the file size before copying. On false the error text is set and the output vectors may be
 * partly filled.
 */
#include "rc_images.h"

#include "download/bitmap.h"
#include "download/byte_cursor.h"

namespace zeti_rc16 {

bool rc_bitmap_from_bmp(const std::vector<uint8_t>& file, std::vector<uint8_t>& dib,
                        std::string& error) {
  zeti::ByteCursor c{file};
  uint16_t magic = zeti::cursor_u16(c);
  zeti::cursor_u32(c);  // file size
  zeti::cursor_u32(c);  // reserved
  uint32_t pixels_at = zeti::cursor_u32(c);
  uint32_t header_size = zeti::cursor_u32(c);
  if (!c.ok || magic != 0x4D42 || header_size != zeti::kDibInfoHeaderSize ||
      file.size() < 14 + header_size) {
    error = "keine BMP-Datei mit 40-Byte-Kopf";
    return false;
  }
  // The colour table's length comes from the header; the pixels start where the
  // file header says, which may leave a gap after the table.
  uint16_t bits = uint16_t(file[28] | file[29] << 8);
  uint32_t clr_used =
      uint32_t(file[46] | file[47] << 8 | file[48] << 16 | uint32_t(file[49]) << 24);
  // Number of 4-byte table entries: none for 24 bits, else the header's count, else two to the
  // power of the depth. With 8 bits and a count of 0 that is 256, so the table ends at 14 + 40 +
  // 1024 = 1078.
  size_t colours = bits == 24 ? 0 : clr_used ? clr_used : bits <= 8 ? (1u << bits) : 0;
  size_t table_end = 14 + header_size + colours * 4;
  if (colours > 256 || table_end > file.size() || pixels_at < table_end ||
      pixels_at > file.size()) {
    error = "BMP-Datei unvollständig";
    return false;
  }
  // Two copies close any gap, so the pixels follow the table directly.
  dib.assign(file.begin() + 14, file.begin() + long(table_end));
  dib.insert(dib.end(), file.begin() + pixels_at, file.end());
  zeti::DibInfo info;
  if (!zeti::dib_parse(dib, info)) {
    error = "BMP-Datei nicht lesbar (1, 4, 8 oder 24 Bit, unkomprimiert oder RLE)";
    return false;
  }
  dib.resize(info.pixels_offset + info.pixels_size);
  return true;
}

bool rc_icon_from_ico(const std::vector<uint8_t>& file, uint16_t first_image_number,
                      std::vector<RcIconImage>& images, std::vector<uint8_t>& group,
                      std::string& error) {
  zeti::ByteCursor c{file};
  uint16_t reserved = zeti::cursor_u16(c);
  uint16_t type = zeti::cursor_u16(c);
  uint16_t count = zeti::cursor_u16(c);
  if (!c.ok || reserved != 0 || type != 1 || count == 0) {
    error = "keine ICO-Datei";
    return false;
  }
  images.clear();
  group.clear();
  zeti::put_u16(group, 0);
  zeti::put_u16(group, 1);
  zeti::put_u16(group, count);
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t head[8];
    for (uint8_t& b : head) b = zeti::cursor_u8(c);
    uint32_t size = zeti::cursor_u32(c);
    uint32_t offset = zeti::cursor_u32(c);
    // Subtracting after the offset test avoids a 32-bit wrap of offset + size. With 100 bytes,
    // offset 90 and size 20, the remaining 10 is too little.
    if (!c.ok || offset > file.size() || file.size() - offset < size) {
      error = "ICO-Datei unvollständig";
      return false;
    }
    images.push_back({std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size)});
    // The file's entry has 16 bytes, the group's 14: a 2-byte image number replaces the 4-byte
    // file offset.
    group.insert(group.end(), head, head + 8);  // width, height, colours, 0, planes, bits
    zeti::put_u32(group, size);
    zeti::put_u16(group, uint16_t(first_image_number + i));
  }
  return true;
}

}  // namespace zeti_rc16
