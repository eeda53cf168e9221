// A small indexed picture and the files made from it: BMP files with an 8-bit or
// 1-bit colour table and 16-colour icon files. Pixels are colour-table indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_palette.h"

namespace mkbitmaps {

// Colour-table indices: 0 to 15 are the toolkit's 16 colours, kGrey the dialog grey.
constexpr uint8_t kGrey = 16;
constexpr int kColourCount = 17;

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom

  Canvas() = default;
  Canvas(int w, int h, uint8_t fill = kGrey) : width(w), height(h), pixels(size_t(w * h), fill) {}
  uint8_t at(int x, int y) const { return pixels[size_t(y * width + x)]; }
  void set(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y * width + x)] = colour;
  }
  void fill_rect(int x, int y, int w, int h, uint8_t colour);
  // Copies `part` with its top left at (x, y); pixels equal to `transparent` are skipped.
  void blit(const Canvas& part, int x, int y, int transparent = -1);
};

// The colour of a colour-table index.
zeti::UiColour canvas_colour(uint8_t index);

// An 8-bit BMP whose colour table holds the 17 colours above.
std::vector<uint8_t> bmp_indexed(const Canvas& c);
// A 1-bit BMP: pixel 0 white, every other pixel black.
std::vector<uint8_t> bmp_mono(const Canvas& c);
// A 16-colour icon file of one image: pixels equal to kGrey become transparent.
std::vector<uint8_t> ico_16_colours(const Canvas& c);

// Writes through a sibling file renamed into place.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mkbitmaps
