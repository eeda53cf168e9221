// The composition root: one record holds every module of the running program, and the
// shell's operations drive them in the program's order. The front end owns one Zeti,
// calls zeti_tick every 42 ms and hands it keys and commands; tests build their own.
//
//   zeti_start -> (zeti_tick | zeti_command | zeti_key | zeti_resize)* -> zeti_stop
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/keep.h"
#include "app/settings_sections.h"
#include "calendar/tariffs.h"
#include "config/settings_registry.h"
#include "decoder/decoder.h"
#include "display/page_image.h"
#include "display/page_renderer.h"
#include "download/fif_transfer.h"
#include "download/resource_file.h"
#include "download/tsw_transfer.h"
#include "download/zrip_provider.h"
#include "picture/viewer.h"
#include "platform/clock.h"
#include "platform/dialog_host.h"
#include "platform/main_window_port.h"
#include "platform/page_window_port.h"
#include "platform/program_runner.h"
#include "session/session.h"
#include "transport/transport.h"
#include "ui/download_windows.h"
#include "ui/key_mapping.h"
#include "ui/tool_layout.h"
#include "ui/tool_windows.h"

namespace zeti {

struct StartOptions {
  std::string home;               // the Zeti home (created if missing)
  std::string font_dir;           // the page fonts; empty: home + "/FONTS"
  std::string fallback_font_dir;  // the installed fonts, for a file of font_dir that fails
  std::string resource_file;      // the program's ZETI.RES
  std::string play;               // a recording to play instead of the configured line
  bool step_pages = false;        // with play: stop at every page end until TER
  std::string macro;              // a macro of the macro directory run once started
  int width = kOneToOneWidth;     // the page window's first client size
  int height = kOneToOneHeight;
};

// The main window's private messages (the derived ticks).
enum ShellMessage : int {
  kMessageMacro = 1154,
  kMessageLoginWatch = 1155,
  kMessageBlink = 1156,
  kMessageSecond = 1157,
  kMessageRate = 1158,
  kMessageSendTexts = 1280,  // a provider's reply waits (ZripState::replies)
};

// A command posted to the main window. A download posts 20028 (GIF) or 20029 (JPEG)
// with the counter of its bytes not yet read, for the viewer to follow the file.
struct PostedCommand {
  int command = 0;
  int32_t* written = nullptr;
};

// The shell's own state.
struct Shell {
  bool dialling = false, hanging_up = false, logged_in = false;
  bool online = false;
  uint32_t hang_up_deadline = 0;  // tick count at which the hang-up stops waiting
  int macro_accumulator = 0;
  std::string font_message;  // the font failure last shown
  // The seconds clock: set from the local date and time at the first tick (and after
  // a change of the system time), then advanced by the timer.
  uint32_t seconds_clock = 0;
  uint32_t connection_start = 0;  // the seconds clock at the online transition
  uint32_t clock_base = 0;        // 0: the clock is to be taken again
  uint32_t last_second = 0;       // timer time (ms) up to which seconds were counted
  // Characters per second, from the received byte counts of the last four rate ticks.
  uint32_t rate_samples[3] = {0, 0, 0};
  uint32_t rate_time = 0;
  uint32_t rate = 0;
  int rate_counter = 0;
  bool playing = false;     // a recording is being played
  bool played_out = false;  // the recording ended (the line went offline)
  int blink_counter = 0;
  uint32_t ticks = 0;
  // A dialog's index build in steps: advanced every tick, dropped when it answers false.
  std::function<bool(uint32_t now_ms)> index_step;
  std::deque<PostedCommand> posted;  // commands posted to the main window
  std::deque<int> messages;          // private messages posted by the timer (ShellMessage)
  TransportSettings configured;      // the line settings of the file, kept while playing
};

// The session's view of the line and of the shell.
class ShellMacroLine final : public MacroLine {
 public:
  explicit ShellMacroLine(Transport& t) : t_(t) {}
  void send_text(std::string_view bytes, bool translate) override;
  void send_raw(std::string_view bytes) override;
  uint16_t status() const override;
  void set_online() override;
  bool hang_up() override;
  uint8_t driver_number() const override;
  uint8_t datexj() const override;

 private:
  Transport& t_;
};

struct Zeti;
class ShellCommandPort final : public CommandPort {
 public:
  explicit ShellCommandPort(Zeti& z) : z_(z) {}
  void run_command(int command) override;
  void status_message(std::string_view text) override;

 private:
  Zeti& z_;
};

struct Zeti {
  StartOptions options;
  SettingsRegistry registry;
  SectionOwners owners;
  std::string settings_path;
  // The file could not be read and stays as it was: nothing is written at exit.
  bool settings_kept = false;
  std::string settings_message;    // the last message about the settings file, German
  WindowSettings window_settings;  // the main window's rectangle
  std::unique_ptr<Decoder> decoder = std::make_unique<Decoder>();
  PageRenderer renderer;
  Transport transport;
  Session& session = owners.default_session;  // bound to the settings like the others
  ShellMacroLine macro_line{transport};
  ShellCommandPort command_port{*this};
  KeyMapping keys;
  ResourceFile resources;
  FifTransfer fif;  // downloads in the File-Interchange-Format
  FifSettings fif_settings;
  TswTransfer tsw;  // Telesoftware downloads
  TswSettings tsw_settings;
  DownloadWindow fif_window, tsw_window;  // their progress windows, with a dialog host
  ZripState zrip;                         // provider resources (US 0x21)
  ZripSettings zrip_settings;
  PosixProgramRunner program_runner;
  ProgramRunner* programs = &program_runner;  // tests set their own
  Shell shell;
  CostMeter costs;         // the tariffs of this run and what the connection has cost
  TariffSettings tariffs;  // the tariffs the run started with (section TARIFE)
  SystemClock system_clock;
  Clock* clock = &system_clock;      // tests set their own
  DialogHost* dialogs = nullptr;     // set by the front end
  MainWindowPort* window = nullptr;  // set by the front end
  PageWindowPort* page_window = nullptr;
  ToolWindows tools;  // toolbar, status line, dial board: arrangement, dial text
  RgbImage image;     // what the page window shows, composed on demand
  Keep keep;          // saved pages and texts, the session recording
  ViewerSettings viewer_settings;
  JpegSettings jpeg_settings;
  Viewer viewer;        // the front end sets its window
  std::string message;  // why the start failed, German
};

// Start-up in the program's order: settings (a file that cannot be read is kept
// aside with a message box; leftovers of a killed write are removed), fonts and page
// layout, decoder reset,
// the line opened, the initial menu states. False (with `message`) when the program
// cannot run at all; a missing font only blanks the page.
bool zeti_start(Zeti& z, const StartOptions& options);
// One 42 ms timer tick: the pump and what it changed, the blink tick every fourth time.
void zeti_tick(Zeti& z);
// The file descriptor of the open line that the front end watches between ticks, -1
// for none; it changes when the line opens, closes or connects, so the front end
// asks again after each tick, command and key.
int zeti_line_fd(const Zeti& z);
// The line's descriptor is readable: one pump run and what it changed, the page
// painted, without counting a tick. False when the pump holds the read because the
// decoder is behind: the bytes wait in the device and the front end stops watching
// until the next tick, which decodes on.
bool zeti_line_ready(Zeti& z);
// A menu command (or one posted by the key mapping, a dialog or a download, which
// gives its written counter with 20028 and 20029).
void zeti_command(Zeti& z, int command, int32_t* written = nullptr);
// A key event of the main window; true when the key mapping consumed it. `character`
// is what the key typed on the platform's layout (cp1252, 0 for none): it decides
// where the layout is not the German one the key tables know.
bool zeti_key(Zeti& z, int virtual_key, uint32_t key_data, uint8_t character = 0);
void zeti_focus_changed(Zeti& z, bool active, const KeyStates& states);
// The system's date or time was changed: the clock is taken again at the next tick.
void zeti_time_changed(Zeti& z);
void zeti_resize(Zeti& z, int width, int height);
// The page window's picture, composed from the pixel rows.
const RgbImage& zeti_page_image(Zeti& z);
// The tool windows' input, from their widgets: a toolbar button (by its command and
// checked state), a dial-board button (by its caption), a floating window's close
// box, and a floating window moved or resized to a screen rectangle.
void zeti_toolbar_click(Zeti& z, int command, bool checked);
void zeti_dial_board_click(Zeti& z, std::string_view caption);
void zeti_tool_window_closed(Zeti& z, ToolWindowKind kind);
void zeti_tool_window_moved(Zeti& z, ToolWindowKind kind, const ToolRect& screen);
// The settings file written anew (atomically), as at exit; the shell calls it when a
// dialog's settings were confirmed. False when it could not be written, and when
// the file could not be read at start and is kept as it was.
bool zeti_save_settings(Zeti& z);
// Shutdown: the line closed, the settings written. False when they could not be
// written (a message box says why, unless the start already told that the file is
// kept).
bool zeti_stop(Zeti& z);

}  // namespace zeti
