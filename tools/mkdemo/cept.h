// Small helpers that spell out a CEPT page stream: cursor addressing, attributes by
// name, German text, repeats, backgrounds, colour definitions. Each returns the bytes
// of one function, so a page reads as a sum of what it does.
//
// The demo pages use parallel attributes: a colour or size code changes only the
// attributes of the characters written after it and takes no room on the page.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mkdemo {

enum Colour : uint8_t { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

enum class Format : uint8_t { Columns40, Columns80 };

std::string byte(int value);

// Page start: the screen format, a reset with clearing into parallel attributes, the
// redefinable colours back to their reset values, and the cursor off.
std::string page_begin(Format format = Format::Columns40);
inline std::string dct() {
  return byte(0x1A);  // page end: the terminal waits for TER
}

// Cursor addressing, column and row counted from 0. Columns beyond 62 use the
// extended form. Addressing also resets the attributes to white on transparent.
std::string at(int column, int row);
// Double-height and double-size characters in parallel mode are written into the row
// above the cursor, so their text starts with the cursor on the lower of its rows.
inline std::string at_tall(int column, int top_row) {
  return at(column, top_row + 1);
}

inline std::string fg(Colour c) {
  return byte(0x80 + c);
}
inline std::string bg(Colour c) {
  return byte(0x90 + c);
}
inline std::string bg_transparent() {
  return byte(0x9E);
}

inline std::string normal_size() {
  return byte(0x8C);
}
inline std::string double_height() {
  return byte(0x8D);
}
inline std::string double_width() {
  return byte(0x8E);
}
inline std::string double_size() {
  return byte(0x8F);
}

inline std::string flash() {
  return byte(0x88);
}
inline std::string steady() {
  return byte(0x89);
}
inline std::string conceal() {
  return byte(0x98);
}
inline std::string reveal() {
  return byte(0x9F);
}
// On mosaics, lining gives separated mosaics.
inline std::string lining_on() {
  return byte(0x9A);
}
inline std::string lining_off() {
  return byte(0x99);
}
inline std::string inverted() {
  return byte(0x9D);
}
inline std::string normal_polarity() {
  return byte(0x9C);
}

// G1 (the mosaic set) into GL and back to the primary set.
inline std::string mosaics() {
  return byte(0x0E);
}
inline std::string letters() {
  return byte(0x0F);
}

// German text given as UTF-8: umlauts become the diaeresis of the supplementary set
// before the letter, "ß" and "°" come from the supplementary set. A character the
// primary and supplementary sets do not hold stops the generator with a message.
std::string text(std::string_view utf8);
// The number of characters of such a text on the page.
int text_width(std::string_view utf8);

// The last character written, count more times (1 to 63).
std::string repeat(int count);
// A character and count - 1 repeats of it, in as many repeats as needed.
std::string run(char c, int count);

// CSI sequences.
std::string csi(std::initializer_list<int> values, char final_byte);
inline std::string colour_table(int number) {
  return csi({number}, '@');  // the C1 colour codes use entries 8 * number onwards
}
inline std::string protect_row() {
  return csi({1}, 'P');
}
// Rows counted from 0 here; the sequence counts them from 1.
inline std::string scroll_area(int top, int bottom) {
  return csi({top + 1, bottom + 1}, 'U');
}
inline std::string implicit_scrolling_on() {
  return csi({2}, '`');
}
inline std::string scroll_up() {
  return csi({0}, '`');
}
// Flash modes: inverted flashing, reduced-intensity flashing, fast flashing in phase 1-3.
inline std::string flash_inverted() {
  return csi({0}, 'A');
}
inline std::string flash_reduced() {
  return csi({1}, 'A');
}
inline std::string flash_phase(int phase) {
  return csi({1 + phase}, 'A');
}

// Backgrounds: the whole screen, or the cursor row (taken from the selected colour
// table part).
std::string screen_background(Colour c);
std::string row_background(Colour c);

// US 0x26: colour-table entries from `first` (16 to 31) with 4-bit components. The
// unit lasts until the next US, so the next function must begin with one (at() does).
struct Rgb4 {
  uint8_t r, g, b;
};
std::string define_colours(int first, std::initializer_list<Rgb4> colours);

}  // namespace mkdemo
