#include "app/zeti.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "app/welcome_page.h"
#include "config/program_path.h"
#include "display/font_load.h"
#include "display/page_layout.h"
#include "platform/file_io.h"
#include "platform/home.h"
#include "session/macro_files.h"
#include "session/modem_settings.h"

namespace zeti {

namespace {

// The key mapping's characters go to the line unconverted; its commands are posted.
// In VT100 mode on a videotex line they take the mode's conversions (the videotex
// function keys as their VT100 codes, the German letters as the national variant's
// 7-bit codes while it is shown), which send_text applies there.
class ShellKeyOutput final : public KeyOutput {
 public:
  explicit ShellKeyOutput(Zeti& z) : z_(z) {}
  void send_raw(const uint8_t* bytes, size_t count) override {
    keep_macro_keys(z_, std::string_view(reinterpret_cast<const char*>(bytes), count));
    Transport& t = z_.transport;
    if (line_online(t) && line_datexj(t) && line_terminal_mode(t) == TerminalMode::Vt100)
      zeti::send_text(t, bytes, count, false);
    else if (line_online(t))
      zeti::send_raw(t, bytes, count);
    else
      for (size_t i = 0; i < count; ++i) send_byte(z_.transport, bytes[i]);
  }
  void post_command(int command) override { z_.shell.posted.push_back({command}); }

 private:
  Zeti& z_;
};

void apply_play_options(Zeti& z) {
  TransportSettings& s = *z.owners.transport;
  if (z.options.play.empty()) return;
  z.shell.configured = s;  // a played recording must not end up in the settings file
  s.line.driver = kDriverLogFile;
  s.logfile.skip_dct = z.options.step_pages ? 0 : 1;
  std::strncpy(s.logfile.filename, z.options.play.c_str(), sizeof s.logfile.filename - 1);
  s.logfile.filename[sizeof s.logfile.filename - 1] = 0;
  z.shell.playing = true;
}

}  // namespace

void shell_set_initial_menu(Zeti& z);
void shell_take_clock(Zeti& z);
void shell_ticks(Zeti& z);
void shell_terminal_mode(Zeti& z);
void shell_dispatch_messages(Zeti& z);
void line_start(Zeti& z);
void line_stop(Zeti& z);
void shell_settings_load(Zeti& z);
void shell_font_message(Zeti& z, bool starting);
bool shell_settings_save(Zeti& z);
void shell_viewer_start(Zeti& z);
void shell_zrip_start(Zeti& z);
void shell_zrip_tick(Zeti& z);
void shell_zrip_stop(Zeti& z);

void ShellMacroLine::send_text(std::string_view b, bool translate) {
  zeti::send_text(t_, reinterpret_cast<const uint8_t*>(b.data()), b.size(), translate);
}
void ShellMacroLine::send_raw(std::string_view b) {
  zeti::send_raw(t_, reinterpret_cast<const uint8_t*>(b.data()), b.size());
}
uint16_t ShellMacroLine::status() const {
  return t_.status;
}
void ShellMacroLine::set_online() {
  t_.status |= kStatusDcd;
}
bool ShellMacroLine::hang_up() {
  return line_hang_up(t_);
}
uint8_t ShellMacroLine::driver_number() const {
  return t_.driver_number;
}
uint8_t ShellMacroLine::datexj() const {
  return t_.settings.line.datexj;
}

void ShellCommandPort::run_command(int command) {
  zeti_command(z_, command);
}
void ShellCommandPort::status_message(std::string_view text) {
  if (z_.window) z_.window->status_text(StatusField::Message, text);
}
void shell_after_pump(Zeti& z, uint16_t changed);
void shell_tools_start(Zeti& z);
void shell_send_dial_text(Zeti& z);

void shell_show_welcome_page(Zeti& z) {
  const std::string page = welcome_page(z.transport.settings.tcp);
  keep_page_bytes(z.keep, page);
  decode_bytes(*z.decoder, reinterpret_cast<const uint8_t*>(page.data()), page.size());
}

bool zeti_start(Zeti& z, const StartOptions& options) {
  z.options = options;
  if (!home_ensure(ZetiHome{options.home})) {
    z.message = "Das Verzeichnis \"" + options.home + "\" kann nicht angelegt werden.";
    return false;
  }
  if (!res_load_file(z.resources, options.resource_file)) {
    z.message =
        "Die Programmressourcen \"" + options.resource_file + "\" fehlen oder sind beschädigt.";
    return false;
  }
  // The settings: every module's section, read into the records the program runs on.
  z.owners.window = &z.window_settings;
  z.owners.display_options = &z.decoder->options;
  z.owners.fonts = &z.renderer.fonts;
  z.owners.transport = &z.transport.settings;
  z.session.home = options.home;
  z.session.decoder = z.decoder.get();
  z.session.line = &z.macro_line;
  z.session.port = &z.command_port;
  z.owners.tools = &z.tools.settings;
  z.owners.keys = &z.keys.settings;
  z.owners.tariffs = &z.tariffs;
  z.owners.viewer = &z.viewer_settings;
  z.owners.jpeg = &z.jpeg_settings;
  z.owners.fif = &z.fif_settings;
  z.owners.tsw = &z.tsw_settings;
  z.owners.keep_paths = &z.keep.paths;
  z.owners.zrip = &z.zrip_settings;
  register_all_sections(z.registry, z.owners);
  z.settings_path = program_path(options.home, kSettingsFileName);
  shell_settings_load(z);
  z.costs.table = z.tariffs.table;
  // No settings of the user's were read: none there, or one kept aside as unreadable.
  const bool first_start = !file_exists(z.settings_path) || z.settings_kept;
  if (first_start) {
    // A new home reaches a server over TCP/IP (host and port have their defaults)
    // instead of the serial port, so that F2 dials at once.
    z.transport.settings.line.driver = kDriverTcp;
    modem_tcp_preset(z.session.modem);
  }
  apply_play_options(z);
  macro_directory_create(z.session);
  key_tables_init(z.keys);

  // The page window, the decoder reset and the first layout.
  page_renderer_attach(z.renderer, *z.decoder, z.page_window);
  z.renderer.fonts.fallback_dir = options.fallback_font_dir;
  fonts_start(z.renderer.fonts,
              options.font_dir.empty() ? options.home + "/FONTS" : options.font_dir);
  decoder_init(*z.decoder, &z.renderer);
  z.fif.directory = program_path(options.home, z.fif_settings.path);
  z.fif.automatic = z.fif_settings.automatic & 1;
  make_directories(z.fif.directory);
  fif_attach(z.fif, *z.decoder);
  z.tsw.directory = program_path(options.home, z.tsw_settings.path);
  make_directories(z.tsw.directory);
  tsw_attach(z.tsw, *z.decoder);
  shell_zrip_start(z);
  relayout(z.renderer, options.width, options.height);
  shell_viewer_start(z);
  if (!z.shell.playing) shell_show_welcome_page(z);

  // The line.
  transport_init(z.transport, z.decoder.get());
  z.transport.fossil.host = z.dialogs;
  z.transport.home = options.home;
  z.transport.on_fed = keep_fed;
  z.transport.on_fed_context = &z;
  line_start(z);
  shell_set_initial_menu(z);
  // Like the macro command CALL: after the modem initialisation, which runs first.
  if (!options.macro.empty()) macro_start(z.session, with_macro_extension(options.macro));
  shell_tools_start(z);
  shell_font_message(z, true);
  if (!z.tariffs.note.empty() && z.window)
    z.window->status_text(StatusField::Message, z.tariffs.note);
  return true;
}

void zeti_tick(Zeti& z) {
  ++z.shell.ticks;
  shell_take_clock(z);
  z.transport.dialling = z.shell.dialling;  // what a carrier change means to the driver
  const int page_ends = z.decoder->sub_count;
  shell_after_pump(z, pump_line(z.transport));
  for (int n = page_ends; n < z.decoder->sub_count; ++n)
    keep_macro_step(z, MacroRecording::Step::PageEnd);
  if (z.shell.index_step && !z.shell.index_step(z.shell.ticks * 42)) z.shell.index_step = nullptr;
  // A download's reply waits for the host's next DCT, which the session answers.
  if (std::string reply = fif_take_reply(z.fif); !reply.empty())
    z.session.answers.dct_reply = std::move(reply);
  if (z.dialogs) {
    const uint32_t now = z.shell.seconds_clock;
    z.tsw.abort_keys +=
        fif_window_refresh(z.fif_window, *z.dialogs, z.resources, z.fif, *z.decoder, now);
    z.tsw.abort_keys +=
        tsw_window_refresh(z.tsw_window, *z.dialogs, z.resources, z.tsw, *z.decoder, now);
  }
  if (!z.tsw.abort_keys.empty()) {
    const std::string keys = std::exchange(z.tsw.abort_keys, {});
    send_bytes(z.transport, reinterpret_cast<const uint8_t*>(keys.data()), keys.size());
  }
  shell_send_dial_text(z);
  shell_zrip_tick(z);
  shell_terminal_mode(z);  // the end of the pump's work: the same tick
  shell_ticks(z);
  // What the window's message loop does after the timer callback.
  shell_dispatch_messages(z);
  while (!z.shell.posted.empty()) {
    const PostedCommand posted = z.shell.posted.front();
    z.shell.posted.pop_front();
    zeti_command(z, posted.command, posted.written);
  }
  shell_font_message(z, false);
  viewer_tick(z.viewer);
  // Whatever the tick changed on the page is painted once, here.
  page_renderer_paint(z.renderer);
}

int zeti_line_fd(const Zeti& z) {
  return line_wait_fd(z.transport);
}

bool zeti_line_ready(Zeti& z) {
  z.transport.dialling = z.shell.dialling;
  shell_after_pump(z, pump_line(z.transport));
  page_renderer_paint(z.renderer);
  return !line_read_held(z.transport);
}

bool zeti_key(Zeti& z, int virtual_key, uint32_t key_data, uint8_t character) {
  ShellKeyOutput out(z);
  const int mode = static_cast<int>(z.decoder->terminal_mode);
  const bool released = key_data & kKeyDataReleased;
  // Ctrl+Shift+C copies; neither its press nor its release goes to the line.
  if (keep_is_copy_key(z, virtual_key)) {
    if (!released) zeti_command(z, 20091);
    return true;
  }
  // The output menus' keys, where the key table leaves them free.
  if (const int command = keep_key_command(z, virtual_key, key_data))
    z.shell.posted.push_back({command});
  const bool consumed = (character && key_character(z.keys, mode, character, released, out)) ||
                        (virtual_key && key_filter(z.keys, mode, virtual_key, key_data, out));
  while (!z.shell.posted.empty()) {
    const PostedCommand posted = z.shell.posted.front();
    z.shell.posted.pop_front();
    zeti_command(z, posted.command, posted.written);
  }
  return consumed;
}

// A recording played in the page window instead of the line, as --play does, stopping
// at every page end; the line of the settings comes back with the next dial.
void shell_play_recording(Zeti& z, const std::string& path) {
  line_stop(z);
  if (!z.shell.playing) z.shell.configured = z.transport.settings;
  LogFileSettings& log = z.transport.settings.logfile;
  z.transport.settings.line.driver = kDriverLogFile;
  log.skip_dct = 0;
  std::snprintf(log.filename, sizeof log.filename, "%s", path.c_str());
  z.shell.playing = true;
  z.shell.played_out = false;
  decoder_reset(*z.decoder);
  z.decoder->sub_count = 0;  // the page ends of the line before are not the recording's
  keep_page_reset(z.keep);
  keep_select_clear(z);
  line_start(z);
}

void zeti_focus_changed(Zeti& z, bool active, const KeyStates& states) {
  if (active)
    key_modifiers_resync(z.keys, states);
  else
    key_suspend(z.keys);
}

void zeti_time_changed(Zeti& z) {
  z.shell.clock_base = 0;
}

void zeti_resize(Zeti& z, int width, int height) {
  relayout(z.renderer, width, height);
}

const RgbImage& zeti_page_image(Zeti& z) {
  compose_page_image(*z.decoder, z.renderer.geometry, z.image);
  return z.image;
}

bool zeti_save_settings(Zeti& z) {
  if (z.settings_kept) return false;  // what the file holds was not understood
  if (!z.shell.playing) return settings_save(z.registry, z.settings_path);
  // A played recording is not the line of the settings file.
  const TransportSettings running = z.transport.settings;
  z.transport.settings = z.shell.configured;
  const bool saved = settings_save(z.registry, z.settings_path);
  z.transport.settings = running;
  return saved;
}

bool zeti_stop(Zeti& z) {
  // Open downloads are closed (an unfinished file stays ".part") and the host told.
  if (z.dialogs) {
    download_window_destroy(z.fif_window, *z.dialogs);
    download_window_destroy(z.tsw_window, *z.dialogs);
  }
  shell_zrip_stop(z);
  std::string keys = fif_close(z.fif);
  if (z.tsw.active) tsw_close(z.tsw);
  keys += std::exchange(z.tsw.abort_keys, {});
  if (!keys.empty())
    send_bytes_flush(z.transport, reinterpret_cast<const uint8_t*>(keys.data()), keys.size());
  line_hang_up(z.transport);
  line_close(z.transport);
  keep_stop(z);
  key_tables_free(z.keys);
  const bool saved = shell_settings_save(z);
  fonts_stop(z.renderer.fonts);
  return saved;
}

}  // namespace zeti
