/*
 * Opens and closes the line and keeps the table that leads from a driver number to its operations
 * and state. transport_init must run first, as it fills the table that the other calls index.
 * line_open lets the chosen driver name the layer-2 protocol and then opens that protocol;
 * line_close undoes both and empties the queues. With no line open the number points to a driver
 * whose operations do nothing, so callers need no special case.
 */
#include "transport/transport.h"

namespace zeti {

namespace {

uint8_t none_open(Transport&, void*) {
  return kLayer2None;
}
bool none_done(Transport&, void*) {
  return true;
}
void none_poll(Transport&, void*) {}
uint16_t none_move(Transport&, void*, LineBlock&) {
  return 0;
}

void clear_queues(Transport& t) {
  queue_clear(t.received);
  queue_clear(t.presentation);
  queue_clear(t.send);
  queue_clear(t.transmit);
  cache_clear(t.block_cache);
}

const LineDriver& open_driver(const Transport& t) {
  return t.drivers[t.driver_number];
}

}  // namespace

const LineDriverOps kNoLineDriver = {"NONE",    none_open, none_done, none_done,
                                     none_poll, none_move, none_move};

// The operations are null if transport_init never ran. The driver closes while the queues and its
// own state still exist.
Transport::~Transport() {
  if (drivers[driver_number].ops)
    drivers[driver_number].ops->close(*this, drivers[driver_number].self);
  clear_queues(*this);
}

void transport_init(Transport& t, Decoder* decoder) {
  t.decoder = decoder;
  // Each slot first gets the empty driver, so a number without a driver of its own still has
  // operations to call.
  for (LineDriver& d : t.drivers) d = {&kNoLineDriver, nullptr};
  t.drivers[kDriverComm] = {&kSerialDriver, &t.serial};
  t.drivers[kDriverFossil] = {&kFossilDriver, &t.fossil};
  // Functions put in before this call are kept.
  if (!t.fossil.functions) t.fossil.functions = &t.fossil_termios;
  t.drivers[kDriverIsdnCapi] = {&kIsdnCapiDriver, &t.isdn};
  t.drivers[kDriverTcp] = {&kTcpModemDriver, &t.tcp};
  t.drivers[kDriverLogFile] = {&kLogFileDriver, &t.logfile};
  bih_init(t.bih, t.ring_present ? &t.ring : nullptr);
  ly2_reset(t);
}

bool line_online(const Transport& t) {
  return status_online(t.status);
}

bool line_datexj(const Transport& t) {
  return t.settings.line.datexj & 1;
}

TerminalMode line_terminal_mode(const Transport& t) {
  return t.decoder ? t.decoder->terminal_mode : TerminalMode::Cept;
}

uint8_t line_open(Transport& t) {
  uint8_t number = t.settings.line.driver;
  // An unknown number from the settings falls back to the empty driver instead of indexing past
  // the table.
  if (number >= kDriverCount || !t.drivers[number].ops) number = kDriverNone;
  t.driver_number = number;
  // Cleared before the driver opens, so that a text found afterwards comes from this attempt and
  // is not replaced by the general one.
  t.open_error.clear();
  t.open_error_shown = false;
  const LineDriver& d = open_driver(t);
  uint8_t layer = d.ops->open(t, d.self);
  if (layer > kLayer2Nul) layer = kLayer2None;
  if (layer == kLayer2None) {  // the line stays closed
    // NONE chosen on purpose is no error and leaves the text empty.
    if (t.settings.line.driver != kDriverNone && t.open_error.empty())
      t.open_error = d.ops == &kNoLineDriver ? "Dieser Treiber ist noch nicht eingebaut."
                                             : "Der Treiber meldet einen Fehler.";
    // From here on the line's calls reach the empty driver rather than the one that failed.
    t.driver_number = kDriverNone;
  }
  t.layer2 = layer;
  t.settings.line.layer2 = layer;
  layer2_protocol(layer).open(t);
  t.mode_text.clear();
  if (layer != kLayer2None) {
    t.mode_text = line_datexj(t) ? "CEPT " : "VT100 ";
    t.mode_text += layer2_protocol(layer).name;
  }
  return layer;
}

bool line_close(Transport& t) {
  // The entry is fetched before the number is reset below. The queues are emptied after both
  // closes, so blocks queued while closing go too.
  const LineDriver& d = open_driver(t);
  bool result = d.ops->close(t, d.self);
  layer2_protocol(t.layer2).close(t);
  clear_queues(t);
  t.driver_number = kDriverNone;
  t.layer2 = kLayer2None;
  return result;
}

void line_reset(Transport& t) {
  layer2_protocol(t.layer2).reset(t);
  clear_queues(t);
}

bool line_hang_up(Transport& t) {
  const LineDriver& d = open_driver(t);
  return d.ops->hang_up(t, d.self);
}

int line_wait_fd(const Transport& t) {
  const LineDriver& d = open_driver(t);
  if (d.ops == &kSerialDriver) return static_cast<const SerialPort*>(d.self)->fd;
  if (d.ops == &kTcpModemDriver) {
    const auto& tcp = *static_cast<const TcpModem*>(d.self);
    // During the dial the socket is no source of received data, and the tick watches its progress
    // instead.
    return tcp.phase == TcpPhase::Connected ? tcp.fd : -1;
  }
  if (d.ops == &kFossilDriver) {
    const auto& fossil = *static_cast<const FossilPort*>(d.self);
    return fossil.open && fossil.functions ? fossil.functions->wait_fd() : -1;
  }
  return -1;
}

uint32_t received_byte_count(Transport& t) {
  uint32_t n = t.received_byte_count;
  t.received_byte_count = 0;
  return n;
}

}  // namespace zeti
