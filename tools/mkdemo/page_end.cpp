// *9#: the closing page, back in 40 columns. The logo's DRCS characters are still in
// the terminal's memory from the start page, so the page only uses them.
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_end() {
  std::string p = page_begin() + title_bar("Ende", "*9#");
  p += drcs_logo(16, 3, White, Red);
  p += at_tall(4, 8) + fg(Yellow) + double_size() + text("Vielen Dank");
  p += at(2, 11) + fg(White) + text("für Ihren Besuch im Zeti-Dienst.");
  p += at(2, 13) + fg(Cyan) + text("Gezeigt haben wir:");
  static constexpr const char* kShown[] = {
      "eigene Zeichen (DRCS) und Mosaik",    "doppelte Höhe, Breite und Größe",
      "neu definierte Farben, Hintergründe", "Blinken und verdeckten Text",
      "geschützte Zeilen, Rollbereich",      "eine Seite mit 80 Zeichen je Zeile",
  };
  int row = 14;
  for (const char* s : kShown) {
    p += at(2, row) + fg(Green) + text("-") + at(4, row) + fg(White) + text(s);
    ++row;
  }
  p += at(2, 21) + fg(Yellow) + text("Auf Wiedersehen!");
  p += footer("Ende der Aufzeichnung");
  return p + dct();
}

}  // namespace mkdemo
