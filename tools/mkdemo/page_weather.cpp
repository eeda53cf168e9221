// *3#: the weather, with pictures of block mosaics: sun, clouds and rain.
#include "cept.h"
#include "mosaic_art.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_weather() {
  std::string p = page_begin() + title_bar("Wetter", "*3#");
  // The heading takes rows 2 and 3, which leaves row 4 blank above the pictures.
  p += at_tall(1, 2) + fg(White) + double_height() + text("Das Wetter für morgen");

  // Three pictures, each 12 x 12 pixels: six cells wide, four rows high.
  p += mosaic_picture(2, 5,
                      {
                          "y....yy....y",
                          ".y...yy...y.",
                          "....yyyy....",
                          "...yyyyyy...",
                          "yy.yyyyyy.yy",
                          "yy.yyyyyy.yy",
                          "...yyyyyy...",
                          "....yyyy....",
                          ".y...yy...y.",
                          "y....yy....y",
                          "............",
                          "............",
                      });
  // Sun and cloud share some cells here, and a cell has only one foreground colour. In the second
  // text row the fifth cell holds two yellow pixels above a white one, so all three are drawn
  // yellow, as code 0x20 | 0x01 | 0x04 | 0x10 = 0x35.
  p += mosaic_picture(15, 5,
                      {
                          "............",
                          ".....yyy....",
                          "....yyyyy...",
                          "..www.yyy...",
                          ".wwwwwwyy...",
                          "wwwwwwwww...",
                          "wwwwwwwwwww.",
                          "wwwwwwwwwwww",
                          ".wwwwwwwwww.",
                          "............",
                          "............",
                          "............",
                      });
  // The gaps between the drops are empty cells, which are stepped over as no background is given.
  // In the third text row the first cell has its top-right and middle-left pixels lit, which gives
  // 0x26 in cyan; the second is skipped.
  p += mosaic_picture(28, 5,
                      {
                          "...wwww.....",
                          ".wwwwwwww...",
                          "wwwwwwwwwww.",
                          "wwwwwwwwwwww",
                          ".wwwwwwwwww.",
                          "............",
                          ".c...c...c..",
                          "c...c...c...",
                          "............",
                          "..c...c...c.",
                          ".c...c...c..",
                          "............",
                      });
  // The captions start at columns 2, 15 and 28, the left edges of the pictures. Those end in row
  // 8, so row 9 stays blank.
  p += at(2, 10) + fg(Yellow) + text("Süden") + at(15, 10) + fg(White) + text("Mitte") +
       at(28, 10) + fg(Cyan) + text("Norden");
  p += at(2, 11) + fg(Yellow) + text("sonnig") + at(15, 11) + fg(White) + text("heiter") +
       at(28, 11) + fg(Cyan) + text("Regen");
  p += at(2, 12) + fg(White) + text("24 °C") + at(15, 12) + text("19 °C") + at(28, 12) +
       text("14 °C");

  p += at(1, 13) + fg(Cyan) + text("Aussichten");
  struct Day {
    const char* name;
    const char* sky;
    const char* degrees;
    Colour colour;
  };
  // The colour applies to the sky text only. Four days fill rows 14 to 17; a fifth would take row
  // 18, the last one free above the bars.
  static constexpr Day kDays[] = {
      {"Dienstag", "sonnig", "22 bis 26 °C", Yellow},
      {"Mittwoch", "wolkig", "18 bis 22 °C", White},
      {"Donnerstag", "Schauer", "15 bis 19 °C", Cyan},
      {"Freitag", "Gewitter", "17 bis 23 °C", Magenta},
  };
  int row = 14;
  for (const Day& d : kDays) {
    p += at(2, row) + fg(White) + text(d.name);
    p += at(14, row) + fg(d.colour) + text(d.sky);
    p += at(25, row) + fg(Green) + text(d.degrees);
    ++row;
  }
  // A bar of the temperatures by region, one mosaic cell per degree above ten.
  p += at(1, 19) + fg(White) + text("Nord") + at(7, 19) + fg(Cyan) + mosaics() + run(0x7F, 4) +
       letters();
  // Nine cells for the 19 °C shown under the middle picture, 19 - 10. The bar lengths are typed in
  // by hand, so a changed temperature above needs its bar changed as well. 0x7F is the cell with
  // all six pixels lit.
  p += at(1, 20) + fg(White) + text("Mitte") + at(7, 20) + fg(Green) + mosaics() + run(0x7F, 9) +
       letters();
  // 24 - 10 = 14 cells, columns 7 to 20. letters() ends the mosaics, so that the footer's text is
  // not drawn as mosaic characters.
  p += at(1, 21) + fg(White) + text("Süd") + at(7, 21) + fg(Red) + mosaics() + run(0x7F, 14) +
       letters();
  p += footer("2 Nachrichten   4 Mosaik   # weiter");
  return p + dct();
}

}  // namespace mkdemo
