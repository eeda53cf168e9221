// Small GIF files for tests, written the way encoders write them: a header with its
// colour table, extensions, images whose pixels are coded as literal LZW codes (a clear
// code before the code size would grow), a trailer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

namespace zeti_test {

struct GifBuilder {
  std::vector<uint8_t> bytes;

  // "GIF89a", the screen size and a global table of `colours` (RGB triples, 2^n).
  GifBuilder& header(int width, int height, const std::vector<uint8_t>& colours);
  GifBuilder& graphic_control(int transparent);  // -1: no transparency
  // An image of `pixels` (row by row); `local`: its own colour table.
  GifBuilder& image(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
                    bool interlaced = false, const std::vector<uint8_t>& local = {},
                    int min_code_size = 2);
  // Raw LZW data sub-blocks after a descriptor, for corrupt streams.
  GifBuilder& raw_image(int width, int height, int min_code_size, const std::vector<uint8_t>& data);
  GifBuilder& plain_text(int left, int top, int grid_width, int grid_height, int cell_width,
                         int cell_height, int foreground, int background, const std::string& text);
  GifBuilder& trailer();
};

// The LZW codes of `pixels` as literal codes with clear codes between.
std::vector<uint8_t> gif_literal_codes(const std::vector<uint8_t>& pixels, int min_code_size);

// A file of tests/data, e.g. "gif/pygif_depth1.gif" ("" when missing).
std::vector<uint8_t> test_data(const std::string& name);

// The picture's slots row by row, top to bottom (rows never written as zeros).
std::vector<uint8_t> picture_slots(const zeti::Picture& p);

}  // namespace zeti_test
