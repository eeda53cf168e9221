/*
 * Builds the frame shared by the pages and the service logo, as strings that the page functions
 * append to their own. The functions keep no state, but the logo depends on order: the characters
 * from drcs_logo_define have to be sent before drcs_logo refers to them by code. page_start does
 * both, and page_end relies on the definitions sent earlier.
 */
#include "page_chrome.h"

#include "drcs_art.h"

namespace mkdemo {

std::string title_bar(std::string_view title, std::string_view number, int columns) {
  // The whole row turns blue first; the texts after it set only their foreground.
  std::string s = at(0, 0) + row_background(Blue);
  s += at(1, 0) + fg(Yellow) + text("Zeti-Dienst");
  s += at(14, 0) + fg(White) + text(title);
  // One cell stays free at the right edge: "*5#" in 40 columns starts at 40 - 1 - 3 = 36 and ends
  // at 38. size() counts bytes, so the number must consist of one-byte characters.
  s += at(columns - 1 - static_cast<int>(number.size()), 0) + fg(Cyan) + text(number);
  s += at(0, 1) + fg(Blue) + mosaics() + run(0x23, columns) + letters();  // a thin rule
  return s;
}

std::string footer(std::string_view hint) {
  // The hint is neither cut nor wrapped here. On a 40-column page it has the 39 cells from column
  // 1 on.
  return at(0, 23) + row_background(Blue) + at(1, 23) + fg(White) + text(hint);
}

std::string drcs_logo_define() {
  // "ZETI" in four tiles of 12 x 20 pixels: characters 0x21-0x24 the upper halves,
  // 0x25-0x28 the lower ones.
  return drcs_define(0x21, {
                               "............................................",
                               ".##########..##########..##########...####..",
                               ".##########..##########..##########...####..",
                               ".##########..##########..##########...####..",
                               ".......####..####...........####......####..",
                               "......####...####...........####......####..",
                               "......####...####...........####......####..",
                               ".....####....####...........####......####..",
                               ".....####....########.......####......####..",
                               "....####.....########.......####......####..",
                               "....####.....########.......####......####..",
                               "...####......####...........####......####..",
                               "...####......####...........####......####..",
                               "..####.......####...........####......####..",
                               "..####.......####...........####......####..",
                               ".####........####...........####......####..",
                               ".##########..##########.....####......####..",
                               ".##########..##########.....####......####..",
                               ".##########..##########.....####......####..",
                               "............................................",
                           });
}

std::string drcs_logo(int column, int row, Colour fg_colour, Colour bg_colour) {
  std::string s = drcs_into_g3();
  for (int half = 0; half < 2; ++half) {
    // Double-size characters are two rows high, hence the step of two rows from the upper half to
    // the lower. Position, colours and size are sent again for each half.
    s += at_tall(column, row + 2 * half) + fg(fg_colour) + bg(bg_colour) + double_size();
    // Relies on the order of definition, upper halves first: half 0 sends 0x21-0x24, half 1 sends
    // 0x25-0x28. Each character is two cells wide, so four of them fill eight columns without
    // moving the cursor.
    for (int k = 0; k < 4; ++k) s += drcs(0x21 + 4 * half + k);
  }
  return s;
}

}  // namespace mkdemo
