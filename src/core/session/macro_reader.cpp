/*
 * Takes the arguments of a macro line apart, one item per call, with the position in the context
 * as the cursor that both readers move. macro_read_value gives bytes and remembers between calls
 * whether it is inside quotes, so a quoted text comes out character by character; when nothing is
 * left it also sets the state to idle. macro_next_word gives whole words, leaves the state alone
 * and consumes the rest of the line once it meets a quote, a semicolon or the end.
 */
#include "session/macro_reader.h"

#include "config/byte_sequence.h"

namespace zeti {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Moves to the next separator (a ';' is one too); a quoted character such as ','
// counts as one token.
void skip_token(MacroContext& m) {
  const std::string& t = m.line;
  if (m.pos + 2 < t.size() && t[m.pos] == '\'' && t[m.pos + 2] == '\'') {
    m.pos += 3;
    return;
  }
  while (m.pos < t.size() && !is_separator(t[m.pos])) ++m.pos;
}

// The position goes to the end of the line, past any comment, so a further call finds nothing and
// returns -1 again.
int end_of_arguments(MacroContext& m) {
  m.pos = m.line.size();
  m.in_quotes = false;
  m.state = MacroState::Idle;
  return -1;
}

// Inside quotes: the character at the position, with the escapes of quoted text.
int quoted_value(MacroContext& m) {
  const std::string& t = m.line;
  char c = t[m.pos++];
  // A backslash that ends the line has nothing to escape and stands for itself.
  if (c != '\\' || m.pos >= t.size()) return uint8_t(c);
  if (is_digit(t[m.pos])) {
    unsigned v = 0;
    // Example: \101 gives 1*64 + 0*8 + 1 = 65. Three digits can exceed a byte, so \400 = 256
    // becomes 0 by the mask.
    for (int k = 0; k < 3 && m.pos < t.size() && is_digit(t[m.pos]); ++k)
      v = v * 8 + unsigned(t[m.pos++] - '0');
    return int(v & 0xFF);
  }
  return uint8_t(t[m.pos++]);
}

}  // namespace

uint32_t macro_number(std::string_view text, size_t& length) {
  uint32_t v = 0;
  size_t i = 0;
  // The prefix counts when a hexadecimal digit follows it; otherwise "0X" is the decimal number 0
  // with length 1.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'X' || text[1] == 'x') &&
      hex_digit(text[2]) >= 0) {
    for (i = 2; i < text.size() && hex_digit(text[i]) >= 0; ++i)
      v = v * 16 + uint32_t(hex_digit(text[i]));
  } else {
    for (; i < text.size() && is_digit(text[i]); ++i) v = v * 10 + uint32_t(text[i] - '0');
  }
  length = i;
  return v;
}

int macro_read_value(MacroContext& m) {
  const std::string& t = m.line;
  if (m.literal) {
    if (m.pos < t.size()) return uint8_t(t[m.pos++]);
    return end_of_arguments(m);
  }
  while (m.pos < t.size()) {
    char c = t[m.pos];
    if (m.in_quotes) {
      if (c == '"') {
        m.in_quotes = false;
        ++m.pos;
        continue;
      }
      return quoted_value(m);
    }
    // This test must come before is_separator, which accepts ';' too and would step over it into
    // the comment.
    if (c == ';') break;
    if (is_separator(c)) {
      ++m.pos;
      continue;
    }
    if (c == '"') {
      m.in_quotes = true;
      ++m.pos;
      continue;
    }
    std::string_view rest = std::string_view(t).substr(m.pos);
    int value;
    if (is_digit(c)) {
      size_t n = 0;
      // Example: 300 is 0x12C, so the value is 0x2C = 44.
      value = int(macro_number(rest, n) & 0xFF);
    } else {
      value = uint8_t(parse_byte_sequence(rest, 1)[0]);
    }
    // The whole token goes, not just the part that was read: "13abc" gives 13 and the letters are
    // dropped.
    skip_token(m);
    return value;
  }
  return end_of_arguments(m);
}

MacroWord macro_next_word(MacroContext& m) {
  const std::string& t = m.line;
  MacroWord w;
  while (m.pos < t.size() && t[m.pos] != ';' && is_separator(t[m.pos])) ++m.pos;
  if (m.pos >= t.size() || t[m.pos] == ';') {
    m.pos = t.size();
    return w;
  }
  if (t[m.pos] == '"') {
    w.kind = MacroWord::Quote;
    w.text = std::string_view(t).substr(m.pos + 1);
    m.pos = t.size();
    return w;
  }
  size_t start = m.pos;
  while (m.pos < t.size() && !is_separator(t[m.pos]) && t[m.pos] != '"') ++m.pos;
  w.kind = MacroWord::Word;
  w.text = std::string_view(t).substr(start, m.pos - start);
  // False when a double quote follows the word directly, without a separator.
  w.keyword = m.pos >= t.size() || is_separator(t[m.pos]);
  return w;
}

}  // namespace zeti
