// Any messages from the CAPI through the ISDN driver: the input is cut into messages
// (a length byte, then that many bytes, the header's length word set to match),
// delivered by the simulated exchange between the steps of a call, with data written
// and read in between. The driver must never read outside a message nor stop
// answering the modem.
#include <algorithm>
#include <memory>
#include <string>

#include "transport/capi_exchange.h"
#include "transport/transport.h"

namespace {

struct Peer final : zeti::CapiPeer {
  uint16_t answer(zeti::CapiExchange&, const std::string&) override { return 0; }
  void received(zeti::CapiExchange&, const uint8_t*, size_t) override {}
};

void write(zeti::Transport& t, const std::string& s) {
  zeti::LineBlock* b = zeti::block_new(2048);
  std::copy(s.begin(), s.end(), b->data());
  b->limit = static_cast<uint16_t>(s.size());
  zeti::kIsdnCapiDriver.write(t, &t.isdn, *b);
  zeti::block_free(b);
}

void read(zeti::Transport& t) {
  zeti::LineBlock* b = zeti::block_new(32768);
  zeti::kIsdnCapiDriver.read(t, &t.isdn, *b);
  zeti::block_free(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto t = std::make_unique<zeti::Transport>();
  zeti::CapiExchange exchange;
  Peer peer;
  exchange.peer = &peer;
  zeti::transport_init(*t, nullptr);
  t->home = "/nonexistent-zeti-fuzz-home";
  t->settings.line.driver = zeti::kDriverIsdnCapi;
  t->isdn.api.binding = &exchange;
  if (!zeti::line_open(*t)) return 0;
  write(*t, "ATD123\r");
  size_t at = 0;
  for (int step = 0; at < size; ++step) {
    const size_t n = std::min<size_t>(data[at], size - at - 1);
    ++at;
    zeti::CapiMessage m(data + at, data + at + n);
    at += n;
    if (m.size() >= 2) zeti::capi_put_word(m.data(), 0, static_cast<uint16_t>(m.size()));
    if (m.size() >= 8) exchange.deliver(std::move(m));
    zeti::kIsdnCapiDriver.poll_status(*t, &t->isdn);
    if (step % 3 == 1) write(*t, step % 2 ? "\x01\x00page" : "AT\r");
    if (step % 5 == 2) zeti::line_hang_up(*t);
    read(*t);
  }
  zeti::line_close(*t);
  return 0;
}
