// One glyph picture of a cell: width x height pixels, one byte per pixel (0 or 1).
#pragma once

#include <cstdint>
#include <vector>

namespace mkfonts {

struct CellBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom

  CellBitmap() = default;
  CellBitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}

  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && pixels[y * width + x];
  }
  void set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = on ? 1 : 0;
  }
  // Fills the half-open rectangle [x0, x1) x [y0, y1), clipped to the cell.
  void fill(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set(x, y);
  }
  int count() const {
    int n = 0;
    for (uint8_t p : pixels) n += p;
    return n;
  }
};

}  // namespace mkfonts
