// Picture files named by a resource script, turned into resource data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeti_rc16 {

// A BMP file without its 14-byte file header: info header, colour table, pixels.
bool rc_bitmap_from_bmp(const std::vector<uint8_t>& file, std::vector<uint8_t>& dib,
                        std::string& error);

// An icon file (".ICO"): each image becomes an icon entry, and the group entry lists
// them with the numbers they get.
struct RcIconImage {
  std::vector<uint8_t> data;
};
bool rc_icon_from_ico(const std::vector<uint8_t>& file, uint16_t first_image_number,
                      std::vector<RcIconImage>& images, std::vector<uint8_t>& group,
                      std::string& error);

}  // namespace zeti_rc16
