// *8#: the timetable, a page in 80 columns (format C).
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_timetable() {
  // The width is given twice, once for the format and once for the title bar. With 80 the page
  // number lands at column 80 - 1 - 3 = 76 and the rule spans the full row; the default of 40
  // would stop both halfway.
  std::string p = page_begin(Format::Columns80) + title_bar("Fahrplanauskunft", "*8#", 80);
  p += at_tall(1, 2) + fg(Yellow) + double_height() + text("Abfahrt Hauptbahnhof");
  p += at(50, 3) + fg(White) + text("Stand: heute, 9:30 Uhr");

  // These columns must match those in the loop below. Only the track differs: "Gleis" covers 62 to
  // 66, and the single digit stands at 64, under its middle letter.
  p += at(1, 5) + fg(Cyan) + text("Zeit") + at(8, 5) + text("Zug") + at(17, 5) + text("Richtung") +
       at(32, 5) + text("über") + at(62, 5) + text("Gleis") + at(69, 5) + text("Hinweis");
  p += at(0, 6) + fg(Blue) + mosaics() + run(0x23, 80) + letters();
  struct Train {
    const char* time;
    const char* train;
    const char* to;
    const char* via;
    const char* track;
    const char* note;
  };
  // Texts are not cut to their column, so a long one would run into the next. The stops have 30
  // cells, 32 to 61; the longest here, "Weinberg - Oberau - Talheim", takes 27.
  static constexpr Train kTrains[] = {
      {"9:34", "RB 12", "Bergdorf", "Mühlental - Kiefernweg", "3", ""},
      {"9:41", "IC 204", "Hafenstadt", "Nordheim - Seeufer", "7", "+5"},
      {"9:45", "S 4", "Flughafen", "Messe - Gewerbepark", "1", ""},
      {"9:52", "RE 8", "Altstadt", "Brückenau", "5", ""},
      {"10:03", "ICE 71", "Südhafen", "Weinberg - Oberau - Talheim", "8", ""},
      {"10:10", "S 2", "Waldrand", "Schulzentrum - Parkallee", "2", "fällt aus"},
      {"10:17", "RB 33", "Seeufer", "Fischerdorf", "4", ""},
      {"10:26", "IC 118", "Grenzstadt", "Ostheim - Burgberg - Kloster", "6", "+10"},
      {"10:34", "RB 12", "Bergdorf", "Mühlental - Kiefernweg", "3", ""},
      {"10:40", "S 4", "Flughafen", "Messe - Gewerbepark", "1", ""},
      {"10:48", "RE 9", "Heidekreuz", "Sandhausen - Moorbach", "5", ""},
      {"10:55", "IC 206", "Hafenstadt", "Nordheim - Seeufer", "7", ""},
      {"11:02", "ICE 73", "Südhafen", "Weinberg - Oberau - Talheim", "8", ""},
  };
  // Thirteen trains fill rows 7 to 19. A fourteenth would still fit in row 20; one more would
  // collide with the notice in row 21.
  int row = 7;
  for (const Train& t : kTrains) {
    const Colour c = row % 2 ? White : Yellow;
    p += at(1, row) + fg(c) + text(t.time);
    p += at(8, row) + fg(Green) + text(t.train);
    p += at(17, row) + fg(c) + text(t.to);
    p += at(32, row) + fg(c) + text(t.via);
    p += at(64, row) + fg(Cyan) + text(t.track);
    // A train without a remark has an empty string, not a null pointer, because the first
    // character is read here.
    if (*t.note) p += at(69, row) + fg(Red) + text(t.note);
    ++row;
  }
  // The notice is broken by hand, each line with its own position. This one has 69 characters and
  // fits the 79 cells from column 1.
  p += at(1, 21) + fg(White) +
       text("Achtung: zwischen 22 und 5 Uhr fahren Busse statt der S-Bahn zwischen");
  p += at(1, 22) + fg(White) +
       text("Parkallee und Waldrand. Auskunft am Schalter in der Haupthalle.");
  p += footer("7 Meldungen   9 Ende   # weiter");
  return p + dct();
}

}  // namespace mkdemo
