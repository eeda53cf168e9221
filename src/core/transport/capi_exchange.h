// A simulated ISDN exchange behind the CAPI 1.1 binding: one controller, one call at
// a time, the far end a `CapiPeer` of the caller's (a scripted videotex centre in the
// tests). It answers the requests of an outgoing call, a local disconnect and a
// remote one with the confirmations and indications of CAPI 1.1, hands the peer what
// DATA_B3_REQ carries and delivers the peer's data as DATA_B3_IND, at most
// B3DATABLOCKS of them unanswered. Faults are injected by info code: a request's
// confirmation carrying a code, a refused call (busy), a full queue.
//
//   idle --CONNECT_REQ--> CONNECT_CONF, CONNECT_ACTIVE_IND (or DISCONNECT_IND cause)
//        --SELECT_B2/B3--> CONF --CONNECT_B3_REQ--> CONF, CONNECT_B3_ACTIVE_IND
//        --CONNECT_B3_ACTIVE_RESP--> data both ways
//        --DISCONNECT_B3_REQ--> CONF, DISCONNECT_B3_IND --DISCONNECT_REQ--> CONF,
//          DISCONNECT_IND --DISCONNECT_RESP--> idle
//   remote hang-up: DISCONNECT_B3_IND, then the same DISCONNECT_REQ steps.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "transport/capi_binding.h"
#include "transport/capi_message.h"

namespace zeti {

class CapiExchange;

// The far end of the calls.
class CapiPeer {
 public:
  virtual ~CapiPeer() = default;
  // A call to `number` (its digits): 0 takes it, anything else is the cause the
  // caller is told (0x34bb busy).
  virtual uint16_t answer(CapiExchange& exchange, const std::string& number) = 0;
  // The B channel is up.
  virtual void connected(CapiExchange&) {}
  // The bytes of one DATA_B3_REQ.
  virtual void received(CapiExchange& exchange, const uint8_t* data, size_t length) = 0;
  // The B channel went down (either side).
  virtual void disconnected(CapiExchange&) {}
};

class CapiExchange final : public CapiBinding {
 public:
  bool installed() const override { return true; }
  uint16_t register_application(CapiMemory& memory, uint32_t buffer, uint16_t messages,
                                uint16_t connections, uint16_t blocks, uint16_t length) override;
  uint16_t release(uint16_t application) override;
  uint16_t put_message(CapiMemory& memory, uint16_t application, uint32_t message) override;
  uint16_t get_message(CapiMemory& memory, uint16_t application, uint32_t& message) override;
  uint16_t get_manufacturer(CapiMemory& memory, uint32_t buffer) override;
  uint16_t get_version(CapiMemory& memory, uint32_t buffer) override;
  uint16_t get_serial_number(CapiMemory& memory, uint32_t buffer) override;

  CapiPeer* peer = nullptr;  // null: every call ends with 0x34b5 (no far end)
  // Faults: the confirmation of a request with this command carries the code.
  std::map<uint8_t, uint16_t> conf_faults;
  uint16_t refuse_puts = 0;       // so many puts answered 0x1005 (queue full)
  bool hold = false;              // nothing is delivered while set (a slow exchange)
  uint16_t last_application = 0;  // the identifier given by the latest registration

  // Everything put by the application and delivered to it, in order.
  std::vector<CapiMessage> put_log, delivered_log;

  // The state of the one call.
  uint16_t application = 0;
  uint16_t plci = 0, ncci = 0;
  bool b3_active = false;

  // What the far end does.
  void send(const uint8_t* data, size_t length);  // one DATA_B3_IND
  void send(const std::string& data) {
    send(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  }
  void hang_up();  // DISCONNECT_B3_IND; the D channel stays for DISCONNECT_REQ
  // Queues a message for the application as it stands (its application id set).
  void deliver(CapiMessage m);

 private:
  struct Outgoing {
    CapiMessage message;
    std::vector<uint8_t> data;  // DATA_B3_IND: its bytes, placed when delivered
    bool raw = false;           // delivered as it stands
  };
  void queue(CapiMessage m, std::vector<uint8_t> data = {});
  void confirm(const uint8_t* req, uint16_t length, uint16_t info, uint16_t id2 = 0);
  void disconnect_b3(uint16_t info);
  uint16_t fault(uint8_t command) const;
  uint16_t request(CapiMemory& memory, const uint8_t* m);
  void response(const uint8_t* m);

  std::deque<Outgoing> outgoing_;
  uint32_t buffer_ = 0;
  uint16_t messages_ = 0, connections_ = 0, blocks_ = 0, length_ = 0;
  uint16_t message_slot_ = 0, data_slot_ = 0;
  uint16_t unanswered_data_ = 0;
  uint16_t numbers_ = 0;  // message numbers of indications
  uint16_t next_application_ = 1;
};

}  // namespace zeti
