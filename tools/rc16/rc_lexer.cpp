/*
 * Splits a script into tokens in one pass from front to back. rc_tokenize builds a Lexer, whose
 * run() skips blanks and comments and hands strings and numbers to helpers; these start with i on
 * the token's first character and leave it just past the last. An error is recorded by fail(), and
 * its false is passed up through every caller. A successful list ends with an End token.
 */
#include "rc_lexer.h"

#include <cctype>

#include "ui/cp1252.h"

namespace zeti_rc16 {
namespace {

// The cast matters: the ctype functions are undefined for negative values, which a plain char
// holding a UTF-8 byte can have.
bool name_start(char c) {
  return std::isalpha(uint8_t(c)) || c == '_';
}
bool name_char(char c) {
  return std::isalnum(uint8_t(c)) || c == '_';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Holds only a view of the script, so the source must outlive the lexer. The position i and the
// line number advance together in run().
struct Lexer {
  explicit Lexer(std::string_view source) : s(source) {}
  std::string_view s;
  size_t i = 0;
  int line = 1;
  std::string error;
  int error_line = 0;

  bool fail(const std::string& text) {
    error = text;
    error_line = line;
    return false;
  }

  // Appends the UTF-8 run [from, to) converted to cp1252.
  bool append_text(std::string& out, size_t from, size_t to) {
    std::string converted;
    size_t bad = 0;
    if (!zeti::cp1252_from_utf8(s.substr(from, to - from), converted, &bad))
      return fail("Zeichen fehlt im Windows-Zeichensatz oder ist kein UTF-8");
    out += converted;
    return true;
  }

  // Text between escapes is converted in runs, while escape bytes are appended unconverted. In
  // "a\xE4b" the a and the b go through append_text and the byte E4 goes straight into the token.
  // `run` marks the start of the text not yet converted.
  bool string_literal(RcToken& t) {
    ++i;  // opening quote
    size_t run = i;
    for (;;) {
      // A string cannot span lines, which is why `line` needs no update in here.
      if (i >= s.size() || s[i] == '\n') return fail("Zeichenkette nicht abgeschlossen");
      char c = s[i];
      if (c == '"') {
        if (!append_text(t.text, run, i)) return false;
        if (i + 1 < s.size() && s[i + 1] == '"') {  // "" stands for one quote
          t.text += '"';
          i += 2;
          run = i;
          continue;
        }
        ++i;
        return true;
      }
      if (c != '\\') {
        ++i;
        continue;
      }
      if (!append_text(t.text, run, i)) return false;
      if (++i >= s.size()) return fail("Zeichenkette nicht abgeschlossen");
      c = s[i++];
      switch (c) {
        case 'n': t.text += '\n'; break;
        case 'r': t.text += '\r'; break;
        case 't': t.text += '\t'; break;
        case 'a': t.text += '\a'; break;
        case '\\': t.text += '\\'; break;
        case '"': t.text += '"'; break;
        case 'x':
        case 'X': {
          // Takes exactly two digits, so \x41B is the byte 0x41 followed by the letter B.
          int hi = i < s.size() ? hex_digit(s[i]) : -1;
          int lo = i + 1 < s.size() ? hex_digit(s[i + 1]) : -1;
          if (hi < 0 || lo < 0) return fail("\\x braucht zwei Hexadezimalziffern");
          t.text += char(hi * 16 + lo);
          i += 2;
          break;
        }
        default:
          if (c >= '0' && c <= '7') {
            int v = c - '0';
            // Up to two more octal digits follow the first: \101 gives 65, while \400 would be 256
            // and is refused below.
            for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
              v = v * 8 + (s[i++] - '0');
            if (v > 255) return fail("Oktalwert über 255");
            t.text += char(v);
          } else {
            return fail(std::string("unbekannte Escape-Folge \\") + c);
          }
      }
      run = i;
    }
  }

  // Values are unsigned 32-bit; a minus sign is a separate Punct token. Testing the limit after
  // each digit keeps v far from overflowing: 4294967295 passes, 4294967296 fails. A leading zero
  // does not mean octal, so 010 is ten.
  bool number(RcToken& t) {
    int64_t v = 0;
    if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
      i += 2;
      if (i >= s.size() || hex_digit(s[i]) < 0) return fail("Hexadezimalzahl erwartet");
      while (i < s.size() && hex_digit(s[i]) >= 0) {
        v = v * 16 + hex_digit(s[i++]);
        if (v > 0xFFFFFFFFll) return fail("Zahl zu groß");
      }
    } else {
      while (i < s.size() && std::isdigit(uint8_t(s[i]))) {
        v = v * 10 + (s[i++] - '0');
        if (v > 0xFFFFFFFFll) return fail("Zahl zu groß");
      }
    }
    while (i < s.size() && (s[i] == 'L' || s[i] == 'l' || s[i] == 'U' || s[i] == 'u')) ++i;
    // Keeps 12ab from being split into a number and a name.
    if (i < s.size() && name_char(s[i])) return fail("ungültige Zahl");
    t.value = v;
    return true;
  }

  bool run(std::vector<RcToken>& out) {
    bool line_start = true;
    while (i < s.size()) {
      char c = s[i];
      if (c == '\n') {
        ++line;
        ++i;
        line_start = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
        ++i;
        continue;
      }
      if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
        while (i < s.size() && s[i] != '\n') ++i;
        continue;
      }
      if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        size_t end = s.find("*/", i + 2);
        if (end == std::string_view::npos) return fail("Kommentar nicht abgeschlossen");
        // Newlines inside the comment are counted here because the main loop jumps over them.
        for (size_t k = i; k < end; ++k) line += s[k] == '\n';
        i = end + 2;
        continue;
      }
      RcToken t;
      t.line = line;
      // A '#' counts only before the first token of a line. The directive's text is the raw rest
      // of the line without the '#', trailing comments included. i stops on the newline so that
      // the main loop counts it.
      if (c == '#' && line_start) {
        size_t end = s.find('\n', i);
        if (end == std::string_view::npos) end = s.size();
        t.kind = RcToken::Directive;
        t.text = std::string(s.substr(i + 1, end - i - 1));
        i = end;
      } else if (c == '"') {
        t.kind = RcToken::String;
        if (!string_literal(t)) return false;
      } else if (std::isdigit(uint8_t(c))) {
        t.kind = RcToken::Number;
        if (!number(t)) return false;
      } else if (name_start(c)) {
        t.kind = RcToken::Name;
        size_t start = i;
        while (i < s.size() && name_char(s[i])) ++i;
        t.text = std::string(s.substr(start, i - start));
      } else if (std::string_view(",|&~()+-{}").find(c) != std::string_view::npos) {
        t.kind = RcToken::Punct;
        t.text = std::string(1, c);
        ++i;
      } else {
        return fail(std::string("unerwartetes Zeichen '") + c + "'");
      }
      line_start = false;
      out.push_back(std::move(t));
    }
    // RcToken defaults to End, so only the line has to be set.
    RcToken end;
    end.line = line;
    out.push_back(end);
    return true;
  }
};

}  // namespace

bool rc_tokenize(std::string_view source, std::vector<RcToken>& out, std::string& error,
                 int& error_line) {
  Lexer lexer(source);
  out.clear();
  if (lexer.run(out)) return true;
  error = lexer.error;
  error_line = lexer.error_line;
  return false;
}

}  // namespace zeti_rc16
