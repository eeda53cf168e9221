// Provider resources: a provider's resource file (root\PROVIDER\SET.RES) loaded on
// its command, its dialogs shown modelessly, their controls pressed, released, added
// to and queried from the page stream, its programs started after the user agreed,
// and the replies handed to the main window, which sends them as typed text.
//
//   no provider -> provider open (no image: the file is missing or refused)
//     -> image loaded -> dialog shown and/or programs running
//     -> closed by another provider, US ! US, OK / Cancel / the close box, a reply
//        asking for it, or the program's end
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "download/dialog_template.h"
#include "download/download_target.h"
#include "download/resource_file.h"
#include "download/zrip_parser.h"
#include "platform/dialog_host.h"
#include "platform/program_runner.h"

namespace zeti {

// A reply for the line: a first text and a list of texts, and whether the provider is
// closed once they are on their way.
struct ZripReply {
  std::string text;
  std::vector<std::string> list;
  bool close = false;
};

struct ZripProgramSlot {
  int item = -1;  // 0 or -1: free
  int id = 0;     // the runner's id of the started program
};

constexpr size_t kZripProgramSlots = 8;
constexpr const char* kZripStandardSet = "STANDARD";

struct ZripState {
  ZripParser parser;
  std::string root;    // PATHNAME resolved
  std::string runner;  // RUNNER: the words that run a Windows program; empty: refused
  DialogHost* host = nullptr;
  ProgramRunner* programs = nullptr;

  std::string provider, set;  // empty: none
  ResourceFile image;
  bool loaded = false;
  bool modified = false;  // a dialog was moved: the file is written back on close
  Dialog* dialog = nullptr;
  int dialog_number = -1;     // the shown dialog's resource number
  int dialog_requested = -1;  // the item it was opened as (0: the first dialog)
  size_t dialog_offset = 0;   // of the shown dialog's template data in the image
  std::array<ZripProgramSlot, kZripProgramSlots> program_slots;
  DownloadTarget target;  // the resource flag and the pending provider's directory
  std::deque<ZripReply> replies;
  bool in_dialog = false;  // inside the dialog procedure
};

// Binds the parser's operations to the state.
void zrip_init(ZripState& z);

void zrip_open(ZripState& z, std::string_view provider, std::string_view set, uint16_t item);
void zrip_execute(ZripState& z, const ZripCommand& command, std::string_view parsed_provider,
                  std::string_view parsed_set);
// The dialog closed, the programs ended, a moved dialog written back, the image freed.
void zrip_close_provider(ZripState& z);
void zrip_close_dialog(ZripState& z);
// provider:* : the next downloaded file goes into the provider's directory.
void zrip_set_target(ZripState& z, std::string_view provider);

// The control table's answer to a query, false when there is none.
bool zrip_query(ZripState& z, uint16_t item, std::string& answer);

// The reply the main window sends next (message 1280); false when none waits.
bool zrip_take_reply(ZripState& z, ZripReply& reply);

// Where an owner-drawn control shows its bitmap in an item of w x h pixels: stretched
// to the item when the item is narrower or lower than the bitmap, else centred unscaled.
ItemRect zrip_bitmap_place(int item_width, int item_height, int bitmap_width, int bitmap_height);

}  // namespace zeti
