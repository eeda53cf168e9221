// The File-Interchange-Format download: a file sent block by block in transparent
// data, each block acknowledged by a continue or restart code the provider put in the
// header, typed back like keys at the host's next prompt.
//
//   US 0x29 'Q' (ordinary stream) --> block prefix: H (2), D (2), most significant first
//     --> header: PI, LI (0: the next byte is the length, but for 0x83/0x84), value
//     --> data (D bytes, CRC-16 over them) or drop (a block that is not the expected one)
//     --> CONT / REST / SKIP (pressed by the program in the automatic mode)
//     --> reply pending (sent at the host's next DCT) --> next announcement
//
// A file is written under "<name>.part" and gets its name only when it is complete
// and its checksum (when the header gave one) holds; so a broken transfer never looks
// complete. The name from the line keeps only its last path component (fif_safe_name).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "download/download_target.h"
#include "download/download_write.h"
#include "download/lzh_decoder.h"
#include "download/rpt_decoder.h"

namespace zeti {

struct Decoder;
struct FifTransfer;
using FifByteFn = void (*)(FifTransfer&, Decoder&, uint8_t);

constexpr size_t kFifDataSize = 2048;

// A button of the window.
enum class FifButton : uint8_t { None, Cont, Rest, Skip };
constexpr uint8_t kFifRpt = 0x40, kFifLzh = 0x4F;

struct FifTransfer {
  // Configuration (section FIF).
  std::string directory;  // where files are stored, created when missing
  // A provider's directory instead, while it is active (a closed file leaves it set).
  DownloadTarget* target = nullptr;
  std::string file_directory;  // where the current file goes
  bool automatic = true;       // CONT, REST and SKIP pressed by the program
  // The file steps; tests put failing ones here to play a full disk.
  DownloadWriteFn write = nullptr;
  FreeSpaceFn free_space = nullptr;
  DownloadOpenFn on_open = nullptr;  // the composition root shows pictures
  void* on_open_context = nullptr;
  int32_t unread = -1;  // the counter on_open hands over

  bool active = false;  // set up by the first announcement
  uint32_t position = 0, file_length = 0;
  bool changed = false;
  int fd = -1;
  std::string part_path, final_path;
  bool awaiting_start = false;
  int32_t header_remaining = 0, data_remaining = 0;
  FifByteFn handler = nullptr;  // the block's byte routine
  uint8_t data[kFifDataSize];
  uint16_t data_count = 0;
  bool data_overflow = false;  // D above the buffer: the block is refused

  // Header parameters.
  uint8_t pi = 0;  // the parameter being read
  uint16_t value_left = 0, value_index = 0;
  uint32_t transfer_id = 0;
  uint16_t expected_block = 1, block_number = 0, block_total = 0;
  std::string restart_code, continue_code;
  uint16_t crc16 = 0, block_crc = 0;
  bool crc_present = false;
  std::string file_name, date_digits, coding, destination, user_information;
  uint32_t header_length = 0, recovery_offset = 0;
  uint8_t compression = 0x41;
  uint32_t crc32 = 0xFFFFFFFF, file_checksum = 0xFFFFFFFF;
  bool checksum_given = false;

  std::unique_ptr<RptDecoder> rpt;
  std::unique_ptr<LzhDecoder> lzh;
  int64_t written = -1;  // bytes in the file; -1 when none is open
  bool write_failed = false;

  // Buttons the user may press (with the automatic mode off), and the one to press
  // next, which the window gives the focus (and then clears).
  bool can_cont = false, can_rest = false, can_skip = false;
  FifButton focus = FifButton::None;

  // The reply for the host, handed to the session's DCT reply (fif_take_reply).
  std::string reply;

  std::string log_line;            // being assembled, at most 127 characters
  std::vector<std::string> log;    // finished lines
  std::vector<std::string> files;  // "+ NAME" complete, "- NAME" not
};

// Attaches the transfer to the decoder's US 0x29 unit.
void fif_attach(FifTransfer& f, Decoder& d);

// The buttons; each acts only while enabled.
void fif_cont(FifTransfer& f, Decoder& d);
void fif_rest(FifTransfer& f, Decoder& d);
void fif_skip(FifTransfer& f, Decoder& d);

// The reply a button (or the automatic mode) made, empty when there is none; cleared
// when taken. The session sends it at the next DCT, translated like typed keys.
std::string fif_take_reply(FifTransfer& f);

// The window closed: an open file is closed (kept as ".part") and the abort keys NAK
// NAK INI INI are returned for sending at once; a pending reply is cleared.
std::string fif_close(FifTransfer& f);

// The file name as it is stored: the part after the last '/', '\\' or ':', control
// and non-ASCII bytes as '_', never empty, "." or "..", a device name gets a leading
// '_'; at most 250 bytes so that ".part" fits.
std::string fif_safe_name(const std::string& name);

}  // namespace zeti
