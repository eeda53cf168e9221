// The line transport: four block queues between the line driver, the layer-2
// protocol and the decoder, the line status word and the I/O pump. One record holds
// it all; the caller owns it and runs pump_line on every timer tick.
//
//   driver read -> received -> layer-2 receive -> presentation -> decoder feed
//   send_text/send_raw/send_byte -> send -> layer-2 transmit -> transmit -> driver write
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "decoder/decoder.h"
#include "transport/bih.h"
#include "transport/fossil_driver.h"
#include "transport/fossil_termios.h"
#include "transport/isdn_capi_driver.h"
#include "transport/layer2.h"
#include "transport/line_block.h"
#include "transport/line_driver.h"
#include "transport/line_status.h"
#include "transport/logfile_driver.h"
#include "transport/ly2.h"
#include "transport/serial_driver.h"
#include "transport/tcp_modem_driver.h"
#include "transport/transport_settings.h"

namespace zeti {

// The decoder's share of one pump run: a tick ends after this many bytes or this much
// drawing (Renderer::work), whichever comes first, and the rest waits in the
// presentation queue for the next tick. A tick then stays well below 50 ms with any
// stream (repeats that fill the page, format switches) while a normal page of a few
// kilobytes is still decoded in one tick.
constexpr uint32_t kFeedBytesPerRun = 32768;
constexpr uint32_t kFeedWorkPerRun = 50000;
// Received bytes the decoder has not taken yet beyond which the driver is not read.
constexpr size_t kReadAheadBytes = 65536;

// Called with every run of bytes the decoder takes, in the order it takes them (a
// session recording, the bytes of the page being kept).
using FedBytesFn = void (*)(void* context, const uint8_t* bytes, size_t count);

struct Transport {
  TransportSettings settings;
  Decoder* decoder = nullptr;  // fed by the pump; nothing is decoded while null
  std::string home;            // the Zeti home, for ".\" file names

  std::array<LineDriver, kDriverCount> drivers{};
  uint8_t driver_number = kDriverNone;  // the driver line_open opened
  uint8_t layer2 = kLayer2None;         // the protocol the driver chose

  BlockQueue received, presentation, send, transmit;

  uint16_t status = 0;           // the line status word (line_status.h)
  uint16_t previous_status = 0;  // after the previous pump run
  uint16_t changed = 0;          // previous XOR current
  uint8_t pump_depth = 0;
  bool dialling = false;  // the shell is dialling: a carrier change then means online
  uint32_t feed_bytes_per_run = kFeedBytesPerRun;
  uint32_t feed_work_per_run = kFeedWorkPerRun;
  uint32_t fed_this_run = 0;         // bytes decoded in the current pump run
  uint32_t received_byte_count = 0;  // bytes read from the driver; the shell clears it

  bool log_replay = false;        // set while the log-file driver is open
  bool vt100_national = false;    // the German national variant of VT100 mode is shown (the
                                  // shell keeps it with the decoder's)
  std::string mode_text;          // the status line's MODE field, set by line_open
  std::string open_error;         // why line_open could not open the driver (German), or empty
  bool open_error_shown = false;  // the driver showed open_error in a message box itself

  MessageSizeRing ring;
  bool ring_present = true;
  BihReceiver bih;
  Ly2Receiver ly2;
  LogFileDriver logfile;
  TcpModem tcp;
  SerialPort serial;
  FossilPort fossil;
  FossilTermios fossil_termios;  // the FOSSIL functions unless a test put others in
  IsdnCapi isdn;  // the binding is set by whoever has one (tests: the simulated exchange)

  FedBytesFn on_fed = nullptr;
  void* on_fed_context = nullptr;

  int32_t block_budget = -1;  // blocks that may still be allocated; negative: no limit
  BlockCache block_cache;     // spare blocks while the line is busy

  Transport() = default;
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;
  ~Transport();
};

// Sets up the driver table and the layer-2 state; the decoder may be null.
void transport_init(Transport& t, Decoder* decoder);

bool line_online(const Transport& t);
bool line_datexj(const Transport& t);
TerminalMode line_terminal_mode(const Transport& t);

// Opens the driver named by settings.line.driver; its result becomes the layer-2
// number (also stored in settings.line.layer2) and the MODE text is set. Returns
// the layer-2 number, 0 when the driver could not be opened (open_error then says why,
// unless the driver is NONE).
uint8_t line_open(Transport& t);
// Closes driver and layer 2 and drops every queued block. The driver's result.
bool line_close(Transport& t);
// Layer-2 reset and every queued block dropped; run when a call is dialled.
void line_reset(Transport& t);
bool line_hang_up(Transport& t);

// One pump run: poll, then move everything that can move. Returns the status bits
// that changed since the previous run (t.previous_status and t.status hold both).
// A nested run (from inside a driver's wait) only refreshes the snapshot.
uint16_t pump_line(Transport& t);

// The pump's single steps, each returning the bytes it moved.
uint16_t driver_read_step(Transport& t);
uint16_t layer2_receive_step(Transport& t);
uint16_t layer2_transmit_step(Transport& t);
uint16_t driver_write_step(Transport& t);
// Leaves the cells it changed waiting to be drawn (text runs, then each byte the runs
// leave through the current state); pump_line ends with decode_finish.
uint32_t decoder_feed(Transport& t);

// Queues text to send (type 1). With translate the Windows characters become CEPT
// codes (SendCodeTable); on a videotex line in VT100 mode the videotex function keys
// become their VT100 codes instead. Returns the bytes queued.
uint32_t send_text(Transport& t, const uint8_t* bytes, size_t length, bool translate);
// Queues bytes unchanged (type 2). Returns the bytes queued.
uint32_t send_raw(Transport& t, const uint8_t* bytes, size_t length);
// Online: send_text of the bytes, untranslated. Offline: each byte straight to the
// driver's write, past the queues, so modem commands reach an idle line.
uint16_t send_bytes(Transport& t, const uint8_t* bytes, size_t count);
uint16_t send_byte(Transport& t, uint8_t byte);
// send_bytes, then one transmit step and one write step (acknowledgements: DLE and the
// alternating character leave in one block).
uint16_t send_bytes_flush(Transport& t, const uint8_t* bytes, size_t count);
uint16_t send_byte_flush(Transport& t, uint8_t byte);

// The file descriptor the open driver waits on for received data (the serial device,
// the TCP connection, the FOSSIL functions' device), -1 when it has none. Readable
// means a pump run finds bytes to read; the descriptor changes with line_open,
// line_close and the TCP dial.
int line_wait_fd(const Transport& t);

// The decoder is behind: the pump leaves received data in the driver for now.
bool line_read_held(const Transport& t);

// The bytes read since the last call, and the count cleared.
uint32_t received_byte_count(Transport& t);

// One entry of SendCodeTable: prefix (0 for none) and code.
struct SendCode {
  uint8_t prefix;
  uint8_t code;
};
SendCode send_code(uint8_t windows_char);

}  // namespace zeti
