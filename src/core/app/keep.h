// Keeping what the line brings: the page as text (code page 437 or UTF-8), the bytes
// that built the page as a CEPT file and loading one, the session recording in the
// log-file format and viewing one. The user names every file in a file dialog that
// starts in the folder of section PFADE with the first free name ZETInnnn.EXT (without
// a dialog host that name is taken); a file that exists is replaced only when the user
// says so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/setting_table.h"
#include "picture/page_snapshot.h"

namespace zeti {

struct Zeti;
struct Decoder;

// The bytes the decoder took since its last reset, kept up to this size; beyond it the
// oldest pages are dropped at a clearing.
constexpr size_t kKeptPageBytes = size_t{1} << 20;

// Section PFADE: the folders of saved pages and texts and of session recordings,
// resolved with program_path.
struct KeepPaths {
  char pages[128] = ".\\";  // SEITEN
  char logs[128] = ".\\";   // PROTOKOLLE
};
std::array<SettingDescriptor, 4> keep_paths_table(KeepPaths& s);

// The user's keys as a macro: what was sent, and the page ends (DCT) between.
struct MacroRecording {
  bool on = false;
  struct Step {
    enum Kind { Keys, PageEnd, Dial, Login } kind = Keys;
    std::string bytes;  // Keys: what went to the line
  };
  std::vector<Step> steps;
};

struct Keep {
  KeepPaths paths;
  std::string cept;        // the CEPT page saved last, the one loading takes
  std::string page_bytes;  // what the decoder took since its reset
  int recording_fd = -1;   // the session recording, -1 while none runs
  std::string recording_path;
  std::string viewed;  // the recording viewed last
  std::string macro;   // the macro file chosen (20081) or recorded last
  MacroRecording macro_recording;
  CellSelection selection;  // cells marked with the mouse; no columns: none
};

// The transport's fed-bytes callback; the context is the Zeti.
void keep_fed(void* zeti, const uint8_t* bytes, size_t count);
// Bytes the decoder takes outside the line (the welcome page), and its reset.
void keep_page_bytes(Keep& k, std::string_view bytes);
void keep_page_reset(Keep& k);
// The folder of pages and texts and that of recordings, resolved.
std::string keep_pages_folder(const Zeti& z);
std::string keep_logs_folder(const Zeti& z);
// The commands of the output menu (F3, F4, F5, Alt+F5), of the input menu's loading and
// viewing (Shift+F3, Shift+F4), of the macro menu (choose, play, record) and copying;
// false for any other command.
bool keep_command(Zeti& z, int command);
// The status line's MODE field: the line's mode, "REC " before it while a session
// recording runs.
std::string keep_mode_text(const Zeti& z);
// The main window's caption while no recording runs.
inline constexpr const char* kMainCaption = "Zeti V1.99 goes Windows!";
// The keys the output and input menus name (F3, Shift+F3, F4, Shift+F4, F5, Alt+F5, and
// Shift+F5, Shift+Alt+F5 for sending a text, send_texts.h), and Ctrl+Shift+C for
// copying, where the key table of the terminal mode leaves that key without an action:
// the command of the key pressed in the present modifier state, or 0.
int keep_key_command(const Zeti& z, int virtual_key, uint32_t key_data);
// The recording closed at exit.
void keep_stop(Zeti& z);

// The bytes from the latest clearing of the page (0x0C) on whose decoding, in a fresh
// decoder, gives the page `d` shows: the page with what it needs from before. Empty
// when no clearing within the kept bytes does (the page came in another way).
std::string keep_page_cept(const Keep& k, const Decoder& d);

}  // namespace zeti

namespace zeti {

struct PixelRect;

// Macro recording (20083): the bytes the user sends (the key mapping, the dial board,
// the DCT, INI and TER commands) and a dial or log-in while it runs.
void keep_macro_keys(Zeti& z, std::string_view bytes);
void keep_macro_step(Zeti& z, MacroRecording::Step::Kind kind);
// The macro file of a recording: each run of keys one SEND in the scrambled form (a
// login holds the password), a WAIT DCT for every page end the user waited for.
std::string keep_macro_text(const MacroRecording& r);

// The selection between two points of the page window (device pixels, the press and
// the present point), whole cells of the page; a point outside the page is taken to
// its edge.
void keep_select(Zeti& z, int x0, int y0, int x1, int y1);
void keep_select_clear(Zeti& z);
// Where the selection is in the page window; false for none.
bool keep_selection_rect(const Zeti& z, PixelRect& rect);
// The selected cells' text (UTF-8, a line per row), or the whole page's without one.
std::string keep_copy_text(const Zeti& z);
// Ctrl+Shift+C: copying, whatever the key table says of it (Ctrl+C stays the line's).
bool keep_is_copy_key(const Zeti& z, int virtual_key);

}  // namespace zeti
