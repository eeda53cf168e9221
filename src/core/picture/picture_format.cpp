/*
 * Chooses the reader for a picture from the end of its name or from its first bytes. The byte
 * tests check the length first, so input that is too short is not recognised instead of being read
 * past its end.
 */
#include "picture/picture_format.h"

#include <cctype>
#include <cstring>

namespace zeti {

namespace {

// Only the name's characters are raised to upper case, so the suffix has to be given in capitals.
bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  name.remove_prefix(name.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != suffix[i]) return false;
  }
  return true;
}

}  // namespace

PictureFormat picture_format_of_name(std::string_view name) {
  if (ends_with_ignoring_case(name, ".GIF")) return PictureFormat::kGif;
  if (ends_with_ignoring_case(name, ".JPG")) return PictureFormat::kJpeg;
  return PictureFormat::kUnsupported;
}

PictureFormat picture_format_of_bytes(const uint8_t* bytes, size_t n) {
  if (n >= 3 && !std::memcmp(bytes, "GIF", 3)) return PictureFormat::kGif;
  if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return PictureFormat::kJpeg;
  return PictureFormat::kUnsupported;
}

bool picture_is_bmp_or_pcx(const uint8_t* bytes, size_t n) {
  if (n >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return true;
  return n >= 2 && bytes[0] == 0x0A && bytes[1] <= 5;
}

}  // namespace zeti
