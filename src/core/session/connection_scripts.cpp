#include "session/connection_scripts.h"

#include "config/quoted_text.h"
#include "config/scramble.h"
#include "session/macro_files.h"

namespace zeti {

namespace {

// Writes one script: every line or nothing runs.
class Script {
 public:
  // A modem script's texts are sent untranslated.
  Script(Session& s, std::string_view name, bool modem = false)
      : s_(s), ok_(macro_create(s, name)) {
    if (ok_) s.macro.modem_commands = modem;
  }
  void line(std::string_view text) { ok_ = ok_ && macro_line(s_, text); }
  bool run() {
    if (ok_) return macro_run(s_);
    if (s_.macro.write_fd >= 0) macro_close(s_.macro);  // a caller resumes next tick
    return false;
  }

 private:
  Session& s_;
  bool ok_;
};

std::string quoted(std::string_view text) {
  return "\"" + format_quoted(text) + "\"";
}

void status(Session& s, std::string_view text) {
  if (s.port) s.port->status_message(text);
}

bool online(const Session& s) {
  return s.line && line_is_online(*s.line);
}

}  // namespace

bool script_modem_init(Session& s) {
  uint8_t driver = s.line ? s.line->driver_number() : kLineDriverNone;
  if (driver == kLineDriverNone || driver == kLineDriverLogFile) return true;
  const ModemSettings& m = s.modem;
  Script script(s, "~modinit.mak", true);
  if (m.init1[0]) {
    script.line(std::string("SEND ") + m.init1);
    if (m.init2[0]) script.line("WAIT 10,\"OK\"");
  }
  if (m.init2[0]) script.line(std::string("SEND ") + m.init2);
  return script.run();
}

bool script_connect(Session& s) {
  const ModemSettings& m = s.modem;
  const AccountSettings& a = s.account;
  bool service = !s.line || s.line->datexj();
  Script script(s, "~connect.mak", true);
  script.line(service ? "CLEAR DCT" : "CLEAR CON");
  script.line(std::string("SEND ") + m.dialprefix + "," +
              quoted(service ? a.dxjnumber : a.mbxnumber) + "," + m.dialsuffix);
  script.line("WAIT ONL,300");
  if (service && a.autologin) script.line("LOGIN");
  if (!service && a.after_connect[0]) script.line("CALL " + quoted(a.after_connect));
  return script.run();
}

bool script_login(Session& s) {
  if (s.logged_in) return true;
  const AccountSettings& a = s.account;
  if (!a.autologin) {
    status(s, kStatusLogIn);
    return true;
  }
  status(s, kStatusAutoLogIn);
  Script script(s, "~login.mak");
  script.line("WAIT DCT");
  script.line("SEND %12,*" + quoted(a.softwareid));
  script.line("WAIT DCT");
  if (a.freizuegig) {
    script.line("SEND %12" + quoted(a.telephone));
    script.line("WAIT DCT");
  }
  script.line("SEND %4," + quoted(a.suffix));
  script.line("WAIT DCT");
  std::string password = account_plain_password(a);
  script.line("SEND %8,*" + quoted(scramble_text(password)));
  wipe_secret(password);
  script.line("WAIT LOG,300");
  if (a.sys708) {
    script.line("WAIT DCT");
    script.line("SEND INI,\"708\",TER");
    script.line("WAIT DCT");
    script.line("SEND \"0\"");
    script.line("SEND INI,\"0\",TER");
  }
  return script.run();
}

bool script_logout(Session& s) {
  if (!s.logged_in) return true;
  Script script(s, "~logout.mak");
  script.line("SEND INI,\"0\",TER");
  script.line("WAIT DCT");
  script.line("SEND INI,\"9\",TER");
  return script.run();
}

bool script_disconnect(Session& s) {
  if (!online(s)) return true;
  if (s.modem.hangupdtr) {
    s.line->hang_up();
    return true;
  }
  if (!s.modem.hangup[0]) return false;
  Script script(s, "~discon.mak", true);
  script.line(std::string("SEND ") + s.modem.hangup);
  return script.run();
}

bool script_terminal_change(Session& s) {
  if (!s.decoder) return false;
  Decoder& d = *s.decoder;
  bool to_vt100 = d.terminal_mode == TerminalMode::Cept;
  // Only the videotex service switches on request; another host has no page 707 and
  // would leave the script waiting for ever, so there the mode changes as offline.
  if (!online(s) || !s.line->datexj()) {
    d.requested_mode = to_vt100 ? TerminalMode::Vt100 : TerminalMode::Cept;
    return true;
  }
  status(s, to_vt100 ? kStatusToVt100 : kStatusToCept);
  Script script(s, "~TERMCHG.MAK");
  script.line("CLEAR DCT,CON");
  script.line("SEND INI,\"707\",TER");
  script.line(to_vt100 ? "WAIT DCT" : "WAIT CON");
  script.line("SEND \"j\"");
  script.line("WAIT 20,1,24,\"SH604\"");
  script.line(to_vt100 ? "SEND \".\",CR" : "SEND \"EG \"");
  script.line(to_vt100 ? "WAIT CON" : "WAIT DCT");
  script.line("SEND \"n\"");
  return script.run();
}

bool script_send_texts(Session& s, std::string_view text, const std::vector<std::string>& list) {
  // Another host has no log-in the shell can see: waiting for it would never end. A
  // VT100 host there takes the PC characters as they are, not as CEPT codes.
  const bool service = !s.line || s.line->datexj();
  const bool vt100 = s.decoder && s.decoder->terminal_mode == TerminalMode::Vt100;
  Script script(s, "~SENDTXT.MAK", !service && vt100);
  script.line("CONNECT");
  if (service) script.line("WAIT LOG");
  // A text too long for one macro line goes out over several SEND lines.
  auto send = [&script](std::string_view t) {
    constexpr size_t kRoom = kMacroLineMax - 7;  // SEND "..."
    std::string piece;
    for (char c : t) {
      std::string one = format_quoted(std::string_view(&c, 1));
      if (piece.size() + one.size() > kRoom) {
        script.line("SEND \"" + piece + "\"");
        piece.clear();
      }
      piece += one;
    }
    script.line("SEND \"" + piece + "\"");
  };
  send(text);
  for (const std::string& t : list) {
    if (t.empty()) break;  // the list ends with an empty text
    send(t);
  }
  return script.run();
}

}  // namespace zeti
