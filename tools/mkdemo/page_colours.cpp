// *5#: colours. The redefinable entries 16-31 get colours of their own (US 0x26); rows
// take them as row backgrounds, a band of cells as cell backgrounds, and the screen
// background is one of them too.
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

namespace {

struct NamedColour {
  const char* name;
  Rgb4 rgb;
  Colour text;
};

// Entries 16-23, shown as row backgrounds.
constexpr NamedColour kRowColours[] = {
    {"Orange", {15, 8, 0}, Black},  {"Rosa", {15, 10, 12}, Black},   {"Braun", {8, 4, 1}, White},
    {"Oliv", {8, 8, 2}, White},     {"Marine", {1, 2, 7}, White},    {"Petrol", {0, 7, 7}, White},
    {"Violett", {7, 3, 12}, White}, {"Hellgrün", {9, 15, 9}, Black},
};

}  // namespace

std::string page_colours() {
  std::string p = page_begin();
  p += define_colours(16, {kRowColours[0].rgb,
                           kRowColours[1].rgb,
                           kRowColours[2].rgb,
                           kRowColours[3].rgb,
                           kRowColours[4].rgb,
                           kRowColours[5].rgb,
                           kRowColours[6].rgb,
                           kRowColours[7].rgb,
                           // 24 a dark blue-grey for the screen, 25-31 greys from dark to light
                           {2, 3, 5},
                           {3, 3, 3},
                           {5, 5, 5},
                           {7, 7, 7},
                           {9, 9, 9},
                           {11, 11, 11},
                           {13, 13, 13},
                           {15, 15, 15}});
  // The screen background from entry 24 (colour table 3), before the rows get
  // their own: setting the screen background sets every row's background too.
  p += at(0, 0) + colour_table(3) + screen_background(Black) + colour_table(0);
  p += title_bar("Farben", "*5#");
  p += at(1, 2) + fg(Yellow) + text("Eigene Farben als Zeilenhintergrund:");

  // A colour code takes its entry from the table part selected at that moment, so the
  // parts can be mixed within a row.
  int row = 4;
  for (int k = 0; k < 8; ++k, ++row) {
    const NamedColour& c = kRowColours[k];
    p += colour_table(2) + at(0, row) + row_background(Colour(k));
    p += colour_table(0) + at(3, row) + fg(c.text) + text(c.name);
    p += at(16, row) + colour_table(2) + fg(Colour(k)) + colour_table(0) +
         bg(c.text == Black ? Black : White) + text(" Schrift ");
  }
  p += colour_table(0);
  p += at(1, 13) + fg(Yellow) + text("Graustufen als Zellhintergrund:");
  p += colour_table(3);
  // Entries 25-31; 24 is the screen's own colour.
  for (int row : {15, 16})
    for (int k = 1; k < 8; ++k) p += at(2 + 5 * (k - 1), row) + bg(Colour(k)) + text("     ");
  p += colour_table(0);
  p += at(1, 18) + fg(White) + text("Die Farben 16 bis 31 legt die Zentrale");
  p += at(1, 19) + fg(White) + text("selbst fest; der Bildschirmhintergrund");
  p += at(1, 20) + fg(White) + text("dieser Seite ist ein dunkles Blaugrau.");
  p += footer("4 Mosaik   6 Quiz   # weiter");
  return p + dct();
}

}  // namespace mkdemo
