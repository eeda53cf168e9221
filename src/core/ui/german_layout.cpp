/*
 * Finds the key and modifier state for a cp1252 character by trying the letters first, then the
 * key pairs, then the AltGr characters. The first match fills `key`; without one `key` is left as
 * it was.
 */
#include "ui/german_layout.h"

namespace zeti {

namespace {

// The punctuation keys and the digit row: the unshifted and the shifted character.
struct KeyPair {
  uint8_t plain, shifted;
  int code;
};
// Bytes above 0x7F are cp1252 characters: 0xA7, the section sign, is Shift with the 3 key.
constexpr KeyPair kPairs[] = {
    {'1', '!', '1'},  {'2', '"', '2'},   {'3', 0xA7, '3'},  {'4', '$', '4'},   {'5', '%', '5'},
    {'6', '&', '6'},  {'7', '/', '7'},   {'8', '(', '8'},   {'9', ')', '9'},   {'0', '=', '0'},
    {0xDF, '?', 219}, {0xB4, '`', 221},  {'^', 0xB0, 220},  {0xFC, 0xDC, 186}, {'+', '*', 187},
    {'#', '\'', 191}, {0xF6, 0xD6, 192}, {0xE4, 0xC4, 222}, {',', ';', 188},   {'-', '_', 189},
    {'.', ':', 190},  {'<', '>', 226},   {' ', ' ', 32},
};

// The characters of AltGr on the German layout.
struct AltGrKey {
  uint8_t character;
  int code;
};
constexpr AltGrKey kAltGr[] = {{0xB2, '2'}, {0xB3, '3'}, {'{', '7'}, {'[', '8'}, {']', '9'},
                               {'}', '0'},  {'\\', 219}, {'~', 187}, {'|', 226}, {0xB5, 'M'}};

}  // namespace

bool german_layout_key(uint8_t c, LayoutKey& key) {
  if (c >= 'a' && c <= 'z') {
    // Letter keys have the code of their capital, so 'q' gives 'Q' with state 0. Umlauts lie
    // outside this range and are found in kPairs.
    key = {c - 'a' + 'A', 0};
    return true;
  }
  if (c >= 'A' && c <= 'Z') {
    key = {c, 1};
    return true;
  }
  for (const KeyPair& p : kPairs) {
    if (p.plain == c) {
      key = {p.code, 0};
      return true;
    }
    if (p.shifted == c) {
      key = {p.code, 1};
      return true;
    }
  }
  for (const AltGrKey& a : kAltGr)
    if (a.character == c) {
      key = {a.code, 4};
      return true;
    }
  return false;
}

}  // namespace zeti
