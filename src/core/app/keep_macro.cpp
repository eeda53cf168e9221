// The user's keys recorded as a macro: the bytes sent while the recording runs and the
// page ends between them, written as the macro language's SEND, WAIT DCT, CONNECT and
// LOGIN lines.
#include "app/keep.h"
#include "app/zeti.h"
#include "config/quoted_text.h"
#include "config/scramble.h"

namespace zeti {

namespace {

// A macro line holds 127 characters: a longer run of keys goes into several SEND lines.
constexpr size_t kLongestLine = 127;
// How long (tenths of a second) the replay waits for a page before it goes on.
constexpr int kPageWaitTenths = 300;

// A macro sends its text translated from the Windows character set into CEPT codes;
// the keys were CEPT already. Each byte or diacritic pair becomes the character that
// translates back into it; a code no character gives is left out.
std::string windows_text(std::string_view cept) {
  std::string out;
  for (size_t i = 0; i < cept.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(cept[i]);
    const uint8_t next = i + 1 < cept.size() ? static_cast<uint8_t>(cept[i + 1]) : 0;
    int found = -1;
    bool pair = false;
    for (int c = 1; c < 256 && found < 0; ++c) {
      const SendCode code = send_code(static_cast<uint8_t>(c));
      if (code.prefix == 0 && code.code == b && (c == b || b >= 0x80)) found = c;
      if (code.prefix != 0 && code.prefix == b && code.code == next && next) {
        found = c;
        pair = true;
      }
    }
    if (found < 0) continue;
    out += static_cast<char>(found);
    if (pair) ++i;
  }
  return out;
}

std::string send_line(std::string_view plain) {
  return "SEND *\"" + format_quoted(scramble_text(plain)) + "\"";
}

// As many bytes to a line as fit: each plain byte is two characters of the scrambled
// form, and those outside the printable range take four as an escape.
void add_send(std::string& text, std::string_view keys) {
  const std::string plain = windows_text(keys);
  size_t at = 0;
  while (at < plain.size()) {
    size_t n = 1;
    while (at + n < plain.size() && send_line(plain.substr(at, n + 1)).size() <= kLongestLine) ++n;
    text += send_line(plain.substr(at, n)) + "\r\n";
    at += n;
  }
}

}  // namespace

void keep_macro_keys(Zeti& z, std::string_view bytes) {
  MacroRecording& r = z.keep.macro_recording;
  if (!r.on || bytes.empty()) return;
  if (r.steps.empty() || r.steps.back().kind != MacroRecording::Step::Keys)
    r.steps.push_back({MacroRecording::Step::Keys, {}});
  r.steps.back().bytes.append(bytes);
}

void keep_macro_step(Zeti& z, MacroRecording::Step::Kind kind) {
  MacroRecording& r = z.keep.macro_recording;
  if (r.on) r.steps.push_back({kind, {}});
}

std::string keep_macro_text(const MacroRecording& r) {
  std::string text = "; Zeti: aufgezeichnete Tasten\r\n";
  using Step = MacroRecording::Step;
  for (size_t i = 0; i < r.steps.size(); ++i) {
    const Step& s = r.steps[i];
    // The page ends that followed, until the user's next keys or command.
    int pages = 0;
    for (size_t j = i + 1; j < r.steps.size() && r.steps[j].kind == Step::PageEnd; ++j) ++pages;
    switch (s.kind) {
      case Step::Keys:
        // Page ends counted before these keys left are not the ones waited for.
        if (pages) text += "CLEAR DCT\r\n";
        add_send(text, s.bytes);
        break;
      case Step::Dial: text += "CONNECT\r\n"; break;
      case Step::Login: text += "LOGIN\r\n"; break;
      case Step::PageEnd: continue;
    }
    for (int p = 0; p < pages; ++p) text += "WAIT DCT," + std::to_string(kPageWaitTenths) + "\r\n";
  }
  return text;
}

}  // namespace zeti
