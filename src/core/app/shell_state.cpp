// The shell's reactions to the line: the menu states at start, the online and
// offline transitions when DCD changes, and the terminal-mode request.
#include "app/zeti.h"

namespace zeti {

namespace {

// Commands that work in this build; the menu shows every other one greyed.
constexpr int kWorkingCommands[] = {20001, 20004, 20010, 20014, 20015, 20017, 20018, 20020,
                                    20024, 20046, 20055, 20056, 20057, 20058, 20059, 20076};

bool working(int command) {
  for (int c : kWorkingCommands)
    if (c == command) return true;
  return false;
}

void online_transition(Zeti& z) {
  Shell& s = z.shell;
  s.online = true;
  if (z.window) {
    z.window->status_text(StatusField::Message, "ONLINE");
    z.window->menu_enable(20013, false);
    z.window->menu_enable(20016, true);
  }
  s.dialling = s.hanging_up = false;
}

void offline_transition(Zeti& z) {
  Shell& s = z.shell;
  s.online = false;
  if (z.window) {
    z.window->status_text(StatusField::Message, "OFFLINE");
    z.window->menu_enable(20013, true);
  }
  s.dialling = s.hanging_up = s.logged_in = false;
  if (s.playing) s.played_out = true;
}

}  // namespace

// Every command of menu 201 the program knows, greyed where its part is missing.
extern const int kMenuCommands[];
extern const int kMenuCommandCount;

void shell_set_initial_menu(Zeti& z) {
  if (!z.window) return;
  for (int i = 0; i < kMenuCommandCount; ++i)
    z.window->menu_enable(kMenuCommands[i], working(kMenuCommands[i]));
  z.window->menu_check(20046, z.decoder->options.optimize != 0);
  z.window->menu_check(20004, z.decoder->options.attributes == 0);
  z.window->menu_check(20010, z.decoder->options.concealed != 0);
  z.window->menu_text(20044, z.decoder->terminal_mode == TerminalMode::Cept
                                 ? "&Terminal VT100/ANSI\tAlt+T"
                                 : "&Terminal CEPT-1\tAlt+T");
}

void shell_tools_after_pump(Zeti& z, uint16_t changed);

void shell_after_pump(Zeti& z, uint16_t changed) {
  shell_tools_after_pump(z, changed);
  if (changed & kStatusDcd) {
    if (z.transport.status & kStatusDcd)
      online_transition(z);
    else
      offline_transition(z);
  }
  // The VT100 mode is not part of this build: a request for it is answered by staying
  // in CEPT mode, so the line is not held back for ever.
  Decoder& d = *z.decoder;
  if (d.requested_mode != d.terminal_mode) {
    d.requested_mode = d.terminal_mode;
    if (z.window) z.window->status_text(StatusField::Message, "VT100/ANSI-Modus nicht verfügbar");
  }
}

const int kMenuCommands[] = {20001, 20002, 20003, 20004, 20007, 20008, 20009, 20010, 20013, 20014,
                             20015, 20016, 20017, 20018, 20019, 20020, 20021, 20022, 20023, 20024,
                             20025, 20027, 20030, 20032, 20033, 20044, 20045, 20046, 20047, 20048,
                             20049, 20051, 20053, 20054, 20055, 20056, 20057, 20058, 20059, 20076,
                             20077, 20078, 20081, 20082, 20083, 20085};
const int kMenuCommandCount = sizeof kMenuCommands / sizeof kMenuCommands[0];

}  // namespace zeti
