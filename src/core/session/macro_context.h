// The state of the macro being run, and the chain of the macros it interrupted.
//
// A macro file runs one line per tick: idle reads the next line and starts its
// command, which may leave the context sending (SEND), waiting (WAIT), or about to
// run the shell's dial or login command (CONNECT, LOGIN). CALL and every script
// started while a macro runs push the context; when the inner file ends, the saved
// context is restored and the caller goes on with its next line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/ini_file.h"

namespace zeti {

enum class MacroState : uint8_t { Idle = 0, Sending = 1, Waiting = 2, Dial = 3, LogIn = 4 };

// How deep CALLs and scripts may nest; a deeper one is dropped like a missing file,
// so a macro that calls itself cannot eat all memory.
constexpr int kMacroDepthMax = 32;

// A macro line keeps at most this many characters.
constexpr size_t kMacroLineMax = 127;

struct MacroWait {
  bool dct = false, con = false, onl = false, log = false;
  uint16_t column = 0, row = 0;  // 1-based, 0 = none
  int16_t timer = 0;             // tenths of a second, 0 = no time-out
  std::string text;              // empty = none
};

struct MacroContext {
  std::unique_ptr<MacroContext> link;  // the interrupted macro, null for none
  int depth = 0;                       // number of saved contexts behind this one

  std::string file_name;  // non-empty while a file is to be run
  bool open = false;      // the file is being read
  IniFile file;           // its bytes and the read position
  int write_fd = -1;      // the file being created by macro_create, -1 for none

  std::string line;  // the current line's argument text
  size_t pos = 0;    // parse position in `line`
  MacroState state = MacroState::Idle;
  bool in_quotes = false;  // the value reader stands inside a quoted text
  bool literal = false;    // `line` holds unscrambled bytes, one value each
  bool secret = false;     // `line` holds a plain secret: wiped when the SEND ends
  // The file talks to the modem (initialisation, dialling, hanging up): its texts go
  // out as typed, since the videotex send codes ("+" as 02 2B, "$" as A4) would turn
  // "+++" and the AT commands into bytes no modem understands.
  bool modem_commands = false;

  uint16_t pause = 0;       // ticks until the next values are sent
  int16_t field_count = 0;  // SEND %n: characters still missing in the field
  MacroWait wait;
};

}  // namespace zeti
