/*
 * Converts between cp1252 bytes, code points and UTF-8. Bytes 0x80 to 0x9F go through one table,
 * searched in one direction and indexed in the other; all other bytes equal their code points.
 * Decoding from UTF-8 is strict and stops at the first bad sequence, while encoding to UTF-8
 * always succeeds.
 */
#include "ui/cp1252.h"

namespace zeti {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks an unassigned byte.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// Three bytes are enough, as no code point passed in lies above U+FFFD. The euro sign 0x20AC
// becomes E2 82 AC.
void put_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

int cp1252_from_code_point(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] && kHigh[i] == cp) return 0x80 + i;
  return -1;
}

uint32_t cp1252_to_code_point(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

// After a failure `out` keeps the characters converted before the bad sequence.
bool cp1252_from_utf8(std::string_view utf8, std::string& out, size_t* bad_offset) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    size_t start = i;
    uint8_t b = uint8_t(utf8[i++]);
    uint32_t cp = b;
    // Counts the continuation bytes still due; -1 marks a malformed sequence.
    int more = 0;
    if (b >= 0xF0 && b < 0xF5) {
      cp = b & 0x07, more = 3;
    } else if (b >= 0xE0 && b < 0xF0) {
      cp = b & 0x0F, more = 2;
    } else if (b >= 0xC2 && b < 0xE0) {
      cp = b & 0x1F, more = 1;
    } else if (b >= 0x80) {
      more = -1;
    }
    for (int k = 0; k < more && more > 0; ++k) {
      if (i >= utf8.size() || (uint8_t(utf8[i]) & 0xC0) != 0x80) {
        more = -1;
        break;
      }
      cp = cp << 6 | (uint8_t(utf8[i++]) & 0x3F);
    }
    // Overlong three- and four-byte forms and surrogates are malformed.
    if (more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) more = -1;
    if (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) more = -1;
    int byte = more < 0 ? -1 : cp1252_from_code_point(cp);
    if (byte < 0) {
      if (bad_offset) *bad_offset = start;
      return false;
    }
    out += char(byte);
  }
  return true;
}

std::string cp1252_to_utf8(std::string_view text) {
  std::string out;
  for (char ch : text) {
    uint32_t cp = cp1252_to_code_point(uint8_t(ch));
    // Code point 0 has two sources: a real zero byte stays zero, an unassigned byte becomes
    // U+FFFD.
    put_utf8(out, cp ? cp : (ch ? 0xFFFD : 0));
  }
  return out;
}

}  // namespace zeti
