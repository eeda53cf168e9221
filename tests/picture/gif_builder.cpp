/*
 * Assembles GIF files in memory. Each GifBuilder method appends one block to `bytes` and returns
 * the builder, so a chain of calls spells out the file in order. The header replaces whatever is
 * there and so has to come first. Pixels pass through the literal LZW coder and then the sub-block
 * splitter, while raw data skips the coder.
 */
#include "gif_builder.h"

#include <algorithm>

#include "support/temp_dir.h"

namespace zeti_test {

namespace {

void word(std::vector<uint8_t>& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// The size bits (n for 2^(n+1) entries) of a table.
int table_bits(size_t bytes) {
  // Rounds up to the next power of two: 12 bytes (4 colours) give 1, 768 bytes give 7. Callers pad
  // nothing, so a table must already hold 2^n colours.
  int n = 0;
  while ((3u << (n + 1)) < bytes) ++n;
  return n;
}

// 300 bytes become 255 and its data, 45 and its data, then the 0 that ends the chain; empty data
// leaves just that 0.
void sub_blocks(std::vector<uint8_t>& b, const std::vector<uint8_t>& data) {
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), data.begin() + i, data.begin() + i + n);
  }
  b.push_back(0);
}

}  // namespace

std::vector<uint8_t> gif_literal_codes(const std::vector<uint8_t>& pixels, int m) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  const int size = m + 1, clear = 1 << m;
  auto put = [&](int code) {
    // Codes are packed from the low bit up: 4 then 1 at three bits each give 4 | 1 << 3 = 0x0C.
    bits |= static_cast<uint32_t>(code) << count;
    count += size;
    while (count >= 8) {
      out.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  // A decoder adds a table entry for each literal after the first. With m = 2 entries start at 6,
  // so two literals fill only 6 and the codes stay three bits wide. The lower bound of 1 keeps the
  // modulo below from dividing by zero.
  const int run = std::max((1 << m) - 2, 1);
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % run == 0) put(clear);
    put(pixels[i]);
  }
  put(clear + 1);
  if (count) out.push_back(static_cast<uint8_t>(bits));
  return out;
}

GifBuilder& GifBuilder::header(int width, int height, const std::vector<uint8_t>& colours) {
  bytes.assign({'G', 'I', 'F', '8', '9', 'a'});
  word(bytes, width);
  word(bytes, height);
  bytes.push_back(colours.empty() ? 0 : static_cast<uint8_t>(0xF0 | table_bits(colours.size())));
  bytes.push_back(0);
  bytes.push_back(0);
  bytes.insert(bytes.end(), colours.begin(), colours.end());
  return *this;
}

GifBuilder& GifBuilder::graphic_control(int transparent) {
  // Index 0 can be transparent, so the flag, not the index, tells it from -1.
  bytes.insert(bytes.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(transparent >= 0), 0, 0,
                             static_cast<uint8_t>(std::max(transparent, 0)), 0});
  return *this;
}

// Pixels are coded in the order given, even when `interlaced` sets the flag.
GifBuilder& GifBuilder::image(int left, int top, int width, int height,
                              const std::vector<uint8_t>& pixels, bool interlaced,
                              const std::vector<uint8_t>& local, int min_code_size) {
  bytes.push_back(0x2C);
  word(bytes, left);
  word(bytes, top);
  word(bytes, width);
  word(bytes, height);
  bytes.push_back(static_cast<uint8_t>((interlaced ? 0x40 : 0) |
                                       (local.empty() ? 0 : 0x80 | table_bits(local.size()))));
  bytes.insert(bytes.end(), local.begin(), local.end());
  bytes.push_back(static_cast<uint8_t>(min_code_size));
  sub_blocks(bytes, gif_literal_codes(pixels, min_code_size));
  return *this;
}

GifBuilder& GifBuilder::raw_image(int width, int height, int min_code_size,
                                  const std::vector<uint8_t>& data) {
  bytes.push_back(0x2C);
  word(bytes, 0);
  word(bytes, 0);
  word(bytes, width);
  word(bytes, height);
  bytes.push_back(0);
  bytes.push_back(static_cast<uint8_t>(min_code_size));
  sub_blocks(bytes, data);
  return *this;
}

GifBuilder& GifBuilder::plain_text(int left, int top, int grid_width, int grid_height,
                                   int cell_width, int cell_height, int foreground, int background,
                                   const std::string& text) {
  // 12 counts the four words and four bytes before the text.
  bytes.insert(bytes.end(), {0x21, 0x01, 12});
  word(bytes, left);
  word(bytes, top);
  word(bytes, grid_width);
  word(bytes, grid_height);
  bytes.insert(bytes.end(), {static_cast<uint8_t>(cell_width), static_cast<uint8_t>(cell_height),
                             static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)});
  sub_blocks(bytes, std::vector<uint8_t>(text.begin(), text.end()));
  return *this;
}

GifBuilder& GifBuilder::trailer() {
  bytes.push_back(0x3B);
  return *this;
}

std::vector<uint8_t> test_data(const std::string& name) {
  const std::string s = read_file(ZETI_SOURCE_DIR "/tests/data/" + name);
  return {s.begin(), s.end()};
}

std::vector<uint8_t> picture_slots(const zeti::Picture& p) {
  return zeti::picture_pixels(p);
}

}  // namespace zeti_test
