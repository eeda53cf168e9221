// *4#: mosaics, the same picture contiguous and separated (lining on mosaics), and
// every mosaic character in both forms.
#include "cept.h"
#include "mosaic_art.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

namespace {

// A house with a red roof, a yellow window and a tree: 24 x 12 pixels, twelve cells
// wide and four rows high.
std::string house(int column, int row, bool separated) {
  return mosaic_picture(column, row,
                        {
                            "........rrrr........ggg.",
                            "......rrrrrrrr.....ggggg",
                            "....rrrrrrrrrrrr..gggggg",
                            "..rrrrrrrrrrrrrrrrgggggg",
                            "rrrrrrrrrrrrrrrrrrrgggg.",
                            "..wwwwwwwwwwwwww....gg..",
                            "..wwyyyywwwwbbww....rr..",
                            "..wwyyyywwwwbbww....rr..",
                            "..wwyyyywwwwbbww....rr..",
                            "..wwwwwwwwwwbbww....rr..",
                            "..wwwwwwwwwwbbww....rr..",
                            "gggggggggggggggggggggggg",
                        },
                        {separated, std::nullopt});
}

// The 64 mosaic characters, 0x20-0x3F and 0x60-0x7F, in two rows of 32.
std::string all_mosaics(int row, bool separated, Colour colour) {
  std::string s;
  for (int half = 0; half < 2; ++half) {
    s += at(7, row + half) + fg(colour);
    if (separated) s += lining_on();
    s += mosaics();
    for (int k = 0; k < 32; ++k) s += byte((half ? 0x60 : 0x20) + k);
    s += letters();
  }
  return s;
}

}  // namespace

std::string page_mosaics() {
  std::string p = page_begin() + title_bar("Mosaikgrafik", "*4#");
  p += at(2, 3) + fg(Cyan) + text("zusammenhängend") + at(22, 3) + fg(Cyan) + text("getrennt");
  p += house(2, 5, false);
  p += house(22, 5, true);
  p += at(1, 11) + fg(White) + text("2 x 3 Punkte je Zeichen, 64 Muster:");
  p += at(1, 13) + fg(Yellow) + text("zus.") + all_mosaics(13, false, Yellow);
  p += at(1, 16) + fg(Green) + text("getr.") + all_mosaics(16, true, Green);
  p += at(1, 19) + fg(White) + text("Getrennte Mosaik: das Attribut");
  p += at(1, 20) + fg(White) + text("Unterstreichen auf Mosaikzeichen.");
  p += footer("3 Wetter   5 Farben   # weiter");
  return p + dct();
}

}  // namespace mkdemo
