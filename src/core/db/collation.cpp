/*
 * Turns raw bytes into sort bytes through one table built at compile time, where a byte gives
 * none, one or two. Keys and search texts become blank-padded buffers of twice the key length. A
 * stored raw key is then compared with such a buffer byte by byte, without a buffer of its own.
 */
#include "db/collation.h"

#include <cstring>

namespace zeti {

namespace {

// The letters of code page 437 that do not sort as themselves, one line per byte.
struct SortSpelling {
  uint8_t byte;
  const char* sort;
};
constexpr SortSpelling kSpellings[] = {
    {0x80, "C"},  {0x81, "UE"}, {0x82, "E"}, {0x83, "A"},  {0x84, "AE"}, {0x85, "A"},  {0x86, "AO"},
    {0x87, "C"},  {0x88, "E"},  {0x89, "E"}, {0x8A, "E"},  {0x8B, "I"},  {0x8C, "I"},  {0x8D, "I"},
    {0x8E, "AE"}, {0x8F, "AO"}, {0x90, "E"}, {0x91, "AE"}, {0x92, "AE"}, {0x93, "O"},  {0x94, "OE"},
    {0x95, "O"},  {0x96, "U"},  {0x97, "U"}, {0x98, "Y"},  {0x99, "OE"}, {0x9A, "UE"}, {0xA0, "A"},
    {0xA1, "I"},  {0xA2, "O"},  {0xA3, "U"}, {0xA4, "N"},  {0xA5, "N"},  {0xE1, "SS"},
};

// The first letter goes into the low byte: 0x81 with "UE" gives 0x55 | 0x45 << 8 = 0x4555.
constexpr CollationTable make_table() {
  CollationTable t{};
  for (int b = 0; b < 256; ++b) t[b] = uint16_t(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
  for (const SortSpelling& s : kSpellings)
    t[s.byte] = uint16_t(uint8_t(s.sort[0]) | (s.sort[1] ? uint8_t(s.sort[1]) << 8 : 0));
  return t;  // byte 0 maps to 0: skipped
}

constexpr CollationTable kTable = make_table();

}  // namespace

const CollationTable& collation_table() {
  return kTable;
}

void collate_key(const uint8_t* key, size_t key_length, uint8_t* out) {
  size_t j = 0;
  for (size_t i = 0; i < key_length; ++i) {
    const uint16_t e = kTable[key[i]];
    if (!e) continue;
    out[j++] = uint8_t(e);
    if (e >> 8) out[j++] = uint8_t(e >> 8);
  }
  if (2 * key_length > j) std::memset(out + j, ' ', 2 * key_length - j);
}

void collate_text(std::string_view text, size_t key_length, uint8_t* out) {
  const size_t limit = 2 * key_length;
  size_t j = 0;
  for (size_t i = 0; i < text.size() && text[i] && j < limit; ++i) {
    // char may be signed; without the cast a byte from 0x80 up would give a wrong index.
    const uint16_t e = kTable[uint8_t(text[i])];
    if (!e) continue;
    out[j++] = uint8_t(e);
    // A two-letter spelling that meets the limit keeps only its first letter.
    if ((e >> 8) && j < limit) out[j++] = uint8_t(e >> 8);
  }
  if (limit > j) std::memset(out + j, ' ', limit - j);
}

// The padding is not compared: a stored "AB" followed by zero bytes equals collated "ABC", because
// the loop ends before the "C" is looked at.
int collated_compare(const uint8_t* stored, size_t key_length, const uint8_t* collated) {
  size_t j = 0;
  for (size_t i = 0; i < key_length; ++i) {
    const uint16_t e = kTable[stored[i]];
    if (!e) continue;
    if (const int d = int(e & 0xFF) - int(collated[j++])) return d;
    if (e >> 8)
      if (const int d = int(e >> 8) - int(collated[j++])) return d;
  }
  return 0;
}

}  // namespace zeti
