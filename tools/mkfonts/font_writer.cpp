/*
 * Packs cell pictures into bit rows appended to a caller's buffer, and writes a finished buffer to
 * disk.
 */
#include "font_writer.h"

#include <cstdio>

namespace mkfonts {

void pack_glyph(const CellBitmap& cell, int bytes_per_row, std::vector<uint8_t>& out) {
  for (int y = 0; y < cell.height; ++y) {
    for (int b = 0; b < bytes_per_row; ++b) {
      uint8_t byte = 0;
      // Columns past the cell's width read as 0, so a 6 pixel row leaves the byte's low two bits
      // clear.
      for (int bit = 0; bit < 8; ++bit)
        if (cell.at(b * 8 + bit, y)) byte |= 0x80 >> bit;
      out.push_back(byte);
    }
  }
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = temp + ": nicht schreibbar";
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is tested first so that the file is closed even after a short write.
  if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = path + ": Schreibfehler";
    return false;
  }
  return true;
}

}  // namespace mkfonts
