// The menu commands the shell carries out itself or hands to their module.
#include "app/paths_dialog.h"
#include "app/send_texts.h"
#include "app/zeti.h"
#include "calendar/date_time.h"
#include "config/program_path.h"
#include "decoder/page_ops.h"
#include "display/page_layout.h"
#include "session/access_dialogs.h"
#include "session/address_book.h"
#include "session/connection_scripts.h"
#include "session/macro_tick.h"
#include "session/modem_dialog.h"
#include "session/modem_settings.h"
#include "session/speed_dial.h"
#include "transport/capi_dialog.h"
#include "transport/fossil_dialog.h"
#include "transport/serial_dialog.h"
#include "transport/tcp_dialog.h"
#include "ui/calendar_dialog.h"
#include "ui/dialog_helpers.h"
#include "ui/help_dialog.h"
#include "ui/keymap_dialog.h"
#include "ui/tariff_dialogs.h"

namespace zeti {

void line_start(Zeti& z);
void line_stop(Zeti& z);
std::string line_open_failure(const Transport& t);
bool shell_tool_command(Zeti& z, int command);
bool shell_picture_command(Zeti& z, int command, int32_t* written);
void save_settings(Zeti& z);
void shell_show_welcome_page(Zeti& z);
void shell_connect_buttons_enable(Zeti& z, bool on);
void shell_zrip_dialog(Zeti& z);

namespace {

constexpr uint32_t kHangUpWaitTicks = 7500 / 42 + 1;

// A line whose driver could not be opened is tried once more; if it still fails the
// user learns at once which driver and why, instead of waiting for the connect
// script's time-out.
bool line_ready(Zeti& z) {
  Transport& t = z.transport;
  // A serial device that went away is looked for again.
  if (t.driver_number == kDriverComm && t.serial.fd < 0) line_close(t);
  // So is a FOSSIL port the settings dialog released.
  if (t.driver_number == kDriverFossil && !t.fossil.open) line_close(t);
  if (t.driver_number != kDriverNone || t.settings.line.driver == kDriverNone) return true;
  if (line_open(t) != kLayer2None) {
    if (z.window) z.window->status_text(StatusField::Mode, keep_mode_text(z));
    return true;
  }
  if (z.dialogs && !t.open_error_shown)
    z.dialogs->message_box(line_open_failure(t), "Anwahl",
                           {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
  return false;
}

void line_restart(Zeti& z, uint8_t driver);

void dial(Zeti& z) {
  Shell& s = z.shell;
  // A recording being viewed gives way to the line of the settings.
  if (s.playing && !s.dialling) {
    line_restart(z, z.shell.configured.line.driver);
    line_start(z);
  }
  if (s.online || s.dialling || !line_ready(z)) return;
  keep_macro_step(z, MacroRecording::Step::Dial);
  s.dialling = true;
  line_reset(z.transport);
  decoder_reset(*z.decoder);
  keep_page_reset(z.keep);
  const AccountSettings& a = z.session.account;
  if (z.window) {
    const std::string number = z.transport.settings.line.datexj ? a.dxjnumber : a.mbxnumber;
    z.window->status_text(StatusField::Message, "Anwahl " + number);
    z.window->menu_enable(20013, false);
    shell_connect_buttons_enable(z, false);
  }
  script_connect(z.session);
}

void hang_up(Zeti& z) {
  Shell& s = z.shell;
  if (!s.online || s.hanging_up) return;
  if (z.window) {
    z.window->status_text(StatusField::Message, "Abwahl");
    z.window->menu_enable(20016, false);
    shell_connect_buttons_enable(z, false);
  }
  s.hanging_up = true;
  s.hang_up_deadline = s.ticks + kHangUpWaitTicks;
  if (!script_disconnect(z.session)) script_logout(z.session);
}

// The line taken down and opened again with the settings just confirmed for `driver`;
// a recording being played gives way, the file's line comes back with them.
void line_restart(Zeti& z, uint8_t driver) {
  line_stop(z);
  if (z.shell.playing) {
    const TransportSettings chosen = z.transport.settings;
    z.transport.settings = z.shell.configured;
    z.transport.settings.tcp = chosen.tcp;
    z.transport.settings.serial = chosen.serial;
    z.transport.settings.fossil = chosen.fossil;
    z.transport.settings.capi = chosen.capi;
    z.shell.playing = false;
  }
  z.transport.settings.line.driver = driver;
}

void toggle_attributes(Zeti& z, int value) {
  DisplayOptions& o = z.decoder->options;
  o.attributes = static_cast<uint8_t>(value < 0 ? !o.attributes : value);
  if (z.window) z.window->menu_check(20004, o.attributes == 0);
  redraw_all(*z.decoder, false);
}

void toggle_reveal(Zeti& z, int value) {
  DisplayOptions& o = z.decoder->options;
  o.concealed = static_cast<uint8_t>(value < 0 ? !o.concealed : value);
  if (z.window) z.window->menu_check(20010, o.concealed != 0);
  rerender_concealed(*z.decoder, true);
  z.renderer.flush();
}

// A key of the menu or the toolbar, as the user's own key for a macro recording.
void send_key(Zeti& z, uint8_t byte) {
  keep_macro_keys(z, std::string_view(reinterpret_cast<const char*>(&byte), 1));
  send_byte(z.transport, byte);
}

// The about box closes on either of its buttons.
bool about_proc(Dialog& dlg, const DialogEvent& e) {
  if (e.kind == DialogEvent::Command && (e.item == kIdOk || e.item == kIdCancel)) {
    dlg.end(e.item);
    return true;
  }
  return e.kind == DialogEvent::Init;
}

}  // namespace

// Settings confirmed in a dialog reach the file at once, so a crash loses nothing.
void save_settings(Zeti& z) {
  if (z.settings_kept) return;  // kept unread as it was; the user was told at start
  if (!zeti_save_settings(z) && z.dialogs)
    z.dialogs->message_box("Die Einstellungen k\xf6nnen nicht in ZETI.INI geschrieben werden.",
                           "Einstellungen", {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
}

void zeti_command(Zeti& z, int command, int32_t* written) {
  switch (command) {
    case 20002: {
      if (!z.dialogs) break;
      AccessDialogs a{*z.dialogs, z.resources, z.session.account};
      access_choice_run(a, z.transport.settings.line.datexj);
      save_settings(z);  // the access data may have been confirmed inside
      break;
    }
    case 20013: dial(z); break;
    case 20016: hang_up(z); break;
    case 20033:
      keep_macro_step(z, MacroRecording::Step::Login);
      script_login(z.session);
      break;
    // Offline the mode changes at the next tick; online the centre is asked, and its
    // switch sequence changes it. A second press while a script runs would start the
    // change again in the middle of the first.
    case 20044:
      if (z.shell.online && macro_running(z.session)) {
        if (z.window)
          z.window->status_text(StatusField::Message, "Bitte warten: ein Skript l\xe4uft");
        break;
      }
      script_terminal_change(z.session);
      break;
    case 20047:  // "Pfadnamen"
      if (z.dialogs && dialog_run(*z.dialogs, z.resources, kPathsDialog,
                                  paths_dialog_proc(
                                      *z.dialogs, z.options.home,
                                      {{z.keep.paths.pages, z.keep.paths.logs, z.session.makro.path,
                                        z.fif_settings.path, z.tsw_settings.path}})) == kIdOk) {
        z.fif.directory = program_path(z.options.home, z.fif_settings.path);
        z.tsw.directory = program_path(z.options.home, z.tsw_settings.path);
        save_settings(z);
      }
      break;
    case 20001:
      if (z.dialogs) dialog_run(*z.dialogs, z.resources, 101, about_proc);
      break;
    case 20085:
      if (z.dialogs)
        help_dialog_run(*z.dialogs, z.resources, program_path(z.options.home, ".\\ZETI.DOC"));
      break;
    case 20045:  // the modem's strings; the line reopened sends the new initialisation
      if (z.dialogs &&
          modem_dialog_run(*z.dialogs, z.resources, z.session.modem,
                           program_path(z.options.home, z.session.modem.dbffilename)) == kIdOk) {
        line_restart(
            z, z.shell.playing ? z.shell.configured.line.driver : z.transport.settings.line.driver);
        line_start(z);
        save_settings(z);
      }
      break;
    case 20003:  // the sort field and the last entry reach the file with the settings
      if (z.dialogs)
        address_book_run(*z.dialogs, z.resources, z.session.addresses,
                         program_path(z.options.home, z.session.addresses.dbffilename),
                         &z.shell.index_step);
      break;
    case 20021:    // "Kurzwahl bearbeiten"
    case 20022:    // "Kurzwahl ausführen"
    case 20023: {  // "Seite registrieren": the page on screen under its title
      if (!z.dialogs) break;
      SpeedDial sd;
      sd.host = z.dialogs;
      sd.session = &z.session;
      sd.settings = &z.session.speed_dial;
      sd.index_step = &z.shell.index_step;
      sd.path = program_path(z.options.home, sd.settings->dbffilename);
      if (command == 20021)
        speed_dial_edit_dialog(sd, z.resources);
      else if (command == 20022)
        speed_dial_run_dialog(sd, z.resources);
      else
        speed_dial_register_dialog(sd, z.resources, read_text(*z.decoder, 0, 0, 32),
                                   read_text(*z.decoder, 23, 23, 16));
      save_settings(z);
      break;
    }
    case 20004: toggle_attributes(z, -1); break;
    case 20005: toggle_attributes(z, 1); break;
    case 20006: toggle_attributes(z, 0); break;
    case 20010: toggle_reveal(z, -1); break;
    case 20011: toggle_reveal(z, 1); break;
    case 20012: toggle_reveal(z, 0); break;
    case 20014: send_key(z, 0x1A); break;  // DCT
    case 20020: send_key(z, 0x13); break;  // INI
    case 20056: send_key(z, 0x1C); break;  // TER
    case 20017: set_screen_format(*z.decoder, ScreenFormatName::A); break;
    case 20018: set_screen_format(*z.decoder, ScreenFormatName::C); break;
    case 20046:
      z.decoder->options.optimize = !z.decoder->options.optimize;
      if (z.window) z.window->menu_check(20046, z.decoder->options.optimize != 0);
      break;
    case 20058:
      if (z.dialogs && keymap_dialog_run(*z.dialogs, z.resources, z.keys,
                                         static_cast<int>(z.decoder->terminal_mode)) == kIdOk)
        save_settings(z);
      break;
    case 20059:
      if (z.window) z.window->resize_page_window(kOneToOneWidth, kOneToOneHeight);
      break;
    case 20086:  // the TCP/IP driver's server
      if (z.dialogs && dialog_run(*z.dialogs, z.resources, kTcpDialog,
                                  tcp_dialog_proc(*z.dialogs, z.transport.settings.tcp)) == kIdOk) {
        line_restart(z, kDriverTcp);
        modem_tcp_preset(z.session.modem);
        shell_show_welcome_page(z);  // naming the new server
        line_start(z);
        save_settings(z);
      }
      break;
    case 20009:  // the serial port
      if (z.dialogs && dialog_run(*z.dialogs, z.resources, kSerialDialog,
                                  serial_dialog_proc(*z.dialogs, z.transport.settings.serial,
                                                     serial_devices_present())) == kIdOk) {
        line_restart(z, kDriverComm);
        line_start(z);
        save_settings(z);
      }
      break;
    case 20019:  // the FOSSIL driver; its dialog releases the port it looks at
      if (z.dialogs && dialog_run(*z.dialogs, z.resources, kFossilDialog,
                                  fossil_dialog_proc(z.transport)) == kIdOk) {
        line_restart(z, kDriverFossil);
        line_start(z);
        save_settings(z);
      }
      break;
    case 20008:  // the ISDN CAPI: its modem emulation gets the strings it understands
      if (z.dialogs && dialog_run(*z.dialogs, z.resources, kCapiDialog,
                                  capi_dialog_proc(*z.dialogs, z.transport.settings.capi,
                                                   capi_identity(z.transport.isdn))) == kIdOk) {
        line_restart(z, kDriverIsdnCapi);
        modem_isdn_preset(z.session.modem);
        line_start(z);
        save_settings(z);
      }
      break;
    case 20007:
      if (z.dialogs) calendar_dialog_run(*z.dialogs, z.resources, z.costs.days, *z.clock);
      break;
    case 20077:  // the tariffs last until the program ends; they are not stored
      if (z.dialogs) tariff_dialog_run(*z.dialogs, z.resources, z.costs.table);
      break;
    case 12210:  // the cost field clicked
      if (z.dialogs) cost_dialog_run(*z.dialogs, z.resources, z.costs);
      break;
    case 12211:  // the date field clicked
      if (z.window)
        z.window->status_text(StatusField::Message,
                              day_description(z.costs.days, z.clock->local_time()));
      break;
    case 12213:  // the online-time field clicked
      if (z.window) {
        if (z.shell.online) {
          const DateTime start = datetime_from_timestamp(z.shell.connection_start);
          z.window->status_text(StatusField::Message, "Seit " + format_date(start) + " " +
                                                          format_time(start) + " ONLINE");
        } else {
          z.window->status_text(StatusField::Message, "OFFLINE");
        }
      }
      break;
    case 20078: shell_zrip_dialog(z); break;  // "ZRIP Resourcen"
    case 20076:
      if (z.window) z.window->close();
      break;
    default:
      if (keep_command(z, command)) break;  // the output menu, loading a page
      if (send_texts_command(z, command)) break;
      // The tool windows' and the viewer's commands; others are greyed.
      if (!shell_picture_command(z, command, written)) shell_tool_command(z, command);
      break;
  }
}

}  // namespace zeti
