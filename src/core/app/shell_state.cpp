// The shell's reactions to the line: the menu states at start, the online and
// offline transitions when DCD changes, and the terminal-mode request.
#include "app/zeti.h"

#include <cstdio>
#include <cstring>

#include "calendar/date_time.h"

#include "app/send_texts.h"
#include "decoder/page_ops.h"
#include "session/connection_scripts.h"
#include "session/macro_tick.h"
#include "session/terminal_answers.h"

namespace zeti {

void shell_send_texts(Zeti& z);

namespace {

// Commands that work in this build; the menu shows every other one greyed.
constexpr int kWorkingCommands[] = {20001, 20002, 20003, 20004, 20007, 20008, 20009, 20010, 20013,
                                    20014, 20015, 20017, 20018, 20019, 20020, 20021, 20022, 20023,
                                    20024, 20025, 20027, 20030, 20032, 20044, 20045, 20046, 20047,
                                    20048, 20049, 20051, 20053, 20054, 20055, 20056, 20057, 20058,
                                    20059, 20076, 20077, 20078, 20081, 20082, 20083, 20085, 20091};

// The terminal item names the mode it switches to.
const char* terminal_item_text(bool vt100) {
  return vt100 ? "&Terminal CEPT-1\tAlt+T" : "&Terminal VT100/ANSI\tAlt+T";
}

bool working(int command) {
  for (int c : kWorkingCommands)
    if (c == command) return true;
  return false;
}

// The terminal button stays greyed while its command is missing, as its menu item.
void terminal_button_enable(Zeti& z, bool on) {
  z.window->toolbar_enable(20044, on && working(20044));
}

void online_transition(Zeti& z) {
  Shell& s = z.shell;
  s.online = true;
  s.connection_start = s.seconds_clock;
  cost_start(z.costs, s.seconds_clock);
  if (z.window) {
    z.window->status_text(StatusField::Message, "ONLINE");
    z.window->status_text(StatusField::Costs, cost_text(z.costs.state));
    z.window->status_text(StatusField::OnlineTime, format_time(datetime_from_timestamp(0)));
    z.window->menu_enable(20013, false);
    z.window->menu_enable(20016, true);
    z.window->menu_enable(20033, true);
    terminal_button_enable(z, true);
    send_texts_menu(z, true);
  }
  s.dialling = s.hanging_up = false;
}

// The messages of the failed dials and log-ins (the macro result codes 3 to 9).
const char* result_message(uint8_t code) {
  switch (code) {
    case 3:
    case 8: return "Keine Verbindung";
    case 4: return "Fehler im Kommando";
    case 5: return "Sprache / FAX?";
    case 6: return "Keine Amtsleitung";
    case 7: return "Besetztzeichen";
    case 9: return "Nicht \"logged in\"";
    default: return nullptr;
  }
}

// The log-in watch: the word at column 36 of row 0 turning into "L200".
void login_watch(Zeti& z) {
  Shell& s = z.shell;
  if (s.online && !s.logged_in && read_word(*z.decoder, 36, 0) &&
      std::strcmp(reinterpret_cast<const char*>(z.decoder->word.data()), "L200") == 0) {
    s.logged_in = z.session.logged_in = true;
    if (z.window) z.window->menu_enable(20033, false);
  }
}

}  // namespace

// The connect and terminal buttons: disabled while dialling and hanging up.
void shell_connect_buttons_enable(Zeti& z, bool on) {
  if (!z.window) return;
  z.window->toolbar_enable(20013, on);
  terminal_button_enable(z, on);
}

void offline_transition(Zeti& z) {
  Shell& s = z.shell;
  s.online = false;
  if (z.window) {
    z.window->status_text(StatusField::Message, "OFFLINE");
    z.window->menu_enable(20013, true);
    z.window->menu_enable(20016, false);
    z.window->menu_enable(20033, false);
    shell_connect_buttons_enable(z, true);
    send_texts_menu(z, false);
  }
  s.dialling = s.hanging_up = s.logged_in = false;
  z.session.logged_in = false;
  if (s.playing) s.played_out = true;
}

// Once a second: the date and time fields. A clock that has drifted from the system's
// by more than two seconds means the system time was changed.
void second_tick(Zeti& z) {
  const DateTime now = z.clock->local_time();
  const uint32_t system = timestamp_of(now);
  const uint32_t drift = system > z.shell.seconds_clock ? system - z.shell.seconds_clock
                                                        : z.shell.seconds_clock - system;
  if (drift > 2) zeti_time_changed(z);
  if (z.shell.online) cost_seconds(z.costs, z.shell.seconds_clock);
  if (!z.window) return;
  const DateTime clock = datetime_from_timestamp(z.shell.seconds_clock);
  z.window->status_text(StatusField::Date, format_date(clock));
  z.window->status_text(StatusField::Time, format_time(clock));
  if (z.shell.online) {  // the time since the connection began, as hours, minutes, seconds
    z.window->status_text(
        StatusField::OnlineTime,
        format_time(datetime_from_timestamp(z.shell.seconds_clock - z.shell.connection_start)));
    z.window->status_text(StatusField::Costs, cost_text(z.costs.state));
  }
}

void rate_tick(Zeti& z) {
  if (!z.window) return;
  char text[24];
  std::snprintf(text, sizeof text, "%5lu cps", static_cast<unsigned long>(z.shell.rate));
  z.window->status_text(StatusField::Cps, text);
}

// The first step of every tick, before the pump: the seconds clock taken from the
// local date and time when it is not set, so that a connection seen by this tick's
// pump starts at the present time. Taken again during a call (the user set the
// clock, summer time began), the call's start moves with it: its length and units
// go on as counted.
void shell_take_clock(Zeti& z) {
  Shell& s = z.shell;
  if (s.clock_base != 0) return;
  const uint32_t t = z.clock->milliseconds();
  const uint32_t before = s.seconds_clock;
  s.seconds_clock = timestamp_of(z.clock->local_time());
  if (s.online) {
    const uint32_t shift = s.seconds_clock - before;  // modulo 2^32: back or forward
    s.connection_start += shift;
    z.costs.state.start += shift;
    z.costs.state.counted += shift;
  }
  s.clock_base = s.seconds_clock - t / 1000;
  if (s.clock_base == 0) s.clock_base = 1;  // only a marker that the clock is set
  s.last_second = t - 1000;
  s.rate_time = t;
}

// The timer's clock work: the seconds clock and the rate of received characters.
void clock_ticks(Zeti& z) {
  Shell& s = z.shell;
  const uint32_t t = z.clock->milliseconds();
  if (t - s.last_second > 1000) {
    while (t - s.last_second >= 1000) {
      s.last_second += 1000;
      ++s.seconds_clock;
    }
    s.messages.push_back(kMessageSecond);
  }
  if (--s.rate_counter < 0) {
    s.rate_counter = 5;  // every sixth tick
    if (t != s.rate_time) {
      const uint32_t count = received_byte_count(z.transport);
      s.rate = static_cast<uint32_t>(
          (uint64_t{s.rate_samples[0]} + s.rate_samples[1] + s.rate_samples[2] + count) * 250 /
          (t - s.rate_time));
      s.rate_samples[0] = s.rate_samples[1];
      s.rate_samples[1] = s.rate_samples[2];
      s.rate_samples[2] = count;
      s.messages.push_back(kMessageRate);
      s.rate_time = t;
    }
  }
}

// At the end of the tick: the terminal mode the decoder asked for, and the national
// variant of what is sent following the one the page shows (the mode's entry picks
// it, the host may change it at any time).
void shell_terminal_mode(Zeti& z) {
  Decoder& d = *z.decoder;
  if (d.requested_mode != d.terminal_mode) {
    if (z.window) {
      const bool vt100 = d.requested_mode == TerminalMode::Vt100;
      z.window->menu_text(20044, terminal_item_text(vt100));
      z.window->toolbar_check(20044, vt100);
    }
    set_terminal_mode(d, d.requested_mode);
  }
  z.transport.vt100_national = d.terminal_mode == TerminalMode::Vt100 && d.vt100_german;
}

// The timer's counters post the derived ticks as private messages: once a second,
// every sixth tick, on average every 2.4 ticks (the macro tick, and the log-in watch
// while online and not logged in), every fourth tick (the blink tick).
void shell_ticks(Zeti& z) {
  Shell& s = z.shell;
  clock_ticks(z);
  s.macro_accumulator -= 10;
  if (s.macro_accumulator < 0) {
    s.macro_accumulator += 24;
    if (s.online && !s.logged_in) s.messages.push_back(kMessageLoginWatch);
    s.messages.push_back(kMessageMacro);
  }
  if (--s.blink_counter < 0) {
    s.blink_counter = 3;
    s.messages.push_back(kMessageBlink);
  }
  // The hang-up waits until the line is offline or 7.5 seconds have passed.
  if (s.hanging_up && (!s.online || s.ticks >= s.hang_up_deadline)) s.hanging_up = false;
}

// The posted messages, in the order they were posted, as the window's message loop
// would deliver them after the timer callback.
void shell_dispatch_messages(Zeti& z) {
  while (!z.shell.messages.empty()) {
    const int message = z.shell.messages.front();
    z.shell.messages.pop_front();
    switch (message) {
      case kMessageMacro: macro_tick(z.session); break;
      case kMessageLoginWatch: login_watch(z); break;
      case kMessageBlink: blink_tick(*z.decoder); break;
      case kMessageSecond: second_tick(z); break;
      case kMessageRate: rate_tick(z); break;
      case kMessageSendTexts: shell_send_texts(z); break;
      default: break;
    }
  }
}

// The driver items are checked for the driver in use.
void shell_check_driver_items(Zeti& z) {
  if (!z.window) return;
  const uint8_t driver = z.transport.settings.line.driver;
  z.window->menu_check(20009, driver == kDriverComm);
  z.window->menu_check(20019, driver == kDriverFossil);
  z.window->menu_check(20008, driver == kDriverIsdnCapi);
  z.window->menu_check(20086, driver == kDriverTcp);
}

std::string line_open_failure(const Transport& t) {
  return "Der Leitungstreiber " + line_driver_name(t.settings.line.driver) +
         " kann nicht ge\xf6"
         "ffnet werden: " +
         t.open_error;
}

void line_start(Zeti& z) {
  if (z.window) z.window->status_text(StatusField::Message, "Modem Init");
  z.transport.isdn.boxes = z.dialogs;  // the ISDN driver asks and tells at its open
  line_open(z.transport);
  if (z.window) z.window->status_text(StatusField::Mode, keep_mode_text(z));
  // A device that cannot be opened is named at once, not only when dialling.
  if (z.window && !z.transport.open_error.empty())
    z.window->status_text(StatusField::Message, line_open_failure(z.transport));
  shell_check_driver_items(z);
  if (!z.shell.playing) script_modem_init(z.session);
}

void line_stop(Zeti& z) {
  line_hang_up(z.transport);
  line_close(z.transport);
  if (z.shell.online) offline_transition(z);
}

// Every command of menu 201 the program knows, greyed where its part is missing.
extern const int kMenuCommands[];
extern const int kMenuCommandCount;

void shell_set_initial_menu(Zeti& z) {
  if (!z.window) return;
  for (int i = 0; i < kMenuCommandCount; ++i)
    z.window->menu_enable(kMenuCommands[i], working(kMenuCommands[i]));
  shell_check_driver_items(z);
  z.window->menu_enable(20016, false);
  z.window->menu_enable(20033, false);
  send_texts_menu(z, false);
  terminal_button_enable(z, true);
  z.window->menu_check(20046, z.decoder->options.optimize != 0);
  z.window->menu_check(20004, z.decoder->options.attributes == 0);
  z.window->menu_check(20010, z.decoder->options.concealed != 0);
  const bool vt100 = z.decoder->terminal_mode == TerminalMode::Vt100;
  z.window->menu_text(20044, terminal_item_text(vt100));
  z.window->toolbar_check(20044, vt100);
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
  // A failed TCP/IP dial names host, port and reason at once, and again when the
  // connect script gives up, in place of the modem's result.
  TcpModem& tcp = z.transport.tcp;
  const bool tcp_failed = z.transport.driver_number == kDriverTcp && !tcp.failure.empty();
  if (tcp_failed && tcp.failure_new && z.window)
    z.window->status_text(StatusField::Message, tcp.failure);
  tcp.failure_new = false;
  // A serial device lost during a call: once offline, after the transition's message.
  SerialPort& serial = z.transport.serial;
  if (serial.failure_new && !z.shell.online) {
    if (z.window) z.window->status_text(StatusField::Message, serial.failure);
    serial.failure_new = false;
  }
  if (z.session.result != 0) {
    offline_transition(z);
    const char* text = tcp_failed ? tcp.failure.c_str() : result_message(z.session.result);
    if (text && z.window) z.window->status_text(StatusField::Message, text);
    z.session.result = 0;
  }
  // The VT100 mode's reports are answered by the session.
  Decoder& d = *z.decoder;
  if (d.cursor_report_requested) {
    d.cursor_report_requested = false;
    z.session.answers.cursor_position_requested = true;
  }
  if (d.third_report_requested) {
    d.third_report_requested = false;
    z.session.answers.third_report_requested = true;
  }
  d.datexj = z.transport.settings.line.datexj != 0;
}

const int kMenuCommands[] = {20001, 20002, 20003, 20004, 20007, 20008, 20009, 20010, 20013, 20014,
                             20015, 20016, 20017, 20018, 20019, 20020, 20021, 20022, 20023, 20024,
                             20025, 20027, 20030, 20032, 20033, 20044, 20045, 20046, 20047, 20048,
                             20049, 20051, 20053, 20054, 20055, 20056, 20057, 20058, 20059, 20076,
                             20077, 20078, 20081, 20082, 20083, 20085, 20091};
const int kMenuCommandCount = sizeof kMenuCommands / sizeof kMenuCommands[0];

}  // namespace zeti
