#include "picture/gif_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zeti {

namespace {

// The texts of a file that is not sound; the first one found is kept.
constexpr char kNotGif[] = "Keine GIF-Datei (sie beginnt nicht mit \"GIF\")";
constexpr char kBadCode[] = "GIF-Bilddaten fehlerhaft (LZW-Code außerhalb der Tabelle)";
constexpr char kBadCodeSize[] = "GIF-Bilddaten fehlerhaft (ungültige LZW-Codegröße)";
constexpr char kShortImage[] = "GIF-Bilddaten unvollständig: das Bild endet vorzeitig";
constexpr char kShortFile[] = "GIF-Datei unvollständig: sie endet vorzeitig";
constexpr char kNoTable[] = "GIF-Datei ohne Farbtabelle: kein Bild";

void fault(GifDecoder& d, const char* text) {
  if (d.message.empty()) d.message = text;
}

void st_block(GifDecoder& d, uint8_t b);
void st_code_size(GifDecoder& d, uint8_t b);
void flush_pixels(GifDecoder& d);

// Every byte is ignored: after the trailer, or in a file that is no GIF.
void st_ignore(GifDecoder&, uint8_t) {}

// --- sub-blocks -------------------------------------------------------------------

void st_sub_data(GifDecoder& d, uint8_t b);

// Waits for a sub-block's length byte; 0 ends the chain.
void st_sub_length(GifDecoder& d, uint8_t b) {
  if (!b) {
    d.on_end(d);
    return;
  }
  d.count = b;
  ++d.sub_block;
  d.handler = st_sub_data;
}

// Waits for the data bytes of a sub-block.
void st_sub_data(GifDecoder& d, uint8_t b) {
  d.on_data(d, b);
  if (--d.count == 0) {
    flush_pixels(d);  // each sub-block's pixels are shown when it ends
    d.handler = st_sub_length;
  }
}

void ignore_data(GifDecoder&, uint8_t) {}
void back_to_block(GifDecoder& d) {
  d.handler = st_block;
}

void read_sub_blocks(GifDecoder& d, GifHandler data, GifEvent end) {
  d.on_data = data;
  d.on_end = end;
  d.sub_block = 0;
  d.index = 0;
  d.handler = st_sub_length;
}

void skip_sub_blocks(GifDecoder& d) {
  read_sub_blocks(d, ignore_data, back_to_block);
}

// --- header and colour tables ------------------------------------------------------

// Waits for the bytes of a colour table, then begins the picture with it.
void st_colour_table(GifDecoder& d, uint8_t b) {
  d.buffer[d.index++] = b;
  if (d.index < d.count) return;
  const int width = d.screen[6] | d.screen[7] << 8;
  const int height = d.screen[8] | d.screen[9] << 8;
  d.index_map = picture_begin(*d.picture, width, height, d.count / 3, d.buffer, true);
  d.picture->caption_name.assign(reinterpret_cast<const char*>(d.screen), 6);
  d.has_picture = true;
  d.handler = d.after_table;
}

void read_colour_table(GifDecoder& d, uint8_t flags, GifHandler then) {
  d.count = 3 << ((flags & 7) + 1);
  d.index = 0;
  d.after_table = then;
  d.handler = st_colour_table;
}

// Waits for the 13 bytes of signature, screen size, flags, background and aspect.
void st_header(GifDecoder& d, uint8_t b) {
  d.buffer[d.index++] = b;
  if (d.index < 13) return;
  std::memcpy(d.screen, d.buffer, 13);
  if (std::memcmp(d.screen, "GIF", 3)) {
    fault(d, kNotGif);
    d.handler = st_ignore;
    return;
  }
  if (d.screen[10] & 0x80) {
    read_colour_table(d, d.screen[10], st_block);
  } else {
    d.handler = st_block;
  }
}

// --- LZW ----------------------------------------------------------------------------

// The decoded pixels so far, raw GIF indices, through the index map into the picture.
void flush_pixels(GifDecoder& d) {
  if (!d.pending_count) return;
  picture_put_indices(*d.picture, d.pending, d.pending_count, d.index_map, d.transparent);
  d.pending_count = 0;
}

void reset_codes(GifDecoder& d) {
  d.code_size = d.initial_size;
  d.limit = 1 << d.code_size;
  d.mask = d.limit - 1;
  d.next = d.highest + 3;
  d.previous = -1;
}

int string_length(const GifDecoder& d, int code) {
  return code <= d.highest ? 1 : d.length[code];
}

// One code. The table holds raw indices; each entry's prefix is an earlier entry, so a
// string is at most the table long and is written back to front straight into the
// pending pixels. A code beyond the next free entry is corrupt data and ends the
// image; when the table is full it stays as it is until a clear code.
void lzw_code(GifDecoder& d, int c) {
  if (c == d.clear) {
    reset_codes(d);
    return;
  }
  if (c == d.end) {
    d.finished = true;
    return;
  }
  if (d.pending_count > static_cast<int>(sizeof d.pending) - 4097) flush_pixels(d);
  uint8_t* out = d.pending + d.pending_count;
  if (d.previous < 0) {
    if (c > d.highest) {
      d.finished = true;
      fault(d, kBadCode);
      return;
    }
    d.previous = c;
    d.first = static_cast<uint8_t>(c);
    *out = d.first;
    ++d.pending_count;
    return;
  }
  if (c > d.next || c >= 4096) {
    d.finished = true;
    fault(d, kBadCode);
    return;
  }
  int code = c;
  int n;
  uint8_t* p;
  if (c == d.next) {  // the string just being defined: the previous one and its first
    n = string_length(d, d.previous) + 1;
    p = out + n - 1;
    *p-- = d.first;
    code = d.previous;
  } else {
    n = string_length(d, c);
    p = out + n - 1;
  }
  while (p > out) {
    *p-- = d.suffix[code];
    code = d.prefix[code];
  }
  d.first = static_cast<uint8_t>(code);
  *out = d.first;
  d.pending_count += n;
  if (d.next < 4096) {
    d.suffix[d.next] = d.first;
    d.prefix[d.next] = static_cast<uint16_t>(d.previous);
    d.length[d.next] = static_cast<uint16_t>(string_length(d, d.previous) + 1);
    if (++d.next >= d.limit && d.code_size < 12) {
      ++d.code_size;
      d.limit <<= 1;
      d.mask = d.limit - 1;
    }
  }
  d.previous = c;
}

void lzw_data(GifDecoder& d, uint8_t b) {
  if (d.finished) return;
  d.bit_buffer |= uint32_t{b} << d.bit_count;
  d.bit_count += 8;
  while (d.bit_count >= d.code_size && !d.finished) {
    const int c = static_cast<int>(d.bit_buffer & static_cast<uint32_t>(d.mask));
    d.bit_buffer >>= d.code_size;
    d.bit_count -= d.code_size;
    lzw_code(d, c);
  }
}

void image_end(GifDecoder& d) {
  flush_pixels(d);
  if (d.has_picture && !d.picture->region.done) fault(d, kShortImage);
  ++d.images;
  if (d.first_image_only) {
    d.done = true;
    d.handler = st_ignore;
  } else {
    d.handler = st_block;
  }
}

// --- images -------------------------------------------------------------------------

// Waits for the LZW minimum code size; the image's sub-blocks follow.
void st_code_size(GifDecoder& d, uint8_t b) {
  int m = b & 15;
  d.bit_buffer = 0;
  d.bit_count = 0;
  d.finished = false;
  if (m > 11) {  // codes would pass 12 bits
    fault(d, kBadCodeSize);
    d.finished = true;
    m = 0;
  }
  d.highest = (1 << m) - 1;
  d.clear = d.highest + 1;
  d.end = d.highest + 2;
  d.initial_size = m + 1;
  reset_codes(d);
  const uint8_t* r = d.descriptor;
  picture_set_region(*d.picture, r[0] | r[1] << 8, r[2] | r[3] << 8, r[4] | r[5] << 8,
                     r[6] | r[7] << 8, r[8] & 0x40);
  read_sub_blocks(d, lzw_data, image_end);
}

// Waits for the 9 bytes of the image descriptor.
void st_descriptor(GifDecoder& d, uint8_t b) {
  d.buffer[d.index++] = b;
  if (d.index < 9) return;
  std::memcpy(d.descriptor, d.buffer, 9);
  if (d.descriptor[8] & 0x80) {
    read_colour_table(d, d.descriptor[8], st_code_size);  // begins the picture anew
  } else {
    d.handler = st_code_size;
  }
}

// --- extensions ---------------------------------------------------------------------

// Graphic control: the first sub-block holds flags, delay and the transparent index.
void graphic_control_data(GifDecoder& d, uint8_t b) {
  if (d.sub_block != 1 || d.index >= 4) return;
  d.buffer[d.index++] = b;
  if (d.index == 4) d.transparent = (d.buffer[0] & 1) ? d.buffer[3] : -1;
}

// One character in its cell. Each cell row takes a new glyph row whenever the row
// counter goes negative (8 down a row, the cell height up), so a glyph is repeated in
// a taller cell and cut in a lower one; columns likewise.
void draw_cell(GifDecoder& d, uint8_t c) {
  Picture& p = *d.picture;
  const int w = d.cell_width, h = d.cell_height;
  picture_set_region(p, d.text_x, d.text_y, w, h, false);
  uint8_t row[256];
  for (int y = 0, gy = -1, ycount = 0; y < h && d.text_y + y < p.height; ++y) {
    ycount -= 8;
    if (ycount < 0) ycount += h, ++gy;
    const uint8_t bits = d.font ? d.font[c * 8 + std::min(gy, 7)] : 0;
    for (int x = 0, gx = -1, xcount = 0; x < w; ++x) {
      xcount -= 8;
      if (xcount < 0) xcount += w, ++gx;
      row[x] = (bits & (0x80 >> std::min(gx, 7))) ? d.foreground : d.background;
    }
    picture_put_indices(p, row, w, d.index_map, d.transparent);
  }
}

// The character at the text position, which then moves on in the grid; a cell outside
// the picture draws nothing.
void draw_character(GifDecoder& d, uint8_t c) {
  Picture& p = *d.picture;
  const int w = d.cell_width, h = d.cell_height;
  if (d.text_x < p.width && d.text_y < p.height) draw_cell(d, c);
  d.text_x += w;
  if (d.text_x >= d.grid_left + d.grid_width) {
    d.text_x = d.grid_left;
    d.text_y += h;
  }
}

// Plain text: the first sub-block is the text grid, the following ones its characters.
void plain_text_data(GifDecoder& d, uint8_t b) {
  if (d.sub_block == 1) {
    if (d.index >= 12) return;
    d.buffer[d.index++] = b;
    if (d.index < 12) return;
    const uint8_t* g = d.buffer;
    d.grid_left = d.text_x = g[0] | g[1] << 8;
    d.grid_top = d.text_y = g[2] | g[3] << 8;
    d.grid_width = g[4] | g[5] << 8;
    d.cell_width = g[8];
    d.cell_height = g[9];
    d.foreground = g[10];
    d.background = g[11];
    return;
  }
  if (d.index == 12) draw_character(d, b);
}

// Waits for the label after the extension introducer 0x21.
void st_label(GifDecoder& d, uint8_t b) {
  if (b == 0x01) {
    read_sub_blocks(d, plain_text_data, back_to_block);
  } else if (b == 0xF9) {
    read_sub_blocks(d, graphic_control_data, back_to_block);
  } else {
    skip_sub_blocks(d);  // comments and application data
  }
}

// An unknown block byte: the byte after it is dropped, then sub-blocks are skipped.
void st_drop(GifDecoder& d, uint8_t) {
  skip_sub_blocks(d);
}

// Waits for the introducer of the next block.
void st_block(GifDecoder& d, uint8_t b) {
  d.index = 0;
  if (b == 0x2C) {
    d.handler = st_descriptor;
  } else if (b == 0x21) {
    d.handler = st_label;
  } else if (b == 0x3B) {
    d.done = true;
    d.handler = st_ignore;
  } else {
    d.handler = st_drop;
  }
}

}  // namespace

void gif_start(GifDecoder& d, Picture& picture) {
  d.picture = &picture;
  d.handler = st_header;
  d.index = 0;
  d.index_map = nullptr;
  d.has_picture = false;
  d.transparent = -1;
  d.previous = -1;
  d.images = 0;
  d.pending_count = 0;
  d.done = false;
  d.message.clear();
}

void gif_feed(GifDecoder& d, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) d.handler(d, bytes[i]);
  flush_pixels(d);
}

bool gif_finish(GifDecoder& d) {
  flush_pixels(d);
  if (d.handler != st_block && d.handler != st_ignore) {
    if (d.has_picture && d.on_data == lzw_data && !d.picture->region.done) fault(d, kShortImage);
    fault(d, kShortFile);
  }
  if (!d.has_picture) fault(d, kNoTable);
  return d.has_picture;
}

}  // namespace zeti
