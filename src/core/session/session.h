// Session control: the macro interpreter, the connection scripts, the terminal's
// automatic answers and the access and modem data, in one record the shell owns.
//
//   Session s;  s.home = ...;  s.decoder = &decoder;  s.line = &line;  s.port = &port;
//   macro_tick(s);   // about ten times a second
#pragma once

#include <cstdint>
#include <string>

#include "decoder/decoder.h"
#include "session/account_settings.h"
#include "session/address_book_settings.h"
#include "session/command_port.h"
#include "session/macro_context.h"
#include "session/macro_line.h"
#include "session/modem_settings.h"
#include "session/speed_dial_settings.h"

namespace zeti {

// Section MAKRO: the macro directory.
struct MacroSettings {
  char path[128] = ".\\MAKRO\\";  // PATH, resolved with program_path
};

// Answers the terminal sends by itself between macro commands.
struct TerminalAnswers {
  std::string dct_reply;   // sent when the next DCT arrives (file transfer replies)
  std::string dial_board;  // a dial-board button's text
  // Requests of the VT100 mode's decoder (device status and third report).
  bool cursor_position_requested = false;
  bool third_report_requested = false;
};

struct Session {
  std::string home;             // the Zeti home, for ".\" paths
  Decoder* decoder = nullptr;   // received text, DCT and CON counts, cursor, identification
  MacroLine* line = nullptr;    // sending and the line status
  CommandPort* port = nullptr;  // the shell's commands and the status line

  MacroSettings makro;
  ModemSettings modem;
  AccountSettings account;
  SpeedDialSettings speed_dial;
  AddressBookSettings addresses;

  MacroContext macro;
  TerminalAnswers answers;
  uint8_t result = 0;      // why a dial or login failed (3-9); the shell clears it
  bool logged_in = false;  // set by the shell's log-in watch
};

// Result codes of WAIT ONL and WAIT LOG.
enum MacroResult : uint8_t {
  kResultNoCarrier = 3,
  kResultError = 4,
  kResultVoice = 5,
  kResultNoDialtone = 6,
  kResultBusy = 7,
  kResultNoAnswer = 8,  // also: no connection in time
  kResultNoLogin = 9,   // not logged in in time
};

}  // namespace zeti
