/*
 * Turns a macro line into a state and works that state off tick by tick. macro_start_command
 * parses the arguments into the session's MacroContext and picks the state; macro_send_step then
 * takes values out of `line`, and macro_wait_step crosses off the conditions in `wait`. CLEAR and
 * CALL are done at once and leave the context idle. A wait that fails on ONL, LOG or a text moves
 * the file's read position to the end, which skips the rest of the macro.
 */
#include "session/macro_commands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/byte_sequence.h"
#include "config/quoted_text.h"
#include "config/scramble.h"
#include "session/macro_files.h"
#include "session/macro_reader.h"

namespace zeti {

namespace {

constexpr uint8_t kTer = 0x1C;
constexpr uint16_t kPauseTicks = 10;  // the value 0: one second

void status(Session& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void status(Session& s, const char* format, ...) {
  if (!s.port) return;
  char buf[256];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n > 0) s.port->status_message(std::string_view(buf, std::min<size_t>(size_t(n), 255)));
}

// A secret line is wiped before it is replaced, so `arguments` must not point into it. Callers set
// `literal` and `secret` afterwards.
void clear_arguments(MacroContext& m, std::string_view arguments) {
  if (m.secret) wipe_secret(m.line);
  m.line.assign(arguments);
  m.pos = 0;
  m.in_quotes = false;
  m.literal = false;
  m.secret = false;
}

void skip_separators(MacroContext& m) {
  while (m.pos < m.line.size() && m.line[m.pos] != ';' && is_separator(m.line[m.pos])) ++m.pos;
}

void start_send(Session& s, std::string_view arguments) {
  MacroContext& m = s.macro;
  clear_arguments(m, arguments);
  m.pause = 0;
  m.field_count = 0;
  // For `%12,*"..."` this sets field_count to 12, steps over the digits and the comma, and leaves
  // `pos` on the '*' tested next.
  if (m.pos < m.line.size() && m.line[m.pos] == '%') {
    ++m.pos;
    size_t n = 0;
    m.field_count = int16_t(macro_number(std::string_view(m.line).substr(m.pos), n) & 0xFFFF);
    m.pos += n;
    skip_separators(m);
  }
  if (m.pos < m.line.size() && m.line[m.pos] == '*') {
    // The rest is a scrambled text in the quoted-text form; its plain bytes are the
    // values. They exist in plain only while this SEND runs.
    std::string_view rest = std::string_view(m.line).substr(m.pos + 1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    std::string plain = unscramble_text(parse_quoted(rest));
    clear_arguments(m, plain);
    wipe_secret(plain);
    m.literal = true;
    m.secret = true;
  }
  m.state = MacroState::Sending;
}

// macro_wait_step accepts any count above 0, so a DCT or CON counted earlier would meet a later
// WAIT at once.
void start_clear(Session& s, std::string_view arguments) {
  MacroContext& m = s.macro;
  clear_arguments(m, arguments);
  for (;;) {
    MacroWord w = macro_next_word(m);
    if (w.kind != MacroWord::Word) break;
    if (!w.keyword) continue;
    if (w.text == "DCT" && s.decoder) s.decoder->sub_count = 0;
    if (w.text == "CON" && s.decoder) s.decoder->cursor_on_count = 0;
  }
  m.state = MacroState::Idle;
}

// Numbers count by position: `20,1,24,"SH604"` gives a time-out of 20 ticks (2 s), column 1, row
// 24 and the text SH604. A fourth number has no effect, and the quoted text ends the parsing.
void start_wait(Session& s, std::string_view arguments) {
  MacroContext& m = s.macro;
  clear_arguments(m, arguments);
  MacroWait& w = m.wait;
  w = MacroWait{};
  int numbers = 0;
  for (;;) {
    MacroWord word = macro_next_word(m);
    if (word.kind == MacroWord::End) break;
    if (word.kind == MacroWord::Quote) {
      std::string_view text = word.text;
      if (!text.empty() && text.back() == '"') text.remove_suffix(1);
      w.text.assign(text);
      break;
    }
    std::string_view t = word.text;
    if (t[0] >= '0' && t[0] <= '9') {
      size_t n = 0;
      uint16_t v = uint16_t(macro_number(t, n) & 0xFFFF);
      if (numbers == 0) w.timer = int16_t(v);
      if (numbers == 1) w.column = v;
      if (numbers == 2) w.row = v;
      ++numbers;
    } else if (word.keyword) {
      if (t == "DCT") w.dct = true;
      if (t == "CON") w.con = true;
      if (t == "ONL") w.onl = true;
      if (t == "LOG") w.log = true;
    }
  }
  m.state = MacroState::Waiting;
}

void start_call(Session& s, std::string_view arguments) {
  std::string_view name = arguments;
  if (!name.empty() && name[0] == '"') {
    name.remove_prefix(1);
    name = name.substr(0, name.find('"'));
  } else {
    name = name.substr(0, name.find_first_of(" \t;"));
  }
  // The caller is set to idle before macro_push saves it, so it resumes with its next line. After
  // the push s.macro is the fresh context, which gets the name. An empty name or a full chain
  // drops the call.
  s.macro.state = MacroState::Idle;
  if (name.empty() || !macro_push(s)) return;
  s.macro.file_name = macro_file_path(s, with_macro_extension(std::string(name)));
}

// Compares the start of the received text with a modem answer.
bool capture_starts_with(const Session& s, const char* word) {
  if (!s.decoder) return false;
  const auto& text = s.decoder->text_capture.text;
  size_t n = std::strlen(word);
  return std::memcmp(text.data(), word, n) == 0;
}

bool capture_contains(const Session& s, const std::string& wanted) {
  if (!s.decoder) return false;
  const char* text = reinterpret_cast<const char*>(s.decoder->text_capture.text.data());
  size_t len = strnlen(text, s.decoder->text_capture.text.size());
  return std::string_view(text, len).find(wanted) != std::string_view::npos;
}

struct ModemAnswer {
  const char* word;
  uint8_t result;  // 0: the connection is up
};
// Matched as prefixes, so CONNECT also covers an answer such as CONNECT 2400. No word here begins
// another, so the order of the entries does not matter.
constexpr ModemAnswer kModemAnswers[] = {
    {"CONNECT", 0},
    {"ERROR", kResultError},
    {"BUSY", kResultBusy},
    {"NO CARRIER", kResultNoCarrier},
    {"NO ANSWER", kResultNoAnswer},
    {"VOICE", kResultVoice},
    {"NO DIALTONE", kResultNoDialtone},
};

unsigned seconds(const MacroWait& w) {
  return unsigned(w.timer / 10);
}

}  // namespace

bool macro_start_command(Session& s, std::string_view command, std::string_view arguments) {
  if (command == "SEND") {
    start_send(s, arguments);
  } else if (command == "CLEAR") {
    start_clear(s, arguments);
  } else if (command == "WAIT") {
    start_wait(s, arguments);
  } else if (command == "CONNECT") {
    s.macro.state = MacroState::Dial;
  } else if (command == "LOGIN") {
    s.macro.state = MacroState::LogIn;
  } else if (command == "CALL") {
    start_call(s, arguments);
  } else {
    return false;
  }
  return true;
}

void macro_send_step(Session& s, std::string& out) {
  MacroContext& m = s.macro;
  // The pause ends in the tick that lowers it to 0, one second after it began.
  if (m.pause && --m.pause) return;
  for (;;) {
    int v = macro_read_value(m);
    if (v < 0) break;
    if (v == 0) {
      m.pause = kPauseTicks;
      break;
    }
    out += char(v);
    if (m.field_count > 0) --m.field_count;
  }
  // A field that was not filled completely is ended with TER.
  if (m.field_count > 0) {
    // With %12 and ten values, 2 are left and TER follows; with twelve or more the count has
    // reached 0. A pause inside the field ends it the same way.
    out += char(kTer);
    m.field_count = 0;
  }
  // During a pause the state stays Sending and the rest of the secret is still needed, so the wipe
  // waits for Idle.
  if (m.state == MacroState::Idle && m.secret) clear_arguments(m, {});
}

// Meeting DCT, CON, ONL, LOG or the text sets the one shared timer to 0, so conditions still open
// lose their time-out as well. Setting it to 1 instead lets the countdown at the end expire in
// this tick.
void macro_wait_step(Session& s) {
  MacroContext& m = s.macro;
  MacroWait& w = m.wait;
  Decoder* d = s.decoder;
  // Each condition is tested first; its countdown is shown only while it is still
  // unmet, so a condition met in this tick leaves the message of whoever met it (the
  // shell's "ONLINE") in place.
  if (w.dct) {
    if (d && d->sub_count) {
      // One DCT is used up per wait, so two already counted meet two WAIT DCT in a row. CON below
      // drops its whole count.
      --d->sub_count;
      w.dct = false;
      w.timer = 0;
    } else if (w.timer > 0) {
      status(s, "Warten auf DCT; %u s", seconds(w));
    }
  }
  if (w.con) {
    if (d && d->cursor_on_count) {
      d->cursor_on_count = 0;
      w.con = false;
      w.timer = 0;
    } else if (w.timer > 0) {
      status(s, "Warten auf CON; %u s", seconds(w));
    }
  }
  if (w.onl) {
    if (s.line && line_is_online(*s.line)) {
      w.onl = false;
      w.timer = 0;
    } else {
      for (const ModemAnswer& a : kModemAnswers) {
        if (!capture_starts_with(s, a.word)) continue;
        if (a.result == 0) {
          w.onl = false;
          w.timer = 0;
          if (s.line) s.line->set_online();
        } else {
          s.result = a.result;
          w.timer = 1;  // the wait fails at the end of this tick
        }
        break;
      }
      if (w.onl && w.timer > 0) status(s, "Warten auf Verbindung; %u s", seconds(w));
    }
  }
  if (w.log) {
    if (s.logged_in) {
      w.log = false;
      w.timer = 0;
      status(s, "%s", kStatusWaitDone);
    } else if (!s.line || !line_is_online(*s.line)) {
      w.timer = 1;
    } else if (w.timer > 0) {
      status(s, "Warten auf \"login\"; %u s", seconds(w));
    }
  }
  // A met column or row only leaves the wait's other conditions and its time-out.
  if (d && d->st.cursor_visible && (w.column || w.row)) {
    // The decoder counts from 0 and the macro from 1: column 1 is met at st.column 0. Column and
    // row are crossed off separately, possibly in different ticks.
    if (w.column && d->st.column + 1 == w.column) w.column = 0;
    if (w.row && d->st.row + 1 == w.row) w.row = 0;
    if ((w.column || w.row) && w.timer > 0)
      status(s, "Warten auf CUR %u,%u; %u s", w.column, w.row, seconds(w));
  }
  if (!w.text.empty()) {
    if (capture_contains(s, w.text)) {
      w.text.clear();
      w.timer = 0;
      status(s, "%s", kStatusWaitDone);
    } else if (w.timer > 0) {
      status(s, "Warten auf \"%s\"; %u s", w.text.c_str(), seconds(w));
    }
  }
  if (w.timer != 0) {
    w.timer = int16_t(w.timer - 1);
    if (w.timer == 0) {
      m.state = MacroState::Idle;
      // When only DCT, CON, a column or a row is still open, the macro goes on with its next line
      // after the time-out; an open text, ONL or LOG ends it.
      if (!w.text.empty() || w.onl || w.log) {
        // The rest of this macro is skipped; a caller goes on.
        m.file.pos = m.file.data.size();
        // A modem answer such as BUSY has already set `result` and is kept; these codes are for a
        // wait that simply ran out.
        if (!s.result && w.onl) s.result = kResultNoAnswer;
        if (!s.result && w.log) s.result = kResultNoLogin;
      }
      return;
    }
  }
  // The timer must be 0 too, so `WAIT 20` without conditions is a plain delay of 20 ticks that
  // ends in the branch above.
  if (!w.dct && !w.con && !w.onl && !w.log && !w.column && !w.row && w.text.empty() && w.timer == 0)
    m.state = MacroState::Idle;
}

}  // namespace zeti
