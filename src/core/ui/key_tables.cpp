#include "ui/key_tables.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace zeti {
namespace {

enum Lock : uint8_t { kNoLock, kCaps, kNum };

// One key as a row: the eight states without Alt as cells separated by "|" (none,
// Shift, Ctrl, Ctrl+Shift, AltGr, AltGr+Shift, AltGr+Ctrl, AltGr+Ctrl+Shift), then
// the Alt states that carry anything as "State: cell" joined by "; ". A cell is
// empty, one or two hexadecimal bytes to send, or "cmd N" for a menu command.
// Two bytes are a non-spacing diacritic followed by its letter, or a character
// followed by a blank.
struct KeyRow {
  uint16_t code;
  Lock lock;
  const char* states;
  const char* alt;
};

// clang-format off
// CEPT mode: CEPT control codes (APB 08, APF 09, APD 0A, APU 0B, INI 13, DCT 1A,
// TER 1C, APH 1E), colour codes on Ctrl, supplementary-set characters on AltGr.
constexpr KeyRow kCeptRows[] = {
    {8, kNoLock, "08|||||||", ""},  // Backspace
    {9, kNoLock, "09|08||||||", ""},  // Tab
    {13, kNoLock, "0D|0D|0D|0D|0D|0D|0D|0D", ""},  // Return
    {27, kNoLock, "1B|1B|1B|1B|1B|1B|1B|1B", ""},  // Esc
    {32, kNoLock, "20|20|20|20|20|20|20|20", ""},  // Space
    {33, kNoLock, "13|||||||", ""},  // Page Up
    {34, kNoLock, "1C|||||||", ""},  // Page Down
    {35, kNoLock, "1A|||||||", ""},  // End
    {36, kNoLock, "1E|||||||", ""},  // Home
    {37, kNoLock, "08|||||||", ""},  // Left
    {38, kNoLock, "0B|||||||", ""},  // Up
    {39, kNoLock, "09|||||||", ""},  // Right
    {40, kNoLock, "0A|||||||", ""},  // Down
    {48, kNoLock, "30|3D|||7D|7D|7D|7D", ""},  // 0
    {49, kNoLock, "31|21|80|90|D1|A1||", "Alt: cmd 20059"},  // 1
    {50, kNoLock, "32|22|81|91|B2|AA|BA|CD", ""},  // 2
    {51, kNoLock, "33|A7|82|92|B3|B6||", ""},  // 3
    {52, kNoLock, "34|A4|83|93|A2|A4||", "Alt: cmd 20017"},  // 4
    {53, kNoLock, "35|25|84|94||||", ""},  // 5
    {54, kNoLock, "36|26|85|95||||", ""},  // 6
    {55, kNoLock, "37|2F|86|96|7B|7B|7B|7B", ""},  // 7
    {56, kNoLock, "38|28|87|97|5B|5B|5B|5B", "Alt: cmd 20018"},  // 8
    {57, kNoLock, "39|29|||5D|5D|5D|5D", ""},  // 9
    {65, kCaps, "61|41|01|01|E3|||", ""},  // A
    {66, kCaps, "62|42|02|02|A8|||", ""},  // B
    {67, kCaps, "63|43|03|03|D3|||", ""},  // C
    {68, kCaps, "64|44|04|04|F2|E2|F3|", ""},  // D
    {69, kCaps, "65|45|05|05|D0|||", ""},  // E
    {70, kCaps, "66|46|06|06|BF|||", ""},  // F
    {71, kCaps, "67|47|07|07||||", ""},  // G
    {72, kCaps, "68|48|08|08|F4|E4||", ""},  // H
    {73, kCaps, "69|49|09|09|F5|E5||", ""},  // I
    {74, kCaps, "6A|4A|0A|0A|F6|E6||", ""},  // J
    {75, kCaps, "6B|4B|0B|0B||||", "Alt: cmd 20022"},  // K
    {76, kCaps, "6C|4C|0C|0C|F7|E7|F8|E8", ""},  // L
    {77, kCaps, "6D|4D|0D|0D|B5|B5||", ""},  // M
    {78, kCaps, "6E|4E|0E|0E|FE|EE|EF|EF", ""},  // N
    {79, kCaps, "6F|4F|0F|0F|F9|E9|E0|EB", "Alt: cmd 20046"},  // O
    {80, kCaps, "70|50|10|10|FC|EC|B2|B6", ""},  // P
    {81, kCaps, "71|51|11|11||||", ""},  // Q
    {82, kCaps, "72|52|12|12|D2|||", "Alt: cmd 20023"},  // R
    {83, kCaps, "73|53|13|13||||", "Alt: cmd 20055"},  // S
    {84, kCaps, "74|54|14|14|FD|ED|D4|", "Alt: cmd 20044"},  // T
    {85, kCaps, "75|55|15|15||||", ""},  // U
    {86, kCaps, "76|56|16|16||||", ""},  // V
    {87, kCaps, "77|57|17|17||||", "Alt: cmd 20057"},  // W
    {88, kCaps, "78|58|18|18|B4|||", "Alt: cmd 20076"},  // X
    {89, kCaps, "79|59|19|19|A5|||", ""},  // Y
    {90, kCaps, "7A|5A|1A|1A||||", "Alt: cmd 20015"},  // Z
    {96, kNum, "|30||||||", ""},  // Num 0
    {97, kNum, "1A|31||||||", ""},  // Num 1
    {98, kNum, "0A|32|||AF|||", ""},  // Num 2
    {99, kNum, "1C|33||||||", ""},  // Num 3
    {100, kNum, "08|34|||AC|||", ""},  // Num 4
    {101, kNum, "|35||||||", ""},  // Num 5
    {102, kNum, "09|36|||AE|||", ""},  // Num 6
    {103, kNum, "1E|37||||||", ""},  // Num 7
    {104, kNum, "0B|38|||AD|||", ""},  // Num 8
    {105, kNum, "13|39||||||", ""},  // Num 9
    {106, kNoLock, "1A|1A|1A|1A|1A|1A|1A|1A", ""},  // Num *
    {107, kNoLock, "1C|1C|1C|1C|1C|1C|1C|1C", ""},  // Num +
    {109, kNoLock, "13|13|13|13|13|13|13|13", ""},  // Num -
    {110, kNoLock, "2C|2C||||||", ""},  // Num ,
    {111, kNoLock, "B8|B8|B8|B8|B8|B8|B8|B8", ""},  // Num /
    {112, kNoLock, "cmd 20085|||||||", ""},  // F1
    {113, kNoLock, "cmd 20013|cmd 20016||||||", ""},  // F2
    {117, kNoLock, "cmd 20010|||||||", ""},  // F6
    {118, kNoLock, "cmd 20004|||||||", ""},  // F7
    {119, kNoLock, "1A|||||||", ""},  // F8
    {120, kNoLock, "13|||||||", ""},  // F9
    {121, kNoLock, "1C|||||||", ""},  // F10
    {123, kNoLock, "|||||||", "Alt: cmd 20078"},  // F12
    {186, kCaps, "C8 75|C8 55|1C|1C|5C|5C|5C|5C", ""},  // Ü
    {187, kNoLock, "2B|2A|C4 20||7E|7E|7E|7E", ""},  // + *
    {188, kNoLock, "2C|3B|CB|CE||||", ""},  // , ;
    {189, kNoLock, "2D|5F|C5 20|C7 20||||", ""},  // - _
    {190, kNoLock, "2E|3A|C7 20|C8 20|B7|||", ""},  // . :
    {191, kNoLock, "23|27|C2 20|C1 20||||", ""},  // # '
    {192, kCaps, "C8 6F|C8 4F|||FA|EA|F9|E9", ""},  // Ö
    {219, kNoLock, "FB|3F|BF||5C|5C|5C|5C", ""},  // ß ?
    {220, kNoLock, "5E|B0||||||", ""},  // ^ °
    {221, kNoLock, "27|60|C2|C1||||", ""},  // ´ `
    {222, kCaps, "C8 61|C8 41|1D|1D|F1|E1|CA 61|CA 41", ""},  // Ä
    {226, kNoLock, "3C|3E|AB|BB|7C|7C|7C|7C", ""},  // < >
    {259, kNoLock, "0D|0D|0D|0D|0D|0D|0D|0D", ""},  // Num Enter
};

// ANSI mode: the PC character set (code page 437); these rows replace the CEPT
// rows of the same code whole.
constexpr KeyRow kAnsiRows[] = {
    {49, kNoLock, "31|21||||||", "Alt: cmd 20059"},  // 1
    {50, kNoLock, "32|22|||FD|||", ""},  // 2
    {51, kNoLock, "33|15|||FC|||", ""},  // 3
    {52, kNoLock, "34|24||||||", "Alt: cmd 20017"},  // 4
    {53, kNoLock, "35|25||||||", ""},  // 5
    {54, kNoLock, "36|26||||||", ""},  // 6
    {55, kNoLock, "37|2F|||7B|7B|7B|7B", ""},  // 7
    {56, kNoLock, "38|28|||5B|5B|5B|5B", "Alt: cmd 20018"},  // 8
    {65, kCaps, "61|41|01|01|E0|||", ""},  // A
    {66, kCaps, "62|42|02|02|E1|||", ""},  // B
    {67, kCaps, "63|43|03|03|E2|||", ""},  // C
    {68, kCaps, "64|44|04|04|EB|||", ""},  // D
    {69, kCaps, "65|45|05|05|EE|||", ""},  // E
    {70, kCaps, "66|46|06|06|E8|||", ""},  // F
    {72, kCaps, "68|48|08|08||||", ""},  // H
    {73, kCaps, "69|49|09|09||||", ""},  // I
    {74, kCaps, "6A|4A|0A|0A||||", ""},  // J
    {76, kCaps, "6C|4C|0C|0C||||", ""},  // L
    {77, kCaps, "6D|4D|0D|0D|E6|||", ""},  // M
    {78, kCaps, "6E|4E|0E|0E||||", ""},  // N
    {79, kCaps, "6F|4F|0F|0F|EA|||", "Alt: cmd 20046"},  // O
    {80, kCaps, "70|50|10|10|E3|||", ""},  // P
    {81, kCaps, "71|51|11|11|ED|||", ""},  // Q
    {82, kCaps, "72|52|12|12||||", "Alt: cmd 20023"},  // R
    {83, kCaps, "73|53|13|13|E5|E4||", "Alt: cmd 20055"},  // S
    {84, kCaps, "74|54|14|14|E7|E9||", "Alt: cmd 20044"},  // T
    {88, kCaps, "78|58|18|18||||", "Alt: cmd 20076"},  // X
    {89, kCaps, "79|59|19|19||||", ""},  // Y
    {98, kNum, "0A|32||||||", ""},  // Num 2
    {100, kNum, "08|34||||||", ""},  // Num 4
    {102, kNum, "09|36||||||", ""},  // Num 6
    {104, kNum, "0B|38||||||", ""},  // Num 8
    {111, kNoLock, "2F|2F|||F6|F6||", ""},  // Num /
    {112, kNoLock, "cmd 20001|||||||", ""},  // F1
    {123, kNoLock, "|||||||", ""},  // F12
    {186, kCaps, "81|9A|1C|1C|5C|5C|5C|5C", ""},  // Ü
    {187, kNoLock, "2B|2A|||7E|7E|7E|7E", ""},  // + *
    {188, kNoLock, "2C|3B|||F3|AE||", ""},  // , ;
    {189, kNoLock, "2D|5F|||F0|F7||", ""},  // - _
    {190, kNoLock, "2E|3A|||F2|AF||", ""},  // . :
    {191, kNoLock, "23|27||||||", ""},  // # '
    {192, kCaps, "94|99|||5B|5B|5B|5B", "Alt+Ctrl: 1B; Alt+Ctrl+Shift: 1B"},  // Ö
    {219, kNoLock, "E1|3F|||5C|5C|5C|5C", ""},  // ß ?
    {220, kNoLock, "5E|F8||||||", ""},  // ^ °
    {221, kNoLock, "27|60||||||", ""},  // ´ `
    {222, kCaps, "84|8E|1A|1A|5D|5D|5D|5D", ""},  // Ä
    {226, kNoLock, "3C|3E|||7C|7C|7C|7C", ""},  // < >
};
// clang-format on

// Modifier keys: the same modifier action in all twelve states. 256-258 are the
// right-hand twins shown in the keyboard picture.
constexpr uint16_t kModifierRows[][2] = {
    {kVkShift, kVkShift},       {kVkControl, kVkControl}, {kVkMenu, kVkMenu},
    {kVkCapital, kVkCapital},   {kVkNumLock, kVkNumLock}, {kVkScroll, kVkScroll},
    {kKeyRightShift, kVkShift}, {kKeyAltGr, kVkMenu},     {kKeyRightControl, kVkControl},
};

// Keys that exist on the keyboard but do nothing: they carry their code only.
constexpr uint16_t kCodeOnlyRanges[][2] = {
    {1, 4},     {12, 12},   {19, 19},   {41, 47},   {108, 108}, {114, 116},
    {122, 122}, {124, 135}, {223, 225}, {227, 228}, {230, 230}, {233, 245},
};

constexpr const char* kAltStateNames[] = {"Alt", "Alt+Shift", "Alt+Ctrl", "Alt+Ctrl+Shift"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

int hex_byte(std::string_view s) {
  if (s.size() != 2) return -1;
  int v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

bool parse_cell(std::string_view cell, KeyAction& out) {
  cell = trim(cell);
  out = KeyAction{};
  if (cell.empty()) return true;
  if (cell.starts_with("cmd ")) {
    std::string number(cell.substr(4));
    char* end = nullptr;
    long n = std::strtol(number.c_str(), &end, 10);
    if (*end || n <= 0 || n > 0xFFFF) return false;
    out = KeyAction{kKeyCommand, uint16_t(n)};
    return true;
  }
  int first = hex_byte(cell.substr(0, 2));
  if (first < 0) return false;
  int second = 0;
  if (cell.size() > 2) {
    if (cell[2] != ' ' || (second = hex_byte(cell.substr(3))) <= 0) return false;
  }
  out = KeyAction{kKeyChars, uint16_t(first | second << 8)};
  return true;
}

bool parse_alt(std::string_view alt, KeyRecord& rec) {
  while (!(alt = trim(alt)).empty()) {
    size_t end = alt.find(';');
    std::string_view part = alt.substr(0, end);
    alt = end == std::string_view::npos ? std::string_view{} : alt.substr(end + 1);
    size_t colon = part.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view name = trim(part.substr(0, colon));
    int state = -1;
    for (int i = 0; i < 4; ++i)
      if (name == kAltStateNames[i]) state = 8 + i;
    if (state < 0 || !parse_cell(part.substr(colon + 1), rec.actions[size_t(state)])) return false;
  }
  return true;
}

bool fill_row(const KeyRow& row, KeyTable& table) {
  KeyRecord rec;
  rec.code = row.code;
  rec.caps = row.lock == kCaps;
  rec.num = row.lock == kNum;
  std::string_view states = row.states;
  for (size_t i = 0; i < 8; ++i) {
    size_t end = states.find('|');
    if ((end == std::string_view::npos) != (i == 7)) return false;
    if (!parse_cell(states.substr(0, end), rec.actions[i])) return false;
    if (i < 7) states.remove_prefix(end + 1);
  }
  if (!parse_alt(row.alt, rec)) return false;
  table[row.code] = rec;
  return true;
}

}  // namespace

bool key_table_fill_cept(KeyTable& table) {
  table = KeyTable{};
  for (const auto& range : kCodeOnlyRanges)
    for (int code = range[0]; code <= range[1]; ++code) table[size_t(code)].code = uint16_t(code);
  for (const auto& m : kModifierRows) {
    KeyRecord& rec = table[m[0]];
    rec.code = m[0];
    rec.actions.fill(KeyAction{kKeyModifier, m[1]});
  }
  for (const KeyRow& row : kCeptRows)
    if (!fill_row(row, table)) return false;
  return true;
}

bool key_table_fill_ansi(KeyTable& table) {
  if (!key_table_fill_cept(table)) return false;
  for (const KeyRow& row : kAnsiRows)
    if (!fill_row(row, table)) return false;
  return true;
}

}  // namespace zeti
