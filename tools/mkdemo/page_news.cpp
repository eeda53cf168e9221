// *2#: news, with headings in double height, double size and double width.
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_news() {
  std::string p = page_begin() + title_bar("Nachrichten", "*2#");
  // Double height takes rows 3 and 4, so the body text can start at row 6 with a blank row
  // between.
  p += at_tall(1, 3) + fg(Yellow) + double_height() + text("Zeti zeigt Videotext");
  p += at(1, 6) + fg(White) + text("Der neue Dekoder stellt Seiten des");
  p += at(1, 7) + fg(White) + text("Bildschirmtextes so dar, wie sie die");
  p += at(1, 8) + fg(White) + text("Zentrale sendet: mit Farben, Mosaik,");
  p += at(1, 9) + fg(White) + text("eigenen Zeichen und großer Schrift.");

  // The spaces belong to the design: they widen the white box by one character on each side.
  // Twelve double-size characters cover 24 columns, 1 to 24, in rows 11 and 12.
  p += at_tall(1, 11) + fg(Red) + bg(White) + double_size() + text(" Eilmeldung ");
  p += at(1, 14) + fg(Cyan) + text("Die Wiedergabe läuft Seite für Seite:");
  p += at(1, 15) + fg(Cyan) + text("jedes Seitenende hält an, bis TER");
  p += at(1, 16) + fg(Cyan) + text("(Taste #) die nächste Seite holt.");

  // Double width keeps to one row, so plain at() is enough and the next line follows directly in
  // row 19.
  p += at(1, 18) + fg(Green) + double_width() + text("Kurz gemeldet");
  p += at(1, 19) + fg(White) + text("- Zeilen mit doppelter Breite");
  p += at(1, 20) + fg(White) + text("- Doppelte Höhe und doppelte Größe");
  p += at(1, 21) + fg(White) + text("- Umlaute: äöü ÄÖÜ ß und 20 °C");
  p += footer("0 Start   3 Wetter   # weiter");
  // dct() must stay last: it marks the end of the page, where playback waits for the viewer.
  return p + dct();
}

}  // namespace mkdemo
