/*
 * Turns a canvas of colour-table indices into the bytes of a BMP or icon file and writes such
 * bytes to disk. Each builder appends headers, colour table and pixel rows to one byte vector in
 * file order, so the sizes and offsets in the headers are worked out beforehand from `stride` and
 * must agree with what is appended later. The BMP builders and the icon builder share the same
 * info header, colour entry and row code.
 */
#include "canvas.h"

#include <cstdio>

namespace mkbitmaps {
namespace {

// Low byte first whatever the host's byte order; bits above 16 are dropped.
void put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}

// The 40-byte info header; `height` is the stored height (icons store twice theirs).
void info_header(std::vector<uint8_t>& o, int width, int height, int bits, uint32_t image_size,
                 uint32_t colours) {
  put32(o, 40);
  put32(o, uint32_t(width));
  // A positive height means rows stored from the bottom up, as pixel_rows writes them.
  put32(o, uint32_t(height));
  put16(o, 1);
  put16(o, uint16_t(bits));
  put32(o, 0);  // uncompressed
  put32(o, image_size);
  put32(o, 3780);  // 96 dots per inch
  put32(o, 3780);
  put32(o, colours);
  put32(o, 0);
}

void colour_entry(std::vector<uint8_t>& o, int index) {
  // Stored as blue, green, red and a zero byte.
  const zeti::UiColour c = canvas_colour(uint8_t(index));
  o.push_back(c.b);
  o.push_back(c.g);
  o.push_back(c.r);
  o.push_back(0);
}

size_t stride(int width, int bits) {
  // Rounds the bits up to whole 32-bit units: 33 pixels of 1 bit give 64 / 32 * 4 = 8 bytes.
  return size_t((width * bits + 31) / 32 * 4);
}

// Rows bottom to top, each padded to a multiple of four bytes.
void pixel_rows(std::vector<uint8_t>& o, const Canvas& c, int bits) {
  size_t row_bytes = stride(c.width, bits);
  for (int y = c.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(row_bytes, 0);
    for (int x = 0; x < c.width; ++x) {
      uint8_t v = c.at(x, y);
      if (bits == 8) {
        row[size_t(x)] = v;
      } else if (bits == 4) {
        // The left pixel of each pair takes the high four bits.
        row[size_t(x / 2)] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
      } else if (v) {
        // The leftmost pixel is the top bit; any index but 0 sets it.
        row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      }
    }
    o.insert(o.end(), row.begin(), row.end());
  }
}

void file_header(std::vector<uint8_t>& o, uint32_t file_size, uint32_t pixels_at) {
  put16(o, 0x4D42);
  put32(o, file_size);
  put32(o, 0);
  put32(o, pixels_at);
}

}  // namespace

zeti::UiColour canvas_colour(uint8_t index) {
  // The mask keeps other indices inside the 16 entries: 17 would give colour 1.
  return index == kGrey ? zeti::UiColour{192, 192, 192} : zeti::ui_palette[index & 15];
}

void Canvas::fill_rect(int x, int y, int w, int h, uint8_t colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, colour);
}

// The default -1 equals no pixel value, so everything is copied. Parts beyond the edge are dropped
// by `set`.
void Canvas::blit(const Canvas& part, int x, int y, int transparent) {
  for (int j = 0; j < part.height; ++j)
    for (int i = 0; i < part.width; ++i)
      if (part.at(i, j) != transparent) set(x + i, y + j, part.at(i, j));
}

std::vector<uint8_t> bmp_indexed(const Canvas& c) {
  uint32_t image = uint32_t(stride(c.width, 8) * size_t(c.height));
  // 14 + 40 + 17 * 4 = 122 bytes precede the pixels.
  uint32_t pixels_at = 14 + 40 + kColourCount * 4;
  std::vector<uint8_t> o;
  file_header(o, pixels_at + image, pixels_at);
  info_header(o, c.width, c.height, 8, image, kColourCount);
  for (int i = 0; i < kColourCount; ++i) colour_entry(o, i);
  pixel_rows(o, c, 8);
  return o;
}

std::vector<uint8_t> bmp_mono(const Canvas& c) {
  uint32_t image = uint32_t(stride(c.width, 1) * size_t(c.height));
  uint32_t pixels_at = 14 + 40 + 2 * 4;
  std::vector<uint8_t> o;
  file_header(o, pixels_at + image, pixels_at);
  info_header(o, c.width, c.height, 1, image, 2);
  // Entry 0 is white and entry 1 black, matching the bits pixel_rows sets.
  colour_entry(o, 15);
  colour_entry(o, 0);
  pixel_rows(o, c, 1);
  return o;
}

std::vector<uint8_t> ico_16_colours(const Canvas& c) {
  // The colour picture (grey shown as black where the mask makes it transparent),
  // then the AND mask: 1 where the screen shows through.
  Canvas colours = c, mask(c.width, c.height, 0);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y) == kGrey) {
        // Black leaves the screen unchanged when it is combined by XOR after the AND mask.
        colours.set(x, y, 0);
        mask.set(x, y, 1);
      }
  uint32_t xor_size = uint32_t(stride(c.width, 4) * size_t(c.height));
  uint32_t and_size = uint32_t(stride(c.width, 1) * size_t(c.height));
  std::vector<uint8_t> image;
  // The doubled height counts the colour rows and the mask rows; 0 colours means the full table of
  // 16.
  info_header(image, c.width, c.height * 2, 4, xor_size + and_size, 0);
  for (int i = 0; i < 16; ++i) colour_entry(image, i);
  pixel_rows(image, colours, 4);
  pixel_rows(image, mask, 1);

  std::vector<uint8_t> o;
  put16(o, 0);  // reserved
  put16(o, 1);  // icon
  put16(o, 1);  // one image
  // The field is one byte: a width of 256 is stored as 0, which the format reads as 256.
  o.push_back(uint8_t(c.width));
  o.push_back(uint8_t(c.height));
  o.push_back(16);  // colours
  o.push_back(0);
  put16(o, 1);  // planes
  put16(o, 4);  // bits
  put32(o, uint32_t(image.size()));
  // The image follows the 6-byte header and its single 16-byte entry.
  put32(o, 6 + 16);
  o.insert(o.end(), image.begin(), image.end());
  return o;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a short write; it
  // also reports errors from flushing the buffer.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  // No partial sibling is left behind after a failure.
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace mkbitmaps
