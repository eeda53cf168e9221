#include "app/welcome_page.h"

#include <string_view>

#include "transport/transport.h"

namespace zeti {

namespace {

enum Colour : char { kBlack, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite };

constexpr char kUs = 0x1F, kEsc = 0x1B;
constexpr int kWidth = 40;  // the page's columns

// Active position (column, row from 0); also resets the attributes to white on
// transparent.
std::string at(int column, int row) {
  return {kUs, char(0x41 + row), char(0x41 + column)};
}
std::string fg(Colour c) {
  return std::string(1, char(0x80 + c));
}
// The background of the whole row at the cursor.
std::string row_background(Colour c) {
  return {kEsc, 0x23, 0x21, char(0x50 + c)};
}

// Windows text as page text: the upper half through the send table (letters with
// diacritics become the supplementary set's diacritic and the letter), controls as "?".
std::string text(std::string_view cp1252) {
  std::string out;
  for (char ch : cp1252) {
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else if (c < 0x80) {
      out += ch;
    } else {
      const SendCode code = send_code(c);
      if (code.prefix) out += char(code.prefix);
      out += char(code.code);
    }
  }
  return out;
}

// A line of the instructions: a yellow step number (or none) and white text.
std::string step(int row, const char* number, std::string_view line) {
  std::string s = at(1, row);
  if (number) s += fg(kYellow) + number;
  return s + at(4, row) + fg(kWhite) + text(line);
}

}  // namespace

std::string welcome_page(const TcpSettings& tcp) {
  // Format 40 x 24, reset with clearing into parallel attributes, colours and DRCS
  // colours reset, cursor off.
  std::string p = {kUs, 0x2D, 0x41, kUs, 0x2F, 0x42, kUs, 0x26, 0x21, 0x14};
  p += at(0, 0) + row_background(kBlue) + at(1, 0) + fg(kYellow) + "Zeti";
  p += at(7, 0) + fg(kWhite) + text("Bildschirmtext-Decoder");
  // A thin rule of mosaics under the title: G1 into GL, the cell and 39 repeats.
  p += at(0, 1) + fg(kBlue) + "\x0E\x23\x12" + std::string(1, char(0x40 + kWidth - 1)) + "\x0F";
  p += at(1, 4) + fg(kCyan) + "\x8D" + text("Willkommen bei Zeti!");  // double height
  p += at(1, 6) + fg(kWhite) + text("So erreichen Sie eine Zentrale:");
  // "Einstellungen", the arrow of the supplementary set, "TCP/IP Verbindung".
  p += step(8, "1.", "Einstellungen ") + "\xAE" + text(" TCP/IP Verbindung:");
  p += step(9, nullptr, "Rechner und Port eintragen");
  std::string server = "(jetzt " + std::string(tcp.host) + ":" + std::to_string(tcp.port) + ")";
  if (server.size() > size_t(kWidth - 5)) server = server.substr(0, kWidth - 6) + ")";
  p += step(10, nullptr, server);
  p += step(12, "2.", "F2 w\xe4hlt an, Shift+F2 trennt.");
  p += step(14, "3.", "Auf den Seiten der Zentrale:");
  p += step(15, nullptr, "INI (*) mit der Taste * oder F9,");
  p += step(16, nullptr, "TER (#) mit der Taste # oder F10.");
  p += at(1, 18) + fg(kGreen) + text("Hilfe mit F1.");
  // The footer fills its row to the last cell, as the centres' footers do.
  p += at(0, 23) + row_background(kBlue) + at(1, 23) + fg(kWhite) + text("Weiter mit F2");
  p += at(kWidth - 4, 23) + fg(kYellow) + "Zeti";
  return p + at(0, 20);
}

}  // namespace zeti
