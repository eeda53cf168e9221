/*
 * Reduces or enlarges the icon by box sampling in whole numbers and hands each result to libpng's
 * simplified write call. The sizes are handled in ascending order, and the first failure ends the
 * loop, so smaller files already written stay on disk and error names the path that failed.
 */
#include "icon_png.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace mkbitmaps {
namespace {

// Straight RGBA of the picture at `size` x `size`.
std::vector<uint8_t> scaled_rgba(const Canvas& c, int size) {
  std::vector<uint8_t> out(size_t(size * size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The source pixels this one covers: one when enlarging, a block when shrinking.
      const int x0 = x * c.width / size, y0 = y * c.height / size;
      // The lower bound of one pixel matters when enlarging: at size 48 from width 32, x = 0 gives
      // 0 * 32 / 48 = 0 and 1 * 32 / 48 = 0, an empty block that would leave n at 0 for the
      // division below.
      const int x1 = std::max(x0 + 1, (x + 1) * c.width / size);
      const int y1 = std::max(y0 + 1, (y + 1) * c.height / size);
      unsigned r = 0, g = 0, b = 0, opaque = 0, n = 0;
      for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i, ++n) {
          const uint8_t v = c.at(i, j);
          // Skipped pixels still count in n, so they lower the alpha without tinting the mean
          // colour.
          if (v == kGrey) continue;
          const zeti::UiColour k = canvas_colour(v);
          r += k.r, g += k.g, b += k.b, ++opaque;
        }
      uint8_t* p = &out[size_t(y * size + x) * 4];
      // A block without opaque pixels keeps the zeros the vector was filled with.
      if (opaque)
        p[0] = uint8_t(r / opaque), p[1] = uint8_t(g / opaque), p[2] = uint8_t(b / opaque);
      // Three opaque pixels of four give 255 * 3 / 4 = 191.
      p[3] = uint8_t(255 * opaque / n);
    }
  return out;
}

}  // namespace

bool write_icon_pngs(const Canvas& icon, const std::string& dir, const std::string& name,
                     std::string& error) {
  for (int size : kIconPngSizes) {
    const std::string folder =
        dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + name + ".png";
    const std::vector<uint8_t> rgba = scaled_rgba(icon, size);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(size);
    png.height = png_uint_32(size);
    png.format = PNG_FORMAT_RGBA;
    // The row stride 0 tells libpng that the rows are packed without padding, as scaled_rgba lays
    // them out.
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr)) {
      error = path + ": " + png.message;
      png_image_free(&png);
      return false;
    }
  }
  return true;
}

}  // namespace mkbitmaps
