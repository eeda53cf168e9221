/*
 * Drives a serial line through a table of FOSSIL functions and offers it to the transport as
 * kFossilDriver. Opening searches the port, allocates the transfer buffers, sets the line and
 * marks the port open as its last step; poll, read, write and hang-up check that mark first. Reads
 * and writes pass through the port's own buffers in pieces of limited size. Any failure on the way
 * to an open line goes through refuse, which closes everything and records the reason. Hang-up
 * only lowers DTR, and a later poll has to raise it again.
 */
#include "transport/fossil_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "transport/transport.h"

namespace zeti {

namespace {

// The status poll and read report while the port is closed.
constexpr uint16_t kClosedStatus = kStatusIdle;

// The rate codes of bits 7 to 5 by setting index, and the names by code.
constexpr uint8_t kBaudCodes[kBaudCount] = {2, 3, 4, 5, 6, 7, 0, 1};
// Indexed by rate code, not by setting: code 0 is 19200 and code 2 is 300.
constexpr const char* kBaudNamesByCode[8] = {"19200", "38400", "300",  "600",
                                             "1200",  "2400",  "4800", "9600"};

void show(DialogHost* host, const std::string& text, const char* caption) {
  if (host) host->message_box(text, caption, {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
}

// The format must take exactly one int; a text longer than 95 characters is cut off.
std::string formatted(const char* format, int value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A buffer of the driver's memory; false when the budget does not cover it.
bool allocate(FossilPort& p, std::vector<uint8_t>& buffer, uint16_t size) {
  // A buffer that already exists is kept and not charged again, so a repeated search costs
  // nothing.
  if (!buffer.empty()) return true;
  // With a budget of 2100, the information record leaves 2081 and the receive buffer 31, so the
  // send buffer is refused. A negative budget means no limit and must not be counted down.
  if (p.memory_budget >= 0) {
    if (p.memory_budget < size) return false;
    p.memory_budget -= size;
  }
  buffer.assign(size, 0);
  return true;
}

void release_buffer(FossilPort& p, std::vector<uint8_t>& buffer) {
  // The size has to be credited before clear sets it to zero; an empty buffer credits nothing.
  if (p.memory_budget >= 0) p.memory_budget += static_cast<int32_t>(buffer.size());
  buffer.clear();
  buffer.shrink_to_fit();
}

int port_number(const Transport& t) {
  return t.settings.fossil.port & 7;
}

// Null when the transport has no ring, and fossil_open then installs no recorder.
MessageSizeRing* ring(Transport& t) {
  return t.ring_present ? &t.ring : nullptr;
}

// May be called on a closed port: the driver is left alone, but the information buffer of an
// earlier search is still freed.
bool fossil_close(Transport& t, void* self) {
  auto& p = *static_cast<FossilPort*>(self);
  if (p.open && p.functions) {
    p.open = false;
    // The recorder goes before the port is released, so the driver no longer holds a pointer to
    // the ring.
    if (p.extension) p.functions->install_recorder(port_number(t), nullptr);
    p.functions->release(port_number(t));
  }
  p.open = false;
  // Forgets a pending DTR rise, so a poll after the next open does not act on it.
  p.dtr_low = false;
  release_buffer(p, p.info_buffer);
  release_buffer(p, p.receive_buffer);
  release_buffer(p, p.send_buffer);
  return true;
}

// A failed open or search: the driver closed, the reason shown and kept for the shell.
bool refuse(Transport& t, FossilPort& p, DialogHost* host, const std::string& text,
            const char* caption) {
  // Closing also frees buffers from earlier steps, so a failed open leaves none allocated.
  fossil_close(t, &p);
  show(host, text, caption);
  t.open_error = text;
  // Tells the shell whether the user has already seen the text in a message box.
  t.open_error_shown = host != nullptr;
  return false;
}

uint8_t fossil_open(Transport& t, void* self) {
  auto& p = *static_cast<FossilPort*>(self);
  if (p.open) fossil_close(t, &p);
  if (!fossil_search(t, p, p.host)) return kLayer2None;
  if (!allocate(p, p.receive_buffer, kFossilBufferSize)) {
    refuse(t, p, p.host,
           formatted("Kein DOS-Speicher f\xfcr Fossil Empfangspuffer [%d]!", kFossilBufferSize),
           "GlobalDosAlloc");
    return kLayer2None;
  }
  if (!allocate(p, p.send_buffer, kFossilBufferSize)) {
    refuse(t, p, p.host,
           formatted("Kein DOS-Speicher f\xfcr Fossil Sendepuffer [%d]!", kFossilBufferSize),
           "GlobalDosAlloc");
    return kLayer2None;
  }
  const int port = port_number(t);
  // The search released the port at its end because it was not open yet, so it is initialised
  // again here.
  p.functions->initialise(port);
  p.functions->set_line(port, fossil_line_byte(t.settings.fossil));
  if (p.extension && ring(t)) p.functions->install_recorder(port, ring(t));
  // Set only after every step has succeeded; until then the other operations do nothing.
  p.open = true;
  p.dtr_low = false;
  // The search sets ISDN itself when it finds the extension, so such a driver ends up with BIH.
  return t.settings.fossil.isdn ? kLayer2Bih : kLayer2Ly2;
}

// DTR drops now and rises again from a later poll: the modem sees the hang-up while
// the program goes on.
bool fossil_hang_up(Transport& t, void* self) {
  auto& p = *static_cast<FossilPort*>(self);
  // A second hang-up while DTR is low changes nothing and does not extend the pause.
  if (!p.open || !line_online(t) || p.dtr_low) return true;
  p.functions->set_dtr(port_number(t), false);
  p.dtr_low = true;
  // With the clock at 10000 and a pause of 500 ms, the first poll at or after 10500 raises DTR.
  // Without polls it stays low.
  p.dtr_raise_ms = line_clock_ms(p.now_ms) + p.dtr_low_ms;
  return true;
}

void fossil_poll(Transport& t, void* self) {
  auto& p = *static_cast<FossilPort*>(self);
  if (!p.open) {
    t.status = kClosedStatus;
    return;
  }
  if (p.dtr_low && line_clock_ms(p.now_ms) >= p.dtr_raise_ms) {
    p.functions->set_dtr(port_number(t), true);
    p.dtr_low = false;
  }
  t.status = p.functions->status(port_number(t));
}

uint16_t fossil_read(Transport& t, void* self, LineBlock& block) {
  auto& p = *static_cast<FossilPort*>(self);
  if (!p.open) {
    t.status = kClosedStatus;
    return 0;
  }
  // Takes the free room in the block, at most 2048 bytes: 5000 free bytes still give a read of
  // 2048. The position must not lie beyond the limit.
  const uint16_t n =
      static_cast<uint16_t>(std::min<size_t>(block.limit - block.position, kFossilTransferMax));
  // The first two bytes stay unused, so 2048 data bytes exactly fill the rest of the 2050.
  uint8_t* buffer = p.receive_buffer.data() + 2;
  // A count above n is cut to n, so the copy cannot run past the block's limit.
  const uint16_t got = std::min(p.functions->read(port_number(t), buffer, n), n);
  std::memcpy(block.data() + block.position, buffer, got);
  block.position = static_cast<uint16_t>(block.position + got);
  t.status = p.functions->status(port_number(t));
  return got;
}

// The rest of the block is offered again while the driver takes something; a driver
// that takes nothing ends the step and the pump offers the rest on its next run.
uint16_t fossil_write(Transport& t, void* self, LineBlock& block) {
  auto& p = *static_cast<FossilPort*>(self);
  if (!p.open) return 0;
  uint16_t total = 0;
  uint8_t* buffer = p.send_buffer.data() + 2;
  // A block of 5000 bytes goes out as 2048, 2048 and 904 if the driver takes everything. After a
  // partial write the next piece starts at the first byte not taken.
  while (block.position != block.limit) {
    const uint16_t n =
        static_cast<uint16_t>(std::min<size_t>(block.limit - block.position, kFossilTransferMax));
    std::memcpy(buffer, block.data() + block.position, n);
    const uint16_t taken = std::min(p.functions->write(port_number(t), buffer, n), n);
    // Without this exit a full driver would keep the loop running forever.
    if (taken == 0) break;
    block.position = static_cast<uint16_t>(block.position + taken);
    total = static_cast<uint16_t>(total + taken);
  }
  return total;
}

// Low byte first; the caller makes sure that at + 1 lies inside the buffer.
uint16_t word_at(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

bool fossil_search(Transport& t, FossilPort& p, DialogHost* host) {
  if (!allocate(p, p.info_buffer, kFossilInfoSize))
    return refuse(t, p, host,
                  formatted("Kein DOS-Speicher f\xfcr Fossil-Info [%d]!", kFossilInfoSize),
                  "GlobalDosAlloc");
  const int port = port_number(t);
  // Cleared before the driver is asked, so a port without a driver does not keep the flag of the
  // previous one.
  p.extension = false;
  if (!p.functions || p.functions->initialise(port) != kFossilSignature) {
    // Fetched before refuse, which closes the port.
    const std::string reason = p.functions ? p.functions->failure() : std::string();
    const bool ok =
        refuse(t, p, host, formatted("Kein Fossil Treiber auf Port %d!", port), "FindFoss");
    // Appended afterwards because refuse overwrites open_error; the message box shows only the
    // short text.
    if (!reason.empty()) t.open_error += " " + reason;
    return ok;
  }
  // Wipes the previous record, so fields this driver does not fill read as zero.
  std::fill(p.info_buffer.begin(), p.info_buffer.end(), 0);
  p.functions->information(port, p.info_buffer.data(), kFossilInfoSize);
  p.identification = p.functions->identification(port);
  p.extension = p.functions->isdn_query(port) == kFossilIsdnSignature;
  // The recorder needs no copy into the ring here: install_recorder names the ring.
  if (p.extension) t.settings.fossil.isdn = 1;
  // A search outside an open keeps no device held: another program may use it.
  if (!p.open) p.functions->release(port);
  return true;
}

FossilInfo fossil_info(const FossilPort& p) {
  FossilInfo info;
  // Before the first search and after a close there is no record, and the zero defaults are
  // returned.
  if (p.info_buffer.size() < kFossilInfoSize) return info;
  info.fossil_revision = p.info_buffer[2];
  info.driver_revision = p.info_buffer[3];
  info.receive_size = word_at(p.info_buffer, 8);
  info.transmit_size = word_at(p.info_buffer, 12);
  info.line_parameters = p.info_buffer[18];
  info.identification = p.identification;
  return info;
}

// Rate index 3 has code 5, which gives 0xA0; with no parity, stop 0 and data 3 the byte is 0xA3,
// and even parity makes it 0xBB. A rate index out of range falls back to 2400.
uint8_t fossil_line_byte(const FossilSettings& s) {
  const uint8_t baud = s.baud < kBaudCount ? kBaudCodes[s.baud] : kBaudCodes[kBaud2400];
  uint8_t parity = 0;
  switch (s.parity) {
    case kParityEven: parity = 0x18; break;
    case kParityOdd: parity = 0x08; break;
    case kParityMark: parity = 0x10 | 0x04; break;
    default: break;
  }
  // One bit holds the choice, so every stop setting other than 0 gives the same byte.
  const uint8_t stop = s.stop != 0 ? 0x04 : 0;
  return static_cast<uint8_t>(baud << 5 | parity | stop | (s.data & 3));
}

const char* fossil_baud_name(uint8_t parameters) {
  // Shifting a byte right by 5 leaves 0 to 7, so the index always fits the table.
  return kBaudNamesByCode[parameters >> 5];
}

// Each function casts its self pointer to FossilPort, so this table must be used with such a port.
const LineDriverOps kFossilDriver = {"FOSSIL",    fossil_open, fossil_close, fossil_hang_up,
                                     fossil_poll, fossil_read, fossil_write};

}  // namespace zeti
