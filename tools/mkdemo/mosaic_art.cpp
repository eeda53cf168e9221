/*
 * Turns pixel art into a string of control codes and mosaic characters. mosaic_picture cuts the
 * art into cells of two by three pixels, gets each pixel's colour from pixel_colour, lets the lit
 * pixels vote on the one foreground colour of the cell, and has mosaic_code pack the six on/off
 * states into a byte. Each text row sets its own position and attributes and ends in letters, so
 * the rows do not depend on each other.
 */
#include "mosaic_art.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace mkdemo {

namespace {

std::optional<Colour> pixel_colour(char c) {
  switch (c) {
    case 'k': return Black;
    case 'r': return Red;
    case 'g': return Green;
    case 'y': return Yellow;
    case 'b': return Blue;
    case 'm': return Magenta;
    case 'c': return Cyan;
    case 'w': return White;
    case '.':
    case ' ': return std::nullopt;
    default: std::fprintf(stderr, "mkdemo: unbekannte Mosaikfarbe '%c'\n", c); std::exit(1);
  }
}

}  // namespace

int mosaic_code(bool tl, bool tr, bool ml, bool mr, bool bl, bool br) {
  // Bit 5 is set in every code, so the sixth pixel moves up to bit 6. Top-left and bottom-right
  // alone give 0x20 | 0x01 | 0x40 = 0x61, all six pixels 0x7F.
  return 0x20 | tl | tr << 1 | ml << 2 | mr << 3 | bl << 4 | br << 6;
}

std::string mosaic_picture(int column, int row, std::initializer_list<std::string_view> art,
                           MosaicStyle style) {
  const std::vector<std::string_view> lines(art);
  size_t width = 0;
  for (std::string_view l : lines) width = std::max(width, l.size());
  auto pixel = [&](size_t x, size_t y) -> std::optional<Colour> {
    // Lines may differ in length and their number need not be a multiple of three: what lies
    // outside the art counts as off.
    if (y >= lines.size() || x >= lines[y].size()) return std::nullopt;
    return pixel_colour(lines[y][x]);
  };
  std::string s;
  for (size_t top = 0; top < lines.size(); top += 3) {
    s += at(column, row + static_cast<int>(top / 3));
    if (style.background) s += bg(*style.background);
    if (style.separated) s += lining_on();
    s += mosaics();
    // Starts empty in every text row, so the first lit cell of a row sends its colour even if the
    // row above ended in the same one.
    std::optional<Colour> current;
    for (size_t left = 0; left < width; left += 2) {
      std::array<std::optional<Colour>, 6> p = {pixel(left, top),     pixel(left + 1, top),
                                                pixel(left, top + 1), pixel(left + 1, top + 1),
                                                pixel(left, top + 2), pixel(left + 1, top + 2)};
      std::array<int, 8> votes{};
      bool any = false;
      for (const auto& c : p)
        if (c) ++votes[*c], any = true;
      // With a background an empty cell must still be written, as code 0x20, or the background
      // would have a hole there.
      if (!any && !style.background) {
        s += byte(0x09);  // APF: leave the cell as it is
        continue;
      }
      // The comparison below is strict, so on a tie the lower Colour value wins.
      int best = 0;
      for (int c = 1; c < 8; ++c)
        if (votes[c] > votes[best]) best = c;
      // An empty cell shows no foreground and so leaves the current colour alone.
      if (any && current != Colour(best)) {
        current = Colour(best);
        s += fg(*current);
      }
      s += byte(mosaic_code(p[0].has_value(), p[1].has_value(), p[2].has_value(), p[3].has_value(),
                            p[4].has_value(), p[5].has_value()));
    }
    s += letters();
  }
  return s;
}

}  // namespace mkdemo
