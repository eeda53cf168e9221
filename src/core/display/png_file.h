// RGB images as PNG files (libpng), for page snapshots and golden test images.
#pragma once

#include <string>

#include "display/page_image.h"

namespace zeti {

// Writes the image as an 8-bit RGB PNG through output_file_write (an existing file is
// replaced atomically and stays as it was when writing fails); false with a German
// text in *error.
bool png_write(const std::string& path, const RgbImage& image, std::string* error);

// Reads any PNG as 8-bit RGB; false with a German text in *error.
bool png_read(const std::string& path, RgbImage& image, std::string* error);

}  // namespace zeti
