// The built-in scripts: each starter writes its macro into the macro directory with
// the current settings and runs it (a macro already running is pushed and goes on
// afterwards). Each returns success; a script that cannot be written sends nothing.
//
//   "~modinit.mak"  modem initialisation (INIT1, INIT2)
//   "~connect.mak"  dialling the videotex service or the other host
//   "~login.mak"    identifier, co-user number and password, field by field at DCT
//   "~logout.mak"   leaving the service
//   "~discon.mak"   hanging up with the HANGUP string (or DTR at once)
//   "~TERMCHG.MAK"  asking the centre for the other terminal mode
//   "~SENDTXT.MAK"  sending texts once connected (and logged in to the service)
// The identifier and the password go into the scripts only in scrambled form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/session.h"

namespace zeti {

bool script_modem_init(Session& s);
bool script_connect(Session& s);
bool script_login(Session& s);
bool script_logout(Session& s);
// False when no script could be used (no DTR hang-up and no HANGUP string): the
// shell then starts the logout script instead.
bool script_disconnect(Session& s);
// Asks for the other terminal mode: offline, and on a line to another host than the
// videotex service, the decoder is told at once.
bool script_terminal_change(Session& s);
bool script_send_texts(Session& s, std::string_view text, const std::vector<std::string>& list);

// The status line texts of the starters.
constexpr const char* kStatusLogIn = "LogIn";
constexpr const char* kStatusAutoLogIn = "AutoLogIn";
constexpr const char* kStatusToCept = "Modus \xe4ndern in CEPT-1";
constexpr const char* kStatusToVt100 = "Modus \xe4ndern in VT100/ANSI";

}  // namespace zeti
