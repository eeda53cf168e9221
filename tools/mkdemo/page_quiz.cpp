// *6#: the quiz. The heading flashes, the answers are concealed until the user has
// them shown (menu "Anzeige", "Aufdecken").
#include "cept.h"
#include "page_chrome.h"
#include "pages.h"

namespace mkdemo {

std::string page_quiz() {
  std::string p = page_begin() + title_bar("Quiz", "*6#");
  p += at_tall(1, 2) + fg(Red) + double_height() + flash() + text("Das Zeti-Quiz");
  p += at(24, 3) + fg(Yellow) + text("Mitraten!");

  struct Question {
    const char* line1;
    const char* line2;
    const char* answer;
  };
  static constexpr Question kQuestions[] = {
      {"1. Wie viele Zeichen passen in eine", "   Zeile im Format C?", "80 Zeichen"},
      {"2. Welches Zeichen beendet eine Seite", "   im Datenstrom?", "DCT (SUB, 1A hex)"},
      {"3. Wie viele Punkte hat ein", "   Mosaikzeichen?", "6 (2 x 3)"},
  };
  int row = 5;
  for (const Question& q : kQuestions) {
    p += at(1, row) + fg(White) + text(q.line1);
    p += at(1, row + 1) + fg(White) + text(q.line2);
    p += at(4, row + 2) + fg(Cyan) + text("Antwort: ") + fg(Green) + conceal() + text(q.answer) +
         reveal();
    row += 4;
  }
  p += at(1, 18) + fg(Yellow) + text("Antworten zeigen: Menü Anzeige,");
  p += at(1, 19) + fg(Yellow) + text("Aufdecken (F6).");
  // The flash modes side by side: plain, inverted, reduced, and three phases that
  // light up one after the other.
  p += at(1, 21) + fg(White) + text("Blinken:") + fg(Magenta) + flash() + text(" normal") +
       flash_inverted() + text(" invers") + flash_reduced() + text(" halb");
  p += at(30, 21) + fg(Yellow) + flash() + flash_phase(1) + text("<") + flash_phase(2) + text("<") +
       flash_phase(3) + text("<");
  p += footer("5 Farben   7 Meldungen   # weiter");
  return p + dct();
}

}  // namespace mkdemo
