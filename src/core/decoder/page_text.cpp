/*
 * Turns the glyphs in page cells back into code page 437 characters, for whole-page export and for
 * picking out one word. All of it goes through text_of: the page functions by way of read_text,
 * one row at a time, and read_word directly, keeping its result in d.word.
 */
#include <cstring>

#include "decoder/cp437.h"
#include "decoder/page_ops.h"

namespace zeti {

namespace {

// Letters, digits, '*' and '#' and the code page 437 umlauts make up a word.
bool is_word_char(uint8_t ch) {
  return ch == '*' || ch == '#' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
         (ch >= 'a' && ch <= 'z') || ch == 0x8E || ch == 0x99 || ch == 0x9A || ch == 0x84 ||
         ch == 0x94 || ch == 0x81;
}

// 0 stands for a glyph beyond the table; it is no word character, so it ends a word.
uint8_t text_of(const Decoder& d, int column, int row) {
  GlyphCode g = d.page.cell(column, row).glyph;
  return g < kGlyphText.size() ? kGlyphText[g] : 0;
}

}  // namespace

std::string read_text(const Decoder& d, int column, int row, int count) {
  std::string text;
  if (row < 0 || row >= kRowSlots) return text;
  // Columns left of the page are skipped, not padded: column -2 with count 5 yields three
  // characters, those of columns 0 to 2.
  for (int x = column; x < column + count && x < kColumns; ++x) {
    if (x >= 0) text.push_back(static_cast<char>(text_of(d, x, row)));
  }
  return text;
}

std::string page_text_utf8(const Decoder& d) {
  std::string out;
  for (int y = 0; y <= d.page.format.last_row; ++y) {
    for (char c : read_text(d, 0, y, d.page.format.last_column + 1))
      append_cp437_as_utf8(out, static_cast<uint8_t>(c));
    out += '\n';
  }
  return out;
}

std::string page_text_cp437(const Decoder& d) {
  std::string out;
  for (int y = 0; y <= d.page.format.last_row; ++y) {
    for (char c : read_text(d, 0, y, d.page.format.last_column + 1)) {
      switch (static_cast<uint8_t>(c)) {
        case 0x00:
        case 0x0A: c = ' '; break;
        case 0x0D: c = 0x0E; break;  // the note as the double note
        case 0x1A: c = 0x10; break;  // the arrow right as the triangle right
        default: break;
      }
      out += c;
    }
    out += "\r\n";
  }
  return out;
}

bool read_word(Decoder& d, int column, int row) {
  // Returning here leaves the previous word in the buffer.
  if (!d.started || row < 0 || row >= kRowSlots || column < 0 || column >= kColumns) return false;
  const int last = d.page.format.last_column;
  int start = column;
  if (is_word_char(text_of(d, start, row))) {
    while (start > 0 && is_word_char(text_of(d, start - 1, row))) --start;
  }
  bool changed = false;
  size_t n = 0;
  for (int x = start; x <= last && is_word_char(text_of(d, x, row)); ++x, ++n) {
    uint8_t ch = text_of(d, x, row);
    if (d.word[n] != ch) changed = true;
    d.word[n] = ch;
  }
  // Catches a word that only got shorter: after "1234", reading "123" matches at every character,
  // but word[3] still holds '4'. On a non-word cell n is 0, which empties the buffer.
  if (d.word[n] != 0) changed = true;
  d.word[n] = 0;
  return changed;
}

}  // namespace zeti
