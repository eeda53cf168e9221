#include "test_pages.h"

#include <cstdlib>

#include "support/cept_bytes.h"

namespace zeti_test {

namespace {

using namespace cept;

std::string bytes_from(int first, int last) {
  std::string s;
  for (int v = first; v <= last; ++v) s += b(v);
  return s;
}

std::string each_with(const std::string& prefix, int first, int last) {
  std::string s;
  for (int v = first; v <= last; ++v) s += prefix + b(v);
  return s;
}

std::string csi(const std::string& parameters) {
  return CSI + parameters;
}

const std::string kParallel = ESC + "\x22\x41", kSerial = ESC + "\x22\x40";

// The character sets and the colours: primary and supplementary set, composed
// accents, the eight colours in full and half intensity, redefined colours,
// backgrounds.
std::string text_page() {
  std::string p = CS;
  p += at(0, 0) + c1(0x83) +
       "Zeichens\x19\x48"
       "atze und Farben";
  p += at(0, 2) + bytes_from(0x20, 0x3F);
  p += at(0, 3) + bytes_from(0x40, 0x5F);
  p += at(0, 4) + bytes_from(0x60, 0x7F);
  p += at(0, 5) + each_with(SS2, 0x20, 0x3F);
  p += at(0, 6) + each_with(SS2, 0x50, 0x5F) + each_with(SS2, 0x60, 0x6F);
  p += at(0, 7) + each_with(SS2, 0x70, 0x7F);
  p += at(0, 9) + "Gr" + SS2 +
       "\x48"
       "u" +
       SS2 +
       "\x7B"
       "e: " +
       SS2 +
       "\x42"
       "e" +
       SS2 +
       "\x4B"
       "c" +
       SS2 +
       "\x44"
       "n" +
       SS2 +
       "\x4A"
       "a" +
       SS2 +
       "\x4F"
       "c" +
       SS2 +
       "\x4D"
       "o" +
       SS2 +
       "\x41"
       "A" +
       SS2 +
       "\x43"
       "I" +
       SS2 +
       "\x48"
       "O" +
       SS2 +
       "\x4E"
       "e" +
       SS2 +
       "\x47"
       "Z" +
       SS2 +
       "\x45"
       "a" +
       SS2 +
       "\x46"
       "g" +
       SS2 +
       "\x48"
       "x";
  p += at(0, 11) + "\x81rot\x82gr" + SS2 +
       "\x48"
       "un\x83gelb\x84"
       "blau\x85magenta\x86"
       "cyan\x87weiss";
  p += at(0, 12) + csi("1@") + "\x81rot\x82gr" + SS2 +
       "\x48"
       "un\x83gelb\x84"
       "blau\x85magenta\x86" +
       "cyan\x87weiss" + csi("0@");
  // Entries 20 and 21 become orange and pink; table 2 selected for the codes.
  p += US + "\x26\x32\x30\x74\x64\x6E\x7C";
  p += at(0, 13) + csi("2@") + "\x84orange \x85rosa \x80schwarz " + csi("0@");
  p += at(0, 15) + "\x91\x9d\x87rot \x92\x9d\x80gr" + SS2 +
       "\x48"
       "un \x94\x9d\x83"
       "blau \x97\x9d\x80" +
       "weiss\x9c\x87schwarz";
  p += at(0, 16) + "\x93\x9d\x84 gelb \x95\x9d\x87 magenta \x96\x9d\x80 cyan";
  p += at(0, 23) +
       "\x87"
       "Ende der Seite" +
       SUB;
  return p;
}

// Every attribute: flashing of all kinds and phases, conceal, lining, boxes, the
// four sizes, polarity, transparent backgrounds and row and screen backgrounds.
std::string attributes_page() {
  std::string p = CS;
  p += ESC + "\x23\x20\x54";  // screen background blue
  p += at(0, 0) +
       "\x87"
       "Attribute";
  p += at(0, 2) +
       "\x88"
       "blinkt" +
       csi("0A") + "invers" + csi("1A") + "halb\x89ruhig";
  p += at(0, 3) +
       "\x88"
       "schnell" +
       csi("2A") + "eins" + csi("3A") + "zwei" + csi("4A") + "drei";
  p += at(0, 4) +
       "\x98"
       "verdeckt" +
       csi("B") + "offen";
  p += at(0, 5) +
       "\x9a"
       "unterstrichen\x99normal";
  p += at(0, 6) +
       "\x91\x9d\x87\x8b"
       "im Kasten\x8a"
       "ohne Kasten";
  p += at(0, 8) +
       "\x8d"
       "Doppelt hoch\x8c"
       "normal";
  // A serial size attribute's position shows a blank of that size: the colour
  // attribute and the doubled letters follow it two columns a cell.
  p += at(0, 11) +
       "\x8e\x86"
       "Breit\x8c"
       "normal";
  p += at(0, 13) +
       "\x8f\x83"
       "Gross\x8c"
       "normal";
  p += at(0, 16) + kParallel +
       "\x83\x94"
       "parallel \x9d"
       "invers \x9c\x9e"
       "durchsichtig" +
       kSerial;
  p += at(0, 17) + ESC + "\x23\x21\x51" + "Zeilenhintergrund rot";
  p += at(0, 18) + ESC + "\x23\x21\x5E" + "Zeilenhintergrund durchsichtig";
  p += at(0, 19) + kParallel +
       "\x88\x98"
       "blinkt verdeckt\x89\x9f"
       " \x96" +
       csi("5A") + "\x88" + "Lauflicht" + csi("6A") + "ruecklaeufig" + kSerial;
  p += at(0, 20) + kParallel + "\x8e\x88" +
       "\x81"
       "breit blinkt" +
       kSerial;
  // Parallel double height writes into the row above the cursor: rows 21 and 22.
  p += at(0, 22) + kParallel + "\x8f\x82" + csi("1A") + "gross halb" + kSerial;
  return p + SUB;
}

// Block mosaics contiguous and separated, the third supplementary set, held
// mosaics, repeats and mosaics at the larger sizes.
std::string mosaics_page() {
  std::string p = CS;
  p += at(0, 0) + "\x87Mosaik";
  p += at(0, 2) + "\x97" + bytes_from(0x21, 0x3F);
  p += at(0, 3) + "\x96" + bytes_from(0x60, 0x7F);
  p += at(0, 4) + "\x93\x9a" + bytes_from(0x21, 0x3F);
  p += at(0, 5) + "\x95\x9a" + bytes_from(0x60, 0x7F);
  p += at(0, 7) + LS1 + bytes_from(0x21, 0x3F) + LS0;
  p += at(0, 8) + LS1 + bytes_from(0x40, 0x5F) + LS0;
  p += at(0, 9) + each_with(SS3, 0x40, 0x5F);
  p += at(0, 10) + each_with(SS3, 0x60, 0x7D);
  p += at(0, 11) + "\x9a" + each_with(SS3, 0x40, 0x4F) + each_with(SS3, 0x60, 0x6F);
  p += at(0, 13) + "\x92\x7f\x7f\x9e\x93\x7f\x94\x7f\x9f\x81Halten\x91\x7f" + RPT + "\x48";
  // In mosaic mode the attribute positions are filled with the held mosaic, which
  // a doubled size advances by two: the colour comes first, then the size.
  p += at(0, 15) + "\x8d\x95\x7f\x6a\x35\x2c\x23\x70\x7f";
  p += at(20, 15) + "\x8d\x94\x9a\x7f\x6a\x35\x2c\x23\x70\x7f";
  p += at(0, 18) + "\x96\x8f\x7f\x6a\x35\x2c";
  p += at(21, 18) + "\x93\x8f\x9a\x7f\x6a\x35\x2c";
  p += at(0, 21) + "\x97\x8e\x7f\x6a\x35\x2c\x8c\x9a\x7f\x6a\x35\x2c";
  return p + SUB;
}

// DRCS characters of two, four and sixteen colours, an undefined one, the sizes,
// lining and polarity on them.
std::string drcs_page() {
  std::string p = CS;
  // Two colours, 12 x 10: a frame, a chequer board, a diagonal.
  p += US + "\x23\x20\x47\x41";
  p += US + "\x23\x21" + "-\x60\x41" + b(0x27) + "-";
  p += "\x6a\x55\x55\x6a\x6a\x55\x55\x6a\x6a\x55\x55\x6a\x6a\x55\x55\x6a\x6a\x55\x55\x6a";
  p += "\x60\x40\x58\x40\x46\x40\x41\x60\x40\x58\x40\x46\x40\x41\x60\x40\x58\x40\x46\x40";
  // Four colours, 12 x 12 at 0x24: quarters of classes 3, 2, 1, 0.
  p += US + "\x23\x20\x46\x42";
  p += US + "\x23\x24" + "0\x7f\x40." + "1\x7f\x7f" + b(0x25) + " ";
  p += US + "\x26\x30\x44\x41\x42\x43";  // classes 0-3: blue, red, green, yellow
  // Sixteen colours, 6 x 10 at 0x28: six stripes of classes 1, 2, 4, 8, 15, 6.
  p += US + "\x23\x20\x4B\x44";
  p += US + "\x23\x28" + "0\x62." + "1\x53." + "2\x4b." + "3\x46.";
  p += at(0, 0) +
       "\x87"
       "DRCS";
  p += ESC + "\x29\x20\x40";  // G1: the DRCS
  const std::string set = LS1 + "!\"#$(*" + LS0;
  p += at(0, 2) + "\x87" + set + " 2, 4, 16 Farben, undefiniert";
  p += at(0, 3) + "\x83" + set + "\x91\x9d\x86" + set;
  p += at(0, 5) + "\x8d\x82" + set;
  p += at(0, 8) + "\x8e\x86" + set;
  p += at(0, 10) + "\x8f\x87" + set;
  p += at(0, 13) + "\x9a\x83" + set + "\x99 " + kParallel + "\x9d\x85" + set + kSerial;
  p += at(0, 14) + "\x88\x81" + set + "\x89";
  return p + SUB;
}

// 80 columns: the small font, text and mosaics, a row background.
std::string eighty_columns_page() {
  std::string p = US + "\x2D\x43" + CS;
  p += at(0, 0) +
       "\x87"
       "80 Zeichen: " +
       bytes_from(0x21, 0x7E);
  p += at(0, 2) + "\x81rot\x82gr" + SS2 +
       "\x48"
       "un\x83gelb\x84"
       "blau\x85magenta\x86"
       "cyan\x87weiss";
  p += at(0, 3) + "\x96" + bytes_from(0x21, 0x3F) + bytes_from(0x60, 0x7F);
  p += at(0, 5) + ESC + "\x23\x21\x54" +
       "\x8d"
       "Doppelt hoch auf blauer Zeile";
  p += at(0, 23) +
       "\x8e\x87"
       "breit in der letzten Zeile";
  return p + SUB;
}

// 40 x 20: the DRCS row map of 20-row formats shows all twelve pattern rows.
std::string twenty_rows_page() {
  std::string p = US + "\x2D\x42" + CS;
  p += US + "\x23\x20\x46\x41";
  p += US + "\x23\x21" + "-\x60\x41" + b(0x29) + "-";
  p += at(0, 0) +
       "\x87"
       "20 Zeilen";
  p += ESC + "\x29\x20\x40";
  p += at(0, 2) + LS1 + "!!!" + LS0 + "\x82 Rahmen 12 x 12";
  p += at(0, 19) + "\x83letzte Zeile";
  return p + SUB;
}

}  // namespace

const std::vector<TestPage>& test_pages() {
  static const std::vector<TestPage> pages = {
      {"text", text_page()}, {"attributes", attributes_page()},    {"mosaics", mosaics_page()},
      {"drcs", drcs_page()}, {"columns80", eighty_columns_page()}, {"rows20", twenty_rows_page()},
  };
  return pages;
}

const std::string& test_page(const char* name) {
  for (const TestPage& p : test_pages())
    if (std::string_view(p.name) == name) return p.bytes;
  std::abort();  // a test names a page that does not exist
}

}  // namespace zeti_test
