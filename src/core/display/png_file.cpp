#include "display/png_file.h"

#include <png.h>

#include <cstring>

namespace zeti {

bool png_write(const std::string& path, const RgbImage& image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3) {
    if (error) *error = "Leeres Bild";
    return false;
  }
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
    if (error) *error = "PNG-Datei nicht geschrieben: " + path + " (" + png.message + ")";
    png_image_free(&png);
    return false;
  }
  return true;
}

bool png_read(const std::string& path, RgbImage& image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    if (error) *error = "PNG-Datei nicht lesbar: " + path + " (" + png.message + ")";
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    if (error) *error = "PNG-Datei fehlerhaft: " + path + " (" + png.message + ")";
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace zeti
