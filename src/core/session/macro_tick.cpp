/*
 * Moves the running macro on by one small step per call: it opens or resumes a file, reads a line
 * when idle, then runs the state that line may just have set. The macro context in the session
 * carries everything from one tick to the next. The states that send add to a local buffer, which
 * goes to the line once at the end of the tick.
 */
#include "session/macro_tick.h"

#include "config/ini_file.h"
#include "session/macro_commands.h"
#include "session/macro_files.h"
#include "session/terminal_answers.h"

namespace zeti {

namespace {

void open_file(Session& s) {
  MacroContext& m = s.macro;
  std::optional<IniFile> file = ini_open(m.file_name);
  if (!file) {
    m.file_name.clear();  // dropped silently; a caller resumes on the next tick
    return;
  }
  m.file = std::move(*file);
  m.open = true;
  // The cursor and the quoting flags would otherwise carry over from the file that ran before.
  m.line.clear();
  m.pos = 0;
  m.state = MacroState::Idle;
  m.in_quotes = m.literal = m.secret = false;
}

// The next line, at most kMacroLineMax characters (the rest of a longer line is
// dropped), upper-cased outside quotes. False at the end of the file.
bool next_line(IniFile& file, std::string& line) {
  line.clear();
  if (file.pos >= file.data.size()) return false;
  std::string_view rest = std::string_view(file.data).substr(file.pos);
  size_t end = rest.find_first_of("\r\n");
  std::string_view text = rest.substr(0, end);
  // CR LF and LF CR count as one line end; two equal characters count as two, with an empty line
  // between them.
  size_t next = end == std::string_view::npos ? rest.size() : end + 1;
  if (end != std::string_view::npos && next < rest.size() &&
      rest[next] == (rest[end] == '\r' ? '\n' : '\r'))
    ++next;
  // The position moves by the full line before the text is cut, so the dropped rest is not read as
  // the next line.
  file.pos += next;
  text = text.substr(0, kMacroLineMax);
  text = text.substr(0, text.find('\0'));
  line.assign(text);
  uppercase_setting_line(line);
  return true;
}

void read_and_start(Session& s) {
  MacroContext& m = s.macro;
  std::string line;
  if (!next_line(m.file, line)) {
    macro_close(m);
    return;
  }
  size_t i = line.find_first_not_of(" \t");
  // A blank line starts nothing and uses up this tick's read; the state stays idle.
  if (i == std::string::npos) return;
  size_t j = line.find_first_of(" \t", i);
  std::string_view command = std::string_view(line).substr(i, j == std::string::npos ? j : j - i);
  std::string_view arguments;
  if (j != std::string::npos) {
    size_t k = line.find_first_not_of(" \t", j);
    if (k != std::string::npos) arguments = std::string_view(line).substr(k);
  }
  // Command and arguments are views into the local line and end with this function.
  macro_start_command(s, command, arguments);
}

}  // namespace

bool macro_running(const Session& s) {
  return !s.macro.file_name.empty() || s.macro.open || s.macro.link != nullptr;
}

void macro_tick(Session& s) {
  MacroContext& m = s.macro;
  // 1. and 2. (nothing while a script is still being written)
  if (m.write_fd < 0) {
    if (!m.open) {
      if (!m.file_name.empty())
        open_file(s);
      else
        macro_pop(s);
    }
    // A file opened just above gets its first line read in the same tick.
    if (s.macro.open && s.macro.state == MacroState::Idle) read_and_start(s);
  }
  // 3.
  std::string out;
  switch (s.macro.state) {
    case MacroState::Sending: macro_send_step(s, out); break;
    case MacroState::Waiting: macro_wait_step(s); break;
    case MacroState::Dial:
      // Idle is set before the command runs, because that may push this macro; the saved copy then
      // goes on with its next line instead of dialling again.
      s.macro.state = MacroState::Idle;
      if (s.port) s.port->run_command(kCommandDial);  // may push this macro
      break;
    case MacroState::LogIn:
      s.macro.state = MacroState::Idle;
      if (s.port) s.port->run_command(kCommandLogin);
      break;
    case MacroState::Idle: answer_tick(s); break;
  }
  // 4.
  if (!out.empty() && s.line) s.line->send_text(out, !s.macro.modem_commands);
  // The buffer is wiped whether or not it was sent.
  wipe_secret(out);
}

}  // namespace zeti
