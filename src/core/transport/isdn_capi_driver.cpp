/*
 * Runs the calls and data transfer of an ISDN line by matching each CAPI message against the
 * script of the running operation. Commands and hang-ups only record an operation in IsdnCapi; the
 * polls then send its requests, fetch the CAPI's messages and answer them. Incoming data and modem
 * texts share one queue, which the read side empties, while outgoing data occupies numbered slots
 * until the CAPI confirms them. Opening must succeed before anything can be sent, and closing
 * returns the registration, the memory and the call state.
 */
#include "transport/isdn_capi_driver.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>

#include "config/program_path.h"
#include "platform/atomic_file.h"
#include "platform/file_io.h"
#include "transport/bih.h"
#include "transport/transport.h"

namespace zeti {

namespace {

constexpr const char* kCaption = "COMMON-ISDN-API";
constexpr const char* kMemoryCaption = "GlobalDosAlloc";
// A receive buffer of exactly 65536 bytes is already refused; 65535 is the largest size accepted.
constexpr uint32_t kBufferLimit = 65536;
// The number of polls capi_close grants a running operation, so that a silent CAPI cannot hold up
// closing for ever.
constexpr int kClosePolls = 500;

// One step of a script, compared with bytes 4 and 5 of a message. Steps the driver sends and steps
// it receives stand in the same list.
struct ScriptEntry {
  uint8_t command;
  uint8_t subcommand;
};

constexpr ScriptEntry kOutgoingCallScript[] = {
    {kCapiConnect, kCapiReq},          {kCapiConnect, kCapiConf},
    {kCapiConnectActive, kCapiInd},    {kCapiConnectActive, kCapiResp},
    {kCapiSelectB2Protocol, kCapiReq}, {kCapiSelectB2Protocol, kCapiConf},
    {kCapiSelectB3Protocol, kCapiReq}, {kCapiSelectB3Protocol, kCapiConf},
    {kCapiConnectB3, kCapiReq},        {kCapiConnectB3, kCapiConf},
    {kCapiConnectB3Active, kCapiInd},  {kCapiConnectB3Active, kCapiResp},
};
constexpr ScriptEntry kLocalDisconnectScript[] = {
    {kCapiDisconnectB3, kCapiReq},  {kCapiDisconnectB3, kCapiConf}, {kCapiDisconnectB3, kCapiInd},
    {kCapiDisconnectB3, kCapiResp}, {kCapiDisconnect, kCapiReq},    {kCapiDisconnect, kCapiConf},
    {kCapiDisconnect, kCapiInd},    {kCapiDisconnect, kCapiResp},
};
constexpr ScriptEntry kRemoteDisconnectScript[] = {
    {kCapiDisconnectB3, kCapiInd}, {kCapiDisconnectB3, kCapiResp}, {kCapiDisconnect, kCapiReq},
    {kCapiDisconnect, kCapiConf},  {kCapiDisconnect, kCapiInd},    {kCapiDisconnect, kCapiResp},
};
// Where the remote disconnect's steps take down the D channel alone.
constexpr uint8_t kDisconnectDChannel = 2;

// An unknown operation gives an empty script. Callers index the result with the position, so they
// must rule out kCapiNoOperation first.
std::span<const ScriptEntry> script(uint8_t operation) {
  switch (operation) {
    case kCapiOutgoingCall: return kOutgoingCallScript;
    case kCapiLocalDisconnect: return kLocalDisconnectScript;
    case kCapiRemoteDisconnect: return kRemoteDisconnectScript;
    default: return {};
  }
}

std::string marker_path(const Transport& t) {
  return program_path(t.home, kCapiMarkerFile);
}

// Without a dialog host a yes/no question counts as answered No, so nothing is released unasked.
int box(IsdnCapi& c, const std::string& text, const char* caption, MessageBoxButtons buttons,
        MessageBoxIcon icon) {
  if (!c.boxes) return buttons == MessageBoxButtons::YesNo ? kIdNo : kIdOk;
  return c.boxes->message_box(text, caption, {buttons, icon, 0});
}

// The text also goes into open_error, so the reason for a failed open survives when no box can be
// shown.
void error_box(Transport& t, IsdnCapi& c, const std::string& text, const char* caption) {
  box(c, text, caption, MessageBoxButtons::Ok, MessageBoxIcon::Error);
  t.open_error = text;
}

// Reads the header up to byte 7, so the message must hold at least a full header.
std::string fatal_text(const uint8_t* m, const char* end) {
  char text[160];
  std::snprintf(text, sizeof text, "FATAL: %3d %04X %04X  %s_%s %s", capi_word(m, 0),
                capi_word(m, 2), capi_word(m, 6), capi_command_name(m[4]),
                capi_subcommand_name(m[5]), end);
  return text;
}

// A modem text arrives like data from the line, in the codes of the send table.
void modem_text(IsdnCapi& c, std::string_view text) {
  std::string out;
  for (char ch : text) {
    const SendCode code = send_code(static_cast<uint8_t>(ch));
    if (code.prefix) out += static_cast<char>(code.prefix);
    out += static_cast<char>(code.code);
  }
  // An empty entry would raise the data-ready status with nothing to read, so none is queued.
  if (!out.empty()) c.received.push_back(std::move(out));
}

// The number wraps within 15 bits: 0x7FFF + 1 = 0x8000, masked to 0.
uint16_t next_number(IsdnCapi& c) {
  c.message_number = static_cast<uint16_t>((c.message_number + 1) & 0x7FFF);
  return c.message_number;
}

// Only records what is to be done; put_next_request sends the first request on a later turn. A
// position above 0 skips steps that no longer apply.
void start_operation(IsdnCapi& c, uint8_t operation, uint8_t position = 0) {
  c.operation = operation;
  c.position = position;
}

// The call is up after an outgoing call, down after either disconnect.
void complete(IsdnCapi& c) {
  c.online = c.operation == kCapiOutgoingCall;
  c.operation = kCapiNoOperation;
}

// A failed outgoing call keeps its PLCI, by which the next poll recognises a connection to take
// down. A failed disconnect clears it, otherwise poll would start the same disconnect again and
// again.
void fail(IsdnCapi& c) {
  if (c.info) modem_text(c, "\r\n" + capi_info_text(c.info) + "\r\n");
  if (c.operation != kCapiOutgoingCall) {  // a failed disconnect forgets the call
    c.online = false;
    c.plci = c.ncci = 0;
  }
  c.operation = kCapiNoOperation;
}

// Messages of the data phase and information may come between the steps of an
// operation (data in flight while a disconnect begins); they neither advance it nor
// end it.
bool passes_by(const uint8_t* m) {
  return m[4] == kCapiDataB3 || m[4] == kCapiInfo;
}

// The message is the running operation's next one, or the operation fails. A
// confirmation with an info code is a failed step.
void script_check(IsdnCapi& c, const uint8_t* m) {
  // Without an operation there is no script to index, and messages pass unchecked.
  if (c.operation == kCapiNoOperation) return;
  const std::span<const ScriptEntry> s = script(c.operation);
  const ScriptEntry& next = s[c.position];
  const bool refused = m[5] == kCapiConf && c.info != 0;
  if (next.command == m[4] && next.subcommand == m[5] && !refused) {
    // The last step completes the operation. In the outgoing call, position 11 is the
    // CONNECT_B3_ACTIVE response; accepting it makes the position 12, the size of the script, and
    // the line goes online.
    if (++c.position == s.size()) complete(c);
    return;
  }
  if (passes_by(m)) return;
  fail(c);
}

void put_raw(Transport& t, IsdnCapi& c, const CapiMessage& m, bool repeated);

// The request the running operation needs next, if it is the driver's turn.
void put_next_request(Transport& t, IsdnCapi& c) {
  // A request the full queue refused has not advanced the position. Without the check on the
  // repeat queue, the same step would be built a second time under a new number.
  if (c.operation == kCapiNoOperation || !c.repeat.empty()) return;
  const ScriptEntry& next = script(c.operation)[c.position];
  // Any other subcommand means that the step is the CAPI's message or the driver's response to
  // one, so there is nothing to start here.
  if (next.subcommand != kCapiReq) return;
  const IsdnCapiSettings& s = t.settings.capi;
  const uint16_t app = c.application;
  switch (next.command) {
    case kCapiConnect: {
      CapiConnectRequest r;
      r.controller = s.controller;
      r.b_channel = s.b_channel;
      r.info_mask = s.info_mask;
      r.service = s.service;
      r.service_add = s.serviceadd;
      r.source_eaz = s.source_eaz;
      r.called = c.called;
      isdn_capi_put(t, c, capi_connect_req(app, next_number(c), r));
      break;
    }
    case kCapiDisconnect:
      isdn_capi_put(t, c, capi_disconnect_req(app, next_number(c), c.plci));
      break;
    case kCapiSelectB2Protocol:
      isdn_capi_put(t, c, capi_select_b2_req(app, next_number(c), c.plci, s.b2protocol));
      break;
    case kCapiSelectB3Protocol:
      isdn_capi_put(t, c, capi_select_b3_req(app, next_number(c), c.plci, s.b3protocol));
      break;
    case kCapiListenB3: isdn_capi_put(t, c, capi_listen_b3_req(app, next_number(c), c.plci)); break;
    case kCapiConnectB3:
      isdn_capi_put(t, c, capi_connect_b3_req(app, next_number(c), c.plci));
      break;
    case kCapiDisconnectB3:
      isdn_capi_put(t, c, capi_disconnect_b3_req(app, next_number(c), c.ncci));
      break;
    default: break;
  }
}

// The slot number can come from a CAPI message, hence the range check. Freeing the slot lets
// capi_write use it again, and shortening the unconfirmed list changes the transmit bits of the
// status.
void release_slot(IsdnCapi& c, uint8_t slot) {
  if (slot < c.slot_used.size()) c.slot_used[slot] = 0;
  auto at = std::find(c.unconfirmed.begin(), c.unconfirmed.end(), slot);
  if (at != c.unconfirmed.end()) c.unconfirmed.erase(at);
}

// All messages go through the one block allocated at open. A missing block or an oversized message
// gives a nonzero code, which put_raw treats like a refusal by the CAPI.
uint16_t put_into_block(IsdnCapi& c, const CapiMessage& m) {
  uint8_t* block = capi_memory_at(c.api.memory, c.message_block, kCapiMessageMax);
  if (!block || m.size() > kCapiMessageMax) return kCapiInfoNotAddressable;
  std::memcpy(block, m.data(), m.size());
  return API_PUT_MESSAGE(c.api, c.application, c.message_block);
}

// What putting a message means to the driver, the first time it is put.
void before_put(IsdnCapi& c, const CapiMessage& m) {
  if (m[5] == kCapiResp) {
    switch (m[4]) {
      case kCapiDisconnect:
        modem_text(c, "\rNO CARRIER\r\n");
        // Cleared before the script completes, so that the next poll finds no PLCI and does not
        // take the call down again.
        c.plci = c.ncci = 0;  // the call is gone
        break;
      case kCapiConnectActive: c.plci = capi_word(m.data(), 8); break;
      case kCapiConnectB3Active:
        // The NCCI is known from here on; data requests and DISCONNECT_B3 need it to name the
        // connection.
        c.ncci = capi_word(m.data(), 8);
        if (c.operation == kCapiOutgoingCall) modem_text(c, "\nCONNECT\r\n");
        break;
      default: break;
    }
  } else if (m[4] == kCapiDataB3) {
    // Byte 16 of a data request is its slot. Listed before the CAPI sees the message, so that a
    // refusal or confirmation finds it to remove.
    c.unconfirmed.push_back(m[16]);
  }
}

// Effects on the driver's state happen once, at the first attempt, while the script advances only
// when the CAPI accepts the message. A full queue keeps the message for poll to repeat. Any other
// refusal drops it and leaves the position alone, so a script request is built anew on the next
// turn.
void put_raw(Transport&, IsdnCapi& c, const CapiMessage& m, bool repeated) {
  if (!repeated) before_put(c, m);
  const uint16_t code = put_into_block(c, m);
  if (code == kCapiInfoQueueFull) {
    if (!repeated) c.repeat.push_back(m);
    return;
  }
  // Reached only when the queue took or finally refused the message; while it is full, the message
  // keeps its place at the front.
  if (repeated) c.repeat.pop_front();
  if (code != 0) {
    if (m[4] == kCapiDataB3 && m[5] == kCapiReq) release_slot(c, m[16]);  // never sent
    return;
  }
  script_check(c, m.data());
  c.info = 0;
}

// A received message, handled and answered.
void handle(Transport& t, IsdnCapi& c, const uint8_t* m) {
  const uint8_t sub = m[5], command = m[4];
  if (sub == kCapiConf) {
    // Must be set before script_check, which fails the operation on a confirmation with a nonzero
    // code.
    c.info = capi_conf_info(m);
    if (command == kCapiDataB3) release_slot(c, m[10]);
    // Taking the PLCI this early lets a call be taken down that is given up before it becomes
    // active.
    if (command == kCapiConnect && c.info == 0) c.plci = capi_word(m, 8);
    script_check(c, m);
    c.info = 0;
    return;
  }
  if (sub != kCapiInd) {
    box(c, fatal_text(m, "unexpected!"), kCaption, MessageBoxButtons::Ok, MessageBoxIcon::Error);
    return;  // dropped; the program goes on
  }
  // Built now but put last: the script expects the indication before its response, and received
  // data must be copied before the response gives the CAPI its buffer back.
  CapiMessage response = capi_response(m);
  // The driver never listens for calls: one offered all the same is refused, not
  // taken up unseen.
  if (command == kCapiConnect) response[10] = kCapiRejectCall;
  switch (command) {
    // The cause is shown only if the indication ends an operation out of order, for example when
    // the called side rejects an outgoing call. The response then adds NO CARRIER.
    case kCapiDisconnect: c.info = capi_word(m, 10); break;
    case kCapiDisconnectB3:
      c.info = capi_word(m, 10);
      // The remote side hung up. The script starts at 0, this indication makes it 1, the response
      // below makes it 2, and put_next_request then sends DISCONNECT_REQ.
      if (c.operation == kCapiNoOperation) start_operation(c, kCapiRemoteDisconnect);
      break;
    case kCapiDataB3: {
      const uint16_t length = capi_word(m, 10);
      const uint8_t* data = capi_memory_at(c.api.memory, capi_dword(m, 12), length);
      if (data) c.received.emplace_back(reinterpret_cast<const char*>(data), length);
      // One size per received entry keeps the ring in step with the data. Modem texts enter the
      // same queue without a size.
      if (data && c.online && t.ring_present) message_ring_put(t.ring, length);
      break;
    }
    default: break;
  }
  script_check(c, m);
  c.info = 0;
  isdn_capi_put(t, c, response);
}

void update_status(Transport& t, IsdnCapi& c) {
  uint16_t s = 0;
  if (c.application) s |= kStatusDsr;
  if (c.online) s |= kStatusDcd;
  // No open data request shows the transmitter idle, exactly one shows only the holding register
  // empty, and two or more show neither bit.
  if (c.unconfirmed.empty())
    s |= kStatusIdle;
  else if (c.unconfirmed.size() == 1)
    s |= kStatusHoldingEmpty;
  if (!c.received.empty()) s |= kStatusDataReady;
  t.status = s;
}

void poll(Transport& t, IsdnCapi& c) {
  // A nested call only refreshes the status, so messages are not handled inside the handling of
  // another.
  if (c.poll_depth || !c.application) {
    update_status(t, c);
    return;
  }
  ++c.poll_depth;
  if (!c.repeat.empty()) {
    // A copy, because put_raw removes the front entry and still reads the message afterwards.
    const CapiMessage m = c.repeat.front();
    put_raw(t, c, m, true);
  }
  // A call the driver gave up while the CAPI still holds it is taken down.
  if (c.operation == kCapiNoOperation && !c.online && c.plci)
    start_operation(c, kCapiRemoteDisconnect, kDisconnectDChannel);
  // Needed before the loop to start an operation when the CAPI has nothing waiting. The call
  // inside the loop lets several steps pass in one poll.
  put_next_request(t, c);
  for (int i = 0; i < 1000; ++i) {  // bounded: a CAPI that never runs dry
    uint32_t address = 0;
    if (API_GET_MESSAGE(c.api, c.application, address) != 0) break;
    const uint8_t* m = capi_memory_at(c.api.memory, address, kCapiHeaderSize);
    const uint16_t length = m ? capi_word(m, 0) : 0;
    // The length counts the header too. A message outside these bounds is skipped but still uses
    // up one of the 1000 turns.
    if (!m || length < kCapiHeaderSize || length > kCapiMessageMax) continue;
    // A copy, as the CAPI may reuse its slot; zero behind a short message, so that
    // every parameter read lies inside it.
    CapiMessage copy(kCapiMessageMax, 0);
    std::memcpy(copy.data(), m, length);
    handle(t, c, copy.data());
    put_next_request(t, c);
  }
  update_status(t, c);
  --c.poll_depth;
}

// Zeroed addresses make this usable after a partly failed open and when called twice.
void free_memory(IsdnCapi& c) {
  for (uint32_t* a : {&c.message_block, &c.capi_buffer, &c.send_buffer}) {
    if (*a) capi_memory_free(c.api.memory, *a);
    *a = 0;
  }
}

// Drops unread input and waiting requests as well. The registration, the message number and the
// send slots are not touched.
void reset_call(IsdnCapi& c) {
  c.operation = kCapiNoOperation;
  c.position = 0;
  c.plci = c.ncci = 0;
  c.info = 0;
  c.online = false;
  c.line_length = 0;
  c.repeat.clear();
  c.unconfirmed.clear();
  c.received.clear();
}

// A registration an earlier run did not release, offered for release.
void release_leftover(Transport& t, IsdnCapi& c) {
  const std::string path = marker_path(t);
  if (!file_exists(path)) return;
  FILE* f = std::fopen(path.c_str(), "rb");
  unsigned id = 0;
  if (f) {
    if (std::fscanf(f, "%u", &id) != 1) id = 0;
    std::fclose(f);
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "Zeti hat eine nicht beendete\nISDN-Anmeldung gefunden.\nAppl-ID 0x%04X "
                "\"abschie\xdf"
                "en\" ?",
                id & 0xFFFF);
  // The release is tried only after a Yes, and the second box appears only if it fails. The marker
  // file goes in either case, so the question comes once per leftover.
  if (box(c, text, kCaption, MessageBoxButtons::YesNo, MessageBoxIcon::Question) == kIdYes &&
      API_RELEASE(c.api, static_cast<uint16_t>(id)) != 0)
    box(c, "Das hat leider auch nicht geholfen...", kCaption, MessageBoxButtons::Ok,
        MessageBoxIcon::Error);
  ::unlink(path.c_str());
}

bool capi_close(Transport& t, void* self);

// The order matters: a leftover registration is offered for release before a new one is requested,
// and the buffers exist before API_REGISTER gets their address. Failures after the CAPI is found
// go through capi_close, which frees what was allocated so far.
uint8_t capi_open(Transport& t, void* self) {
  auto& c = *static_cast<IsdnCapi*>(self);
  const IsdnCapiSettings& s = t.settings.capi;
  reset_call(c);
  if (!isdn_capi_identify(c)) {
    t.open_error = "Auf diesem System ist keine ISDN-CAPI vorhanden.";
    return kLayer2None;
  }
  release_leftover(t, c);
  char text[160];
  // Receive blocks for all connections plus room for the message queue. One connection with 7
  // blocks of 2048 bytes needs 14336 bytes, and each queued message adds kCapiMessageMax.
  const uint32_t size = uint32_t(s.b3connections) * s.b3datablocks * s.b3datalength +
                        uint32_t(s.messages) * kCapiMessageMax;
  if (size >= kBufferLimit) {
    std::snprintf(text, sizeof text,
                  "CAPI Puffer gr\xf6\xdf"
                  "er als 64K! [%lu]",
                  static_cast<unsigned long>(size));
    error_box(t, c, text, kMemoryCaption);
    capi_close(t, self);
    return kLayer2None;
  }
  c.capi_buffer = capi_memory_alloc(c.api.memory, size);
  if (!c.capi_buffer) {
    std::snprintf(text, sizeof text, "Zu wenig DOS-Speicher f\xfcr CAPI Puffer [%lu]!",
                  static_cast<unsigned long>(size));
    error_box(t, c, text, kMemoryCaption);
    capi_close(t, self);
    return kLayer2None;
  }
  // One slot of full data length for each message of the queue.
  const uint32_t send_size = uint32_t(s.messages) * s.b3datalength;
  c.send_buffer = capi_memory_alloc(c.api.memory, send_size);
  if (!c.send_buffer) {
    std::snprintf(text, sizeof text, "Kein DOS-Speicher f\xfcr CAPI Sendepuffer [%u]!",
                  static_cast<unsigned>(send_size));
    error_box(t, c, text, kMemoryCaption);
    capi_close(t, self);
    return kLayer2None;
  }
  c.message_block = capi_memory_alloc(c.api.memory, kCapiMessageMax);
  if (!c.message_block) {
    std::snprintf(text, sizeof text, "Kein DOS-Speicher f\xfcr CAPI Messagepuffer [%u]!",
                  unsigned{kCapiMessageMax});
    error_box(t, c, text, kMemoryCaption);
    capi_close(t, self);
    return kLayer2None;
  }
  c.application = API_REGISTER(c.api, c.capi_buffer, s.messages, s.b3connections, s.b3datablocks,
                               s.b3datalength);
  if (!c.application) {
    error_box(t, c, "API_REGISTER meldet Fehler!", kCaption);
    capi_close(t, self);
    return kLayer2None;
  }
  // Written only after a successful registration; if the program ends without capi_close, the next
  // open finds the id here.
  file_replace_atomically(marker_path(t), std::to_string(c.application) + "\r\n");
  c.data_length = s.b3datalength;
  c.slot_address.resize(s.messages);
  c.slot_used.assign(s.messages, 0);
  // Slot i starts i data lengths into the send buffer: with 2048 bytes, slot 3 lies at offset
  // 6144.
  for (uint16_t i = 0; i < s.messages; ++i)
    c.slot_address[i] = capi_address_add(c.send_buffer, uint32_t(i) * s.b3datalength);
  update_status(t, c);
  return kLayer2Bih;
}

bool capi_close(Transport& t, void* self) {
  auto& c = *static_cast<IsdnCapi*>(self);
  bool released = true;
  if (c.application) {
    // A running operation gets its chance to finish first.
    for (int i = 0; i < kClosePolls && c.operation != kCapiNoOperation; ++i) poll(t, c);
    released = API_RELEASE(c.api, c.application) == 0;
    // After a failed release the marker stays, so that the next open can offer the id again.
    if (released) ::unlink(marker_path(t).c_str());
    c.application = 0;
  }
  free_memory(c);
  reset_call(c);
  c.slot_address.clear();
  c.slot_used.clear();
  t.status = static_cast<uint16_t>(t.status & ~(kStatusDsr | kStatusDcd));
  return released;
}

bool capi_hang_up(Transport&, void* self) {
  auto& c = *static_cast<IsdnCapi*>(self);
  // Acts only on an established call with no operation running, so a disconnect under way is not
  // restarted from its first step.
  if (c.online && c.operation == kCapiNoOperation) start_operation(c, kCapiLocalDisconnect);
  return true;
}

void capi_poll(Transport& t, void* self) {
  poll(t, *static_cast<IsdnCapi*>(self));
}

uint16_t capi_read(Transport& t, void* self, LineBlock& block) {
  auto& c = *static_cast<IsdnCapi*>(self);
  uint16_t moved = 0;
  // Entries move whole or not at all. With 100 bytes of room and entries of 60 and 50, the first
  // is taken and the second waits for the next read.
  while (!c.received.empty() && c.received.front().size() <= block.remaining()) {
    const std::string& m = c.received.front();
    std::memcpy(block.data() + block.position, m.data(), m.size());
    block.position = static_cast<uint16_t>(block.position + m.size());
    moved = static_cast<uint16_t>(moved + m.size());
    c.received.pop_front();
  }
  // Clears the bit at once instead of leaving it set until the next poll.
  if (c.received.empty()) t.status &= static_cast<uint16_t>(~kStatusDataReady);
  return moved;
}

// A complete command line of the modem emulation.
void command_line(IsdnCapi& c) {
  // The view stays valid after the length is reset, as the characters remain in the buffer.
  const std::string_view line(c.line, c.line_length);
  c.line_length = 0;
  if (line.empty()) return;
  if (line.starts_with("ATD")) {
    // The first byte is a placeholder until the digits are counted. Letters are skipped, so ATDT
    // dials like ATD.
    c.called.assign({0, 0x81});
    for (char ch : line)
      if (std::isdigit(static_cast<unsigned char>(ch)))
        c.called.push_back(static_cast<uint8_t>(ch));
    // Counts everything behind itself: ATD01910 gives 0x81 and five digits, 7 bytes in all, so the
    // length is 6.
    c.called[0] = static_cast<uint8_t>(c.called.size() - 1);
    start_operation(c, kCapiOutgoingCall);
  } else if (line.starts_with("AT")) {
    modem_text(c, "\nOK\r\n");
  } else {
    modem_text(c, "\nERROR\r\n");
  }
}

void command_bytes(IsdnCapi& c, const uint8_t* bytes, uint16_t count) {
  if (c.operation == kCapiOutgoingCall) {  // any input gives the call up
    c.info = 0;
    // With the info code cleared, no cause text appears. The bytes that gave up the call are
    // neither echoed nor read as a command.
    fail(c);
    modem_text(c, "\r\nNO CARRIER\r");
    return;
  }
  // Echoed before the bytes are interpreted, so that the answer to a command follows its text.
  modem_text(c, std::string_view(reinterpret_cast<const char*>(bytes), count));
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b == 0x08) {
      if (c.line_length) --c.line_length;
    } else if (b == 0x0C) {
      c.line_length = 0;
    } else if (b == 0x0D) {
      command_line(c);
    } else if (std::isalnum(b) && b < 0x80) {
      // Characters beyond the 127th are dropped; the line is used by its length, not by a
      // terminator.
      if (c.line_length < sizeof c.line - 1)
        c.line[c.line_length++] = static_cast<char>(std::toupper(b));
    }
  }
}

uint16_t capi_write(Transport& t, void* self, LineBlock& block) {
  auto& c = *static_cast<IsdnCapi*>(self);
  const uint8_t* from = block.data() + block.position;
  if (!c.application) return 0;
  if (!c.online) {
    const uint16_t count = block.remaining();
    command_bytes(c, from, count);
    // Offline input is consumed completely, whatever the modem emulation made of it.
    block.position = block.limit;
    return count;
  }
  // A call sends at most one data message. With a data length of 2048, 5000 bytes leave as 2048,
  // 2048 and 904 in three calls, given free slots.
  const uint16_t count = std::min<uint16_t>(block.remaining(), c.data_length);
  auto free_slot = std::find(c.slot_used.begin(), c.slot_used.end(), 0);
  if (free_slot == c.slot_used.end() || count == 0) return 0;  // again at the next pass
  const auto slot = static_cast<uint8_t>(free_slot - c.slot_used.begin());
  uint8_t* to = capi_memory_at(c.api.memory, c.slot_address[slot], count);
  // Left before the slot is marked, so it stays available.
  if (!to) return 0;
  std::memcpy(to, from, count);
  *free_slot = 1;
  // The slot is marked used beforehand because a refusal frees it inside this call. If the queue
  // is full, the bytes still count as written: they wait in their slot while the request waits for
  // repetition.
  isdn_capi_put(
      t, c,
      capi_data_b3_req(c.application, next_number(c), c.ncci, count, c.slot_address[slot], slot));
  block.position = static_cast<uint16_t>(block.position + count);
  return count;
}

}  // namespace

uint16_t isdn_capi_put(Transport& t, IsdnCapi& c, const CapiMessage& m) {
  if (m.size() < kCapiHeaderSize || (m[5] != kCapiReq && m[5] != kCapiResp)) {
    // Too short a message gets no box, as the text would read beyond its end.
    if (m.size() >= kCapiHeaderSize)
      box(c, fatal_text(m.data(), ", dude!"), kCaption, MessageBoxButtons::Ok,
          MessageBoxIcon::Error);
    return 0x1004;
  }
  // put_raw returns nothing, so a longer repeat queue is the sign that the CAPI's queue was full.
  const size_t repeats = c.repeat.size();
  put_raw(t, c, m, false);
  return c.repeat.size() > repeats ? kCapiInfoQueueFull : 0;
}

bool isdn_capi_identify(IsdnCapi& c) {
  c.manufacturer.clear();
  c.version.clear();
  c.serial_number.clear();
  if (!API_INSTALLED(c.api)) return false;
  const uint32_t texts = capi_memory_alloc(c.api.memory, 3 * kCapiTextSize);
  // The CAPI is present even if there is no memory for its texts, so they stay empty and opening
  // can go on.
  if (!texts) return true;
  // One allocation holds three text areas, at 0, 1 and 2 times kCapiTextSize, and is freed once
  // the texts are copied.
  const uint32_t version = capi_address_add(texts, kCapiTextSize);
  const uint32_t serial = capi_address_add(texts, 2 * kCapiTextSize);
  if (API_GET_MANUFACTURER(c.api, texts) == 0)
    c.manufacturer = capi_memory_text(c.api.memory, texts);
  if (API_GET_VERSION(c.api, version) == 0) c.version = capi_memory_text(c.api.memory, version);
  if (API_GET_SERIAL_NUMBER(c.api, serial) == 0)
    c.serial_number = capi_memory_text(c.api.memory, serial);
  capi_memory_free(c.api.memory, texts);
  return true;
}

const LineDriverOps kIsdnCapiDriver = {"ISDNCAPI", capi_open, capi_close, capi_hang_up,
                                       capi_poll,  capi_read, capi_write};

}  // namespace zeti
