/*
 * Plays the exchange for one application and one call, entirely inside the calls made to it. A put
 * request queues its confirmation and then the indications that follow from it; a put response
 * moves the call state on. The application fetches the queue's front message, which is copied into
 * its registration buffer at that moment. Peer callbacks run during put, release or hang-up, so
 * what a peer sends from them lines up behind the messages already queued.
 */
#include "transport/capi_exchange.h"

#include <cstring>

namespace zeti {

namespace {

constexpr uint16_t kPlci = 0x0101;  // controller 1, call 1
constexpr uint16_t kNcci = 0x0201;
constexpr uint16_t kInfoNoPeer = 0x34b5;
constexpr uint16_t kInfoController = 0x2001;
constexpr uint16_t kInfoPlci = 0x2002;
constexpr uint16_t kInfoNcci = 0x2003;
constexpr uint16_t kInfoUnsupported = 0x3203;

void copy_text(CapiMemory& memory, uint32_t buffer, const char* text) {
  uint8_t* p = capi_memory_at(memory, buffer, kCapiTextSize);
  if (!p) return;
  // Clearing all 65 bytes and copying at most 64 leaves a zero at the end even when the text is
  // too long.
  std::memset(p, 0, kCapiTextSize);
  std::strncpy(reinterpret_cast<char*>(p), text, kCapiTextSize - 1);
}

// The digits of a called party number struct (length byte, 0x81, digits).
std::string called_digits(const uint8_t* m, uint16_t length) {
  std::string digits;
  if (length <= 18) return digits;
  // The length byte also counts the 0x81 after it: with 4 there, `end` is 22 and the digits are
  // bytes 19 to 21. The loop also stops at the message's end, should the length byte claim more.
  const uint16_t end = static_cast<uint16_t>(18 + m[17]);  // past the last digit
  for (uint16_t i = 19; i < end && i < length; ++i) digits += static_cast<char>(m[i]);
  return digits;
}

}  // namespace

uint16_t CapiExchange::register_application(CapiMemory& memory, uint32_t buffer, uint16_t messages,
                                            uint16_t connections, uint16_t blocks,
                                            uint16_t length) {
  if (application != 0 || messages == 0 || connections == 0 || blocks == 0 || length == 0) return 0;
  // Data blocks come first, then message slots of 180 bytes. One connection with 7 blocks of 130
  // bytes and 32 messages needs 910 + 5760 = 6670 bytes, all in one memory block.
  const uint32_t size = uint32_t(connections) * blocks * length + uint32_t(messages) * 180;
  if (!capi_memory_at(memory, buffer, size)) return 0;
  buffer_ = buffer;
  messages_ = messages;
  connections_ = connections;
  blocks_ = blocks;
  length_ = length;
  application = next_application_++;
  last_application = application;
  outgoing_.clear();
  plci = ncci = 0;
  b3_active = false;
  unanswered_data_ = 0;
  return application;
}

uint16_t CapiExchange::release(uint16_t id) {
  if (id == 0 || id != application) return kCapiInfoApplicationId;
  // The peer is told while the call state still stands. Anything it sends in reply is dropped when
  // the queue is cleared below.
  if (b3_active && peer) peer->disconnected(*this);
  application = 0;
  plci = ncci = 0;
  b3_active = false;
  outgoing_.clear();
  return 0;
}

void CapiExchange::queue(CapiMessage m, std::vector<uint8_t> data) {
  capi_put_word(m.data(), 2, application);
  // Indications get a running number of their own; confirmations bypass this method because they
  // repeat the request's number.
  capi_put_word(m.data(), 6, numbers_++);
  outgoing_.push_back({std::move(m), std::move(data)});
}

// A confirmation with the request's message number and identifier, `id2` after it
// where the layout has a second one, and the info code.
void CapiExchange::confirm(const uint8_t* req, uint16_t length, uint16_t info, uint16_t id2) {
  CapiMessage c = capi_message(length, application, req[4], kCapiConf, capi_word(req, 6));
  const uint8_t command = req[4];
  if (command == kCapiConnect) {
    capi_put_word(c.data(), 8, info ? 0 : kPlci);
    capi_put_word(c.data(), 10, info);
  } else if (command == kCapiConnectB3) {
    capi_put_word(c.data(), 8, capi_word(req, 8));
    capi_put_word(c.data(), 10, id2);
    capi_put_word(c.data(), 12, info);
  } else if (command == kCapiDataB3) {
    capi_put_word(c.data(), 8, capi_word(req, 8));
    // The request's one-byte block number is handed back so that the application can tell which
    // data was confirmed. It moves the info code to the odd offset 11.
    c[10] = req[16];
    capi_put_word(c.data(), 11, info);
  } else {
    capi_put_word(c.data(), 8, capi_word(req, 8));
    capi_put_word(c.data(), 10, info);
  }
  outgoing_.push_back({std::move(c), {}});
}

uint16_t CapiExchange::fault(uint8_t command) const {
  // The entry is not used up: requests with this command carry the code until it is taken out of
  // the map.
  const auto f = conf_faults.find(command);
  return f == conf_faults.end() ? 0 : f->second;
}

void CapiExchange::disconnect_b3(uint16_t info) {
  CapiMessage ind = capi_message(13, application, kCapiDisconnectB3, kCapiInd, 0);
  capi_put_word(ind.data(), 8, ncci);
  capi_put_word(ind.data(), 10, info);
  queue(std::move(ind));
  // `b3_active` falls after the callback, so the peer still sees the channel as up there. `ncci`
  // stays until the application answers the indication.
  if (b3_active && peer) peer->disconnected(*this);
  b3_active = false;
}

uint16_t CapiExchange::request(CapiMemory& memory, const uint8_t* m) {
  const uint8_t command = m[4];
  const uint16_t length = capi_word(m, 0);
  const uint16_t id = capi_word(m, 8);
  // An injected fault comes first, as the checks below run only while `info` is 0. Errors travel
  // in the confirmation, so the put itself returns 0 even for a refused request.
  uint16_t info = fault(command);
  switch (command) {
    case kCapiConnect: {
      if (!info && m[8] != 0) info = kInfoController;
      if (!info && plci) info = kInfoUnsupported;  // one call at a time
      confirm(m, 12, info);
      if (info) return 0;
      // Set before the peer is asked, and kept even if it refuses the call. Another CONNECT_REQ
      // gets 0x3203 until the application has answered the DISCONNECT_IND.
      plci = kPlci;
      const uint16_t cause = peer ? peer->answer(*this, called_digits(m, length)) : kInfoNoPeer;
      if (cause) {
        CapiMessage ind = capi_message(12, application, kCapiDisconnect, kCapiInd, 0);
        capi_put_word(ind.data(), 8, plci);
        capi_put_word(ind.data(), 10, cause);
        queue(std::move(ind));
      } else {
        CapiMessage ind = capi_message(11, application, kCapiConnectActive, kCapiInd, 0);
        capi_put_word(ind.data(), 8, plci);  // and an empty connected address
        queue(std::move(ind));
      }
      return 0;
    }
    case kCapiSelectB2Protocol:
    case kCapiSelectB3Protocol:
    case kCapiListenB3:
      // The second test is for the idle state, where `plci` is 0 and a request with identifier 0
      // would otherwise match.
      if (!info && (id != plci || !plci)) info = kInfoPlci;
      confirm(m, 12, info);
      return 0;
    case kCapiConnectB3: {
      if (!info && (id != plci || !plci)) info = kInfoPlci;
      confirm(m, 14, info, info ? 0 : kNcci);
      if (info) return 0;
      // The channel has its identifier now, but data is refused until the response to the
      // indication below sets `b3_active`.
      ncci = kNcci;
      CapiMessage ind = capi_message(11, application, kCapiConnectB3Active, kCapiInd, 0);
      capi_put_word(ind.data(), 8, ncci);  // and an empty NCPI
      queue(std::move(ind));
      return 0;
    }
    case kCapiDataB3: {
      if (!info && (id != ncci || !b3_active)) info = kInfoNcci;
      // Confirmed before the peer gets the bytes, so that data it sends back from `received` comes
      // after the confirmation.
      confirm(m, 13, info);
      if (!info && peer) {
        const uint8_t* data = capi_memory_at(memory, capi_dword(m, 12), capi_word(m, 10));
        // The pointer leads straight into the application's memory, so a peer must copy what it
        // wants to keep.
        if (data) peer->received(*this, data, capi_word(m, 10));
      }
      return 0;
    }
    case kCapiDisconnectB3:
      // An identifier is enough here, so a channel that is not yet active can be taken down too.
      if (!info && (id != ncci || !ncci)) info = kInfoNcci;
      confirm(m, 12, info);
      if (!info) disconnect_b3(0);
      return 0;
    case kCapiDisconnect: {
      if (!info && (id != plci || !plci)) info = kInfoPlci;
      confirm(m, 12, info);
      if (info) return 0;
      // An open B channel goes down first, so its indication is queued ahead of the DISCONNECT_IND
      // for the call.
      if (b3_active) disconnect_b3(0x3305);
      CapiMessage ind = capi_message(12, application, kCapiDisconnect, kCapiInd, 0);
      capi_put_word(ind.data(), 8, plci);
      queue(std::move(ind));
      return 0;
    }
    default: confirm(m, 12, kInfoUnsupported); return 0;
  }
}

void CapiExchange::response(const uint8_t* m) {
  switch (m[4]) {
    case kCapiConnectB3Active:
      b3_active = true;
      if (peer) peer->connected(*this);
      break;
    case kCapiDataB3:
      // The test keeps the count from wrapping below 0 on a surplus response, which would block
      // further data.
      if (unanswered_data_) --unanswered_data_;
      break;
    case kCapiDisconnectB3: ncci = 0; break;
    case kCapiDisconnect: plci = ncci = 0; break;
    default: break;
  }
}

uint16_t CapiExchange::put_message(CapiMemory& memory, uint16_t id, uint32_t message) {
  if (id == 0 || id != application) return kCapiInfoApplicationId;
  const uint8_t* m = capi_memory_at(memory, message, kCapiHeaderSize);
  const uint16_t length = m ? capi_word(m, 0) : 0;
  // Ten bytes are the least that holds the identifier word at offset 8, which `request` reads for
  // every command.
  if (length < 10 || !capi_memory_at(memory, message, length)) return 0x1003;
  if (refuse_puts) {
    // Counts only well-formed messages of the registered application; a refused one is not logged.
    --refuse_puts;
    return kCapiInfoQueueFull;
  }
  put_log.emplace_back(m, m + length);
  if (m[5] == kCapiReq) return request(memory, m);
  if (m[5] == kCapiResp) {
    response(m);
    return 0;
  }
  return 0x1004;
}

uint16_t CapiExchange::get_message(CapiMemory& memory, uint16_t id, uint32_t& message) {
  if (id == 0 || id != application) return kCapiInfoApplicationId;
  if (outgoing_.empty() || hold) return kCapiInfoQueueEmpty;
  Outgoing& next = outgoing_.front();
  CapiMessage& m = next.message;
  const bool data = m[4] == kCapiDataB3 && m[5] == kCapiInd && !next.raw;
  // With 7 blocks the eighth unanswered indication waits, and everything behind it waits too, so
  // the order holds. Blocks are reused in turn, so without this limit new data would overwrite a
  // block still being read.
  if (data && unanswered_data_ >= blocks_) return kCapiInfoQueueEmpty;  // until answered
  if (data) {
    // The data goes into the next block of the registration buffer.
    const uint16_t slot = static_cast<uint16_t>(data_slot_++ % blocks_);
    // With blocks of 130 bytes, slot 2 starts 260 bytes in: a buffer at 0x2000:0000 gives
    // 0x2010:0004.
    const uint32_t at = capi_address_add(buffer_, uint32_t(slot) * length_);
    uint8_t* p = capi_memory_at(memory, at, static_cast<uint32_t>(next.data.size()));
    if (!p) return 0x1007;
    if (!next.data.empty()) std::memcpy(p, next.data.data(), next.data.size());
    capi_put_word(m.data(), 10, static_cast<uint16_t>(next.data.size()));
    capi_put_dword(m.data(), 12, at);
    m[16] = static_cast<uint8_t>(slot);
    ++unanswered_data_;
  }
  // The message itself goes into the next message slot behind the data blocks.
  const uint32_t messages_at = uint32_t(connections_) * blocks_ * length_;
  const uint16_t slot = static_cast<uint16_t>(message_slot_++ % messages_);
  // With 7 blocks of 130 bytes, message slot 1 starts at 910 + 180 = 1090. Slots are reused after
  // `messages_` deliveries, so a message must be read before then.
  message = capi_address_add(buffer_, messages_at + uint32_t(slot) * 180);
  uint8_t* p = capi_memory_at(memory, message, static_cast<uint32_t>(m.size()));
  if (!p) return 0x1007;
  std::memcpy(p, m.data(), m.size());
  // Logged with the data's length and address filled in, as the application sees it.
  delivered_log.push_back(m);
  outgoing_.pop_front();
  return 0;
}

uint16_t CapiExchange::get_manufacturer(CapiMemory& memory, uint32_t buffer) {
  copy_text(memory, buffer, "Simulierte Vermittlung (keine ISDN-Karte)");
  return 0;
}

uint16_t CapiExchange::get_version(CapiMemory& memory, uint32_t buffer) {
  copy_text(memory, buffer, "1.1");
  return 0;
}

uint16_t CapiExchange::get_serial_number(CapiMemory& memory, uint32_t buffer) {
  copy_text(memory, buffer, "0000001");
  return 0;
}

void CapiExchange::send(const uint8_t* data, size_t length) {
  if (!b3_active) return;
  // One message carries at most a data block.
  while (length > 0) {
    // 300 bytes with blocks of 130 go out as 130, 130 and 40. The loop ends because registration
    // refuses a block length of 0.
    const size_t n = length < length_ ? length : length_;
    CapiMessage ind = capi_message(19, application, kCapiDataB3, kCapiInd, 0);
    capi_put_word(ind.data(), 8, ncci);
    queue(std::move(ind), std::vector<uint8_t>(data, data + n));
    data += n;
    length -= n;
  }
}

void CapiExchange::deliver(CapiMessage m) {
  capi_put_word(m.data(), 2, application);
  // Marked raw, so a DATA_B3_IND given here keeps its own length and pointer and is not held back
  // by the limit on unanswered data.
  outgoing_.push_back({std::move(m), {}, true});
}

void CapiExchange::hang_up() {
  // Without an active channel nothing is queued, so a second hang-up has no effect.
  if (b3_active) disconnect_b3(0);
}

}  // namespace zeti
