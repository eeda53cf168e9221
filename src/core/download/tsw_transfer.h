// Telesoftware: a file sent inside the page stream without acknowledgements, in
// blocks with a cyclic number 1..31, in one of two codings.
//
//   US 0x3E 0x27 0x40 0x43 0x22 0x41 (0x41 transparent | 0x42 3-in-4)   start
//   3-in-4:      US 0x3E n, groups of four bytes carrying three, up to the next US
//   transparent: in transparent data US 0x3E n, the bytes as they are, up to a US
//                where a parameter is expected or the next byte of the page stream
//   US 0x3E 0x33                                                        end of file
//
// The decoded bytes of a block are D-data: parameters (0x63 the file header with
// name, length, recovery offset, type and date) and a data unit whose remaining
// bytes are the file. The file is written as "<name>.part" and renamed when it is
// closed with the announced length; a broken transfer keeps the ".part" name.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "download/download_target.h"
#include "download/download_write.h"

namespace zeti {

struct Decoder;
struct TswTransfer;
using TswByteFn = void (*)(TswTransfer&, Decoder&, uint8_t);

constexpr size_t kTswBlockSize = 2048;

struct TswTransfer {
  std::string directory;  // section TSW, PATH resolved
  // A provider's directory instead, while it is active; cleared when a file is closed.
  DownloadTarget* target = nullptr;
  std::string file_directory;  // where the current file goes
  // The file steps; tests put failing ones here to play a full disk.
  DownloadWriteFn write = nullptr;
  FreeSpaceFn free_space = nullptr;
  DownloadOpenFn on_open = nullptr;  // the composition root shows pictures
  void* on_open_context = nullptr;
  int32_t unread = -1;  // the counter on_open hands over

  bool active = false;  // set up by the first start sequence
  uint32_t received = 0, file_length = 0;
  bool changed = false;
  int fd = -1;
  std::string part_path, final_path;
  int64_t written = -1;
  bool failed = false;  // nothing more of this file is written
  bool awaiting_first_block = false;
  uint8_t block[kTswBlockSize];
  uint16_t block_count = 0;
  uint8_t expected_block = 1, current_block = 0;
  uint8_t shown_block = 0;  // the block number the window shows
  bool transparent = false;
  uint8_t held = 0, phase = 0;
  uint8_t start_step = 0;
  uint16_t skip = 0;
  TswByteFn unit = nullptr;  // D-data: null reads a parameter identifier
  // The header.
  uint16_t header_left = 0;
  uint8_t header_pi = 0, value_left = 0, value_index = 0;
  std::string file_name, type, date_digits;
  uint32_t recovery = 0;

  std::string abort_keys;  // to send at once (the composition root does)
  std::vector<std::string> log;
  std::vector<std::string> files;  // "+ NAME" complete, "- NAME" not
};

// Attaches the transfer to the decoder's US 0x3E unit.
void tsw_attach(TswTransfer& t, Decoder& d);

// The window closed: the abort keys are queued (also without an open file), an open
// file is closed and keeps its ".part" name.
void tsw_close(TswTransfer& t);

// "DD.MM.CCYY hh:mm:ss" of the digits YYMMDDhhmmss (CC 19 from year digit '8' on).
std::string tsw_date_text(const std::string& digits);

}  // namespace zeti
