// *7#: running messages. The title rows and the hint rows are protected; between them
// a scroll area takes one message after the other at its bottom row and moves the
// older ones up.
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_ticker() {
  std::string p = page_begin() + title_bar("Laufende Meldungen", "*7#");
  p += at(1, 2) + fg(Cyan) + text("Kurse und Meldungen des Tages");
  p += at(0, 21) + fg(Blue) + mosaics() + run(0x70, 40) + letters();
  p += at(1, 22) + fg(Green) + text("Zeilen 1-3 und 22-24 sind geschützt.");
  p += footer("6 Quiz   8 Fahrplan   # weiter");
  for (int row : {0, 1, 2, 21, 22, 23}) p += at(0, row) + protect_row();
  // Writing into a protected row changes nothing: this text does not appear.
  p += at(1, 2) + fg(Red) + text("Diese Zeile ist nicht geschützt!");

  p += scroll_area(4, 19) + implicit_scrolling_on();
  static constexpr const char* kMessages[] = {
      "09:00 Zeti-Index eröffnet bei 1.204", "09:05 Papierwerke Nord +1,5 %",
      "09:12 Hafenbahn AG -0,8 %",           "09:20 Gold 1 Unze unverändert",
      "09:31 Zeti-Index 1.211 (+0,6 %)",     "09:40 Mühlenbau Süd +2,1 %",
      "09:52 Wetterdienst: morgen sonnig",   "10:03 Zeti-Index 1.208 (+0,3 %)",
      "10:15 Glaswerk Ost -1,2 %",           "10:24 Fähre fährt wieder nach Plan",
      "10:36 Zeti-Index 1.215 (+0,9 %)",     "10:41 Uhrenfabrik West +0,4 %",
      "10:55 Messe öffnet um 11 Uhr",        "11:02 Zeti-Index 1.219 (+1,2 %)",
      "11:10 Bergbahn fährt ab 12 Uhr",      "11:18 Kaffee 500 g teurer",
      "11:25 Zeti-Index 1.222 (+1,5 %)",     "11:33 Seilerei Mitte +0,7 %",
      "11:47 Mittagspause an der Börse",     "12:00 Zeti-Index 1.226 (+1,8 %)",
      "12:06 Neue Seiten im Zeti-Dienst",    "12:14 Druckerei Nord -0,3 %",
      "12:20 Zeti-Index 1.230 (+2,2 %)",     "12:29 Ende der Meldungen",
  };
  p += at(1, 19);
  bool first = true;
  int k = 0;
  for (const char* m : kMessages) {
    // Carriage return and cursor down at the bottom row of the area scroll it up.
    if (!first) p += byte(0x0D) + byte(0x0A) + byte(0x09);
    first = false;
    p += fg(++k % 3 == 0 ? Yellow : White) + text(m);
  }
  return p + dct();
}

}  // namespace mkdemo
