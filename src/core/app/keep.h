// Keeping what the line brings: the page as text (code page 437 or UTF-8), the bytes
// that built the page as a CEPT file and loading one, and the session recording in
// the log-file format. New files get the first free name ZETInnnn.EXT in the folder;
// nothing that exists is overwritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeti {

struct Zeti;
struct Decoder;

// The bytes the decoder took since its last reset, kept up to this size; beyond it the
// oldest pages are dropped at a clearing.
constexpr size_t kKeptPageBytes = size_t{1} << 20;

struct Keep {
  std::string folder;      // where new files go; empty: the Zeti home
  std::string cept;        // the CEPT page saved last, the one loading takes
  std::string page_bytes;  // what the decoder took since its reset
  int recording_fd = -1;   // the session recording, -1 while none runs
  std::string recording_path;
};

// The transport's fed-bytes callback; the context is the Zeti.
void keep_fed(void* zeti, const uint8_t* bytes, size_t count);
// Bytes the decoder takes outside the line (the welcome page), and its reset.
void keep_page_bytes(Keep& k, std::string_view bytes);
void keep_page_reset(Keep& k);
// The commands of the output menu (F3, F4, F5, Alt+F5) and the loading of a CEPT file
// (Shift+F3); false for any other command.
bool keep_command(Zeti& z, int command);
// The keys the output and input menus name (F3, Shift+F3, F4, F5, Alt+F5, and Shift+F5,
// Shift+Alt+F5 for sending a text, send_texts.h), where the key table of the terminal
// mode leaves that key without an action: the command of the key pressed in the
// present modifier state, or 0.
int keep_key_command(const Zeti& z, int virtual_key, uint32_t key_data);
// The recording closed at exit.
void keep_stop(Zeti& z);

// The bytes from the latest clearing of the page (0x0C) on whose decoding, in a fresh
// decoder, gives the page `d` shows: the page with what it needs from before. Empty
// when no clearing within the kept bytes does (the page came in another way).
std::string keep_page_cept(const Keep& k, const Decoder& d);

}  // namespace zeti
