/*
 * Encodes images to PNG in memory with libpng and reads PNG files back. The writers check the
 * sizes, bring the image into rows of palette indices, RGB or RGBA, and pass them through
 * encode_rows; output_file_write gets the bytes only once encoding has succeeded, so an encoding
 * failure leaves the target file alone. The two readers share one routine that has libpng convert
 * to the wanted pixel format. Failures return false, with a text when the caller passed an error
 * string.
 */
#include "display/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/output_file.h"

namespace zeti {

namespace {

// libpng calls this with each piece of output; the io pointer is the string given to
// png_set_write_fn.
void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto& out = *static_cast<std::string*>(png_get_io_ptr(png));
  out.append(reinterpret_cast<const char*>(data), size);
}

// The bytes are already in the string. A null flush function would make libpng fall back to its
// own, which takes the io pointer for a FILE.
void ignore_flush(png_structp) {}

// The image as palette indices when it has at most 256 colours (a page has a few
// dozen): a third of the bytes to pack. False for more colours.
bool to_palette(const RgbImage& image, std::vector<png_color>& palette,
                std::vector<uint8_t>& indices) {
  constexpr size_t kSlots = 1024;  // 2^10, open addressing, at most a quarter full
  uint32_t keys[kSlots];
  uint8_t values[kSlots];
  bool used[kSlots] = {};
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  indices.resize(pixels);
  // No 24-bit key equals this, so the first pixel goes through the table and sets last_index.
  uint32_t last = 0xFFFFFFFF;
  uint8_t last_index = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &image.rgb[i * 3];
    const uint32_t key = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    if (key != last) {
      // Key 1 gives 2654435761 >> 22 = 632 as its first slot; a collision moves on to the next
      // slot. The probing ends because at most 256 of the 1024 slots are ever used.
      size_t slot = (key * 2654435761u) >> 22;  // the product's top 10 bits
      while (used[slot] && keys[slot] != key) slot = (slot + 1) % kSlots;
      if (!used[slot]) {
        // The 257th colour ends the attempt; encode then ignores the half-filled buffers and keeps
        // the RGB pixels.
        if (palette.size() == 256) return false;
        used[slot] = true;
        keys[slot] = key;
        values[slot] = static_cast<uint8_t>(palette.size());
        palette.push_back({p[0], p[1], p[2]});
      }
      last = key;
      last_index = values[slot];
    }
    indices[i] = last_index;
  }
  return true;
}

// The rows to encode: pixels of `type` (palette indices with their palette, RGB or
// RGBA), rows top to bottom.
struct PngRows {
  int width = 0, height = 0;
  int type = PNG_COLOR_TYPE_RGB;
  const png_color* palette = nullptr;
  int colours = 0;
  const uint8_t* pixels = nullptr;
};

// Encodes in memory: libpng writing to the file itself removes the file on failure.
// Pages are large areas of few colours that the fastest deflate level packs well
// without row filters; converting many pages at once is bound by this step.
bool encode_rows(const PngRows& r, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, which skips destructors, so no local object that
  // owns memory may be created below. png and info are assigned before the setjmp and not changed
  // after it, so both are still valid for the clean-up.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append_bytes, ignore_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(r.width), static_cast<png_uint_32>(r.height), 8,
               r.type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (r.type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, r.palette, r.colours);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const int bytes = r.type == PNG_COLOR_TYPE_PALETTE ? 1 : r.type == PNG_COLOR_TYPE_RGB ? 3 : 4;
  // A row of 504 pixels takes 504 bytes as indices, 1512 as RGB and 2016 as RGBA.
  const size_t stride = static_cast<size_t>(r.width) * bytes;
  const uint8_t* row = r.pixels;
  for (int y = 0; y < r.height; ++y, row += stride) png_write_row(png, const_cast<png_bytep>(row));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// An RGB image, as palette indices when its colours fit; with `alpha` (RGBA pixels)
// as those.
bool encode(const RgbImage& image, std::string& out, const uint8_t* alpha = nullptr) {
  // PngRows holds bare pointers, so both buffers must live until encode_rows has returned.
  std::vector<png_color> palette;
  std::vector<uint8_t> indices;
  PngRows rows{image.width, image.height, PNG_COLOR_TYPE_RGB, nullptr, 0, image.rgb.data()};
  if (alpha) {
    rows.type = PNG_COLOR_TYPE_RGB_ALPHA;
    rows.pixels = alpha;
  } else if (to_palette(image, palette, indices)) {
    rows.type = PNG_COLOR_TYPE_PALETTE;
    rows.palette = palette.data();
    rows.colours = static_cast<int>(palette.size());
    rows.pixels = indices.data();
  }
  return encode_rows(rows, out);
}

}  // namespace

bool png_write(const std::string& path, const RgbImage& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3) {
    if (error) *error = "Leeres Bild";
    return false;
  }
  std::string bytes;
  if (!encode(image, bytes)) {
    if (error) *error = "PNG-Datei nicht geschrieben: " + path + " (Kodierfehler)";
    return false;
  }
  return output_file_write(path, bytes, error);
}

bool png_write_rgba(const std::string& path, const RgbaImage& image, std::string* error) {
  // A negative side counts as 0 here, before the conversion to size_t could make it huge.
  const size_t pixels = static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0);
  if (!pixels || image.rgba.size() < pixels * 4) {
    if (error) *error = "Leeres Bild";
    return false;
  }
  RgbImage rgb;
  rgb.width = image.width;
  rgb.height = image.height;
  rgb.rgb.resize(pixels * 3);
  bool opaque = true;
  for (size_t i = 0; i < pixels; ++i) {
    std::memcpy(&rgb.rgb[3 * i], &image.rgba[4 * i], 3);
    opaque &= image.rgba[4 * i + 3] == 255;
  }
  // Without transparency the alpha is dropped, which lets the image take the smaller palette form.
  if (opaque) return png_write(path, rgb, error);
  std::string bytes;
  if (!encode(rgb, bytes, image.rgba.data())) {
    if (error) *error = "PNG-Datei nicht geschrieben: " + path + " (Kodierfehler)";
    return false;
  }
  return output_file_write(path, bytes, error);
}

bool png_write_indexed(const std::string& path, int width, int height, const uint8_t* palette,
                       int colours, const std::vector<uint8_t>& indices, std::string* error) {
  // The limit of 256 also keeps the copy below inside entries. The caller must supply 3 x colours
  // bytes of palette.
  if (width <= 0 || height <= 0 || colours < 1 || colours > 256 ||
      indices.size() < static_cast<size_t>(width) * height) {
    if (error) *error = "Leeres Bild";
    return false;
  }
  png_color entries[256];
  for (int i = 0; i < colours; ++i)
    entries[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  std::string bytes;
  if (!encode_rows({width, height, PNG_COLOR_TYPE_PALETTE, entries, colours, indices.data()},
                   bytes)) {
    if (error) *error = "PNG-Datei nicht geschrieben: " + path + " (Kodierfehler)";
    return false;
  }
  return output_file_write(path, bytes, error);
}

namespace {

// Any PNG in the simplified API's `format` (8 bits a component).
bool read_as(const std::string& path, uint32_t format, int& width, int& height,
             std::vector<uint8_t>& pixels, std::string* error) {
  png_image png;
  // The simplified API wants a zeroed structure with its version set before reading begins.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    if (error) *error = "PNG-Datei nicht lesbar: " + path + " (" + png.message + ")";
    return false;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  png.format = format;
  width = static_cast<int>(png.width);
  height = static_cast<int>(png.height);
  // With no background given, transparent pixels read as RGB are blended onto what the buffer
  // holds, so the zeros put them on black.
  pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    if (error) *error = "PNG-Datei fehlerhaft: " + path + " (" + png.message + ")";
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

bool png_read_rgba(const std::string& path, RgbaImage& image, std::string* error) {
  return read_as(path, PNG_FORMAT_RGBA, image.width, image.height, image.rgba, error);
}

bool png_read(const std::string& path, RgbImage& image, std::string* error) {
  return read_as(path, PNG_FORMAT_RGB, image.width, image.height, image.rgb, error);
}

}  // namespace zeti
