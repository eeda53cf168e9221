// *0#: the start page. The logo is a set of DRCS characters, defined here and used
// again on the closing page; below it the menu of the service's pages.
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_start() {
  std::string p = page_begin() + drcs_logo_define();
  p += title_bar("Startseite", "*0#");
  p += drcs_logo(2, 3, Yellow, Blue);
  p += at_tall(12, 3) + fg(White) + double_height() + text("Willkommen beim");
  p += at_tall(12, 5) + fg(Yellow) + double_height() + text("Zeti-Dienst");
  p += at(1, 8) + fg(Cyan) + text("Bildschirmtext zum Ausprobieren");

  struct Entry {
    const char* number;
    const char* label;
  };
  static constexpr Entry kMenu[] = {
      {"1", "Inhaltsverzeichnis A-Z"},
      {"2", "Nachrichten"},
      {"3", "Wetter"},
      {"4", "Mosaikgrafik"},
      {"5", "Farben und Hintergründe"},
      {"6", "Das Zeti-Quiz"},
      {"7", "Laufende Meldungen"},
      {"8", "Fahrplan (80 Zeichen)"},
      {"9", "Ende der Vorführung"},
  };
  int row = 10;
  for (const Entry& e : kMenu) {
    p += at(3, row) + fg(Black) + bg(Yellow) + text(std::string(" ") + e.number + " ");
    p += at(7, row) + fg(White) + text(e.label);
    ++row;
  }
  p += at(1, 20) + fg(Green) + text("Seitennummer wählen und mit # senden,");
  p += at(1, 21) + fg(Green) + text("oder einfach # für die nächste Seite.");
  p += footer("Weiter mit #");
  return p + dct();
}

}  // namespace mkdemo
