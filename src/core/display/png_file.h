// RGB images as PNG files (libpng), for page snapshots and golden test images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/page_image.h"

namespace zeti {

// Writes the image as an 8-bit RGB PNG through output_file_write (an existing file is
// replaced atomically and stays as it was when writing fails); false with a German
// text in *error.
bool png_write(const std::string& path, const RgbImage& image, std::string* error);

// An image with transparency: rows top to bottom, red, green, blue, alpha a pixel.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Writes the image as png_write does; with any pixel not fully opaque as an 8-bit
// RGBA PNG, else as png_write would write its colours.
bool png_write_rgba(const std::string& path, const RgbaImage& image, std::string* error);

// Writes palette indices (rows top to bottom, each below `colours`) with their
// palette of red, green, blue triples as an 8-bit palette PNG, as png_write does.
bool png_write_indexed(const std::string& path, int width, int height, const uint8_t* palette,
                       int colours, const std::vector<uint8_t>& indices, std::string* error);

// Reads any PNG as 8-bit RGB; false with a German text in *error.
bool png_read(const std::string& path, RgbImage& image, std::string* error);
// Reads any PNG as 8-bit RGBA.
bool png_read_rgba(const std::string& path, RgbaImage& image, std::string* error);

}  // namespace zeti
