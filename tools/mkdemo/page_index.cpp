// *1#: the index, entries from A to Z with their page numbers behind dotted leaders.
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_index() {
  std::string p = page_begin() + title_bar("Inhalt A-Z", "*1#");
  p += at_tall(1, 3) + fg(Yellow) + double_height() + text("Inhaltsverzeichnis");

  struct Entry {
    const char* label;
    const char* page;
  };
  // Nothing sorts the entries; they appear in the order given here. Twelve of them fill rows 6 to
  // 17, and the hint text starts at row 19.
  static constexpr Entry kEntries[] = {
      {"Abfahrtszeiten", "8"}, {"Aufdecken (Quiz)", "6"}, {"Börsenkurse", "7"},
      {"Farben", "5"},         {"Fahrplan", "8"},         {"Hintergründe", "5"},
      {"Mosaikgrafik", "4"},   {"Nachrichten", "2"},      {"Quiz", "6"},
      {"Startseite", "0"},     {"Wetter", "3"},           {"Zeichensatz (DRCS)", "0"},
  };
  int row = 6;
  for (const Entry& e : kEntries) {
    // text_width rather than the byte length, since an umlaut takes more than one byte in UTF-8
    // and would shift the leader.
    const int end = 2 + text_width(e.label);
    p += at(2, row) + fg(row % 2 ? Cyan : White) + text(e.label);
    // The dots run up to column 32. "Farben" ends before column 8, so 33 - 8 - 1 = 24 dots fill
    // columns 9 to 32, and column 33 stays blank before the number.
    p += at(end + 1, row) + fg(Magenta) + run('.', 33 - end - 1);
    p += at(34, row) + fg(Yellow) + text(std::string("*") + e.page + "#");
    ++row;
  }
  p += at(2, 19) + fg(Green) + text("Die Seitennummer zwischen * und #");
  p += at(2, 20) + fg(Green) + text("eingeben, dann erscheint die Seite.");
  p += footer("0 Start   # weiter");
  return p + dct();
}

}  // namespace mkdemo
