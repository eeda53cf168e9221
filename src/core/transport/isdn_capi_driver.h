// Driver 3, "ISDNCAPI": a B channel to the videotex centre through a CAPI 1.1 binding
// (capi_binding.h), X.75 and T.70 by default, with BIH above it: every received data
// message's size goes into the message size ring so that BIH cuts frames exactly.
//
// While no call is up the driver behaves like a Hayes modem, so the modem scripts
// work unchanged: what is written is echoed and read as command lines; "ATD" and
// digits places a call, any other "AT..." is answered "OK", anything else "ERROR";
// "CONNECT" and "NO CARRIER" (after the info text of a failed step) report the call.
//
// A call is one of three operations, each a script of messages that must pass in its
// order (requests and responses put by the driver, confirmations and indications got
// from the CAPI):
//   1 outgoing call    CONNECT_REQ/CONF, CONNECT_ACTIVE_IND/RESP, SELECT_B2_PROTOCOL
//                      REQ/CONF, SELECT_B3_PROTOCOL REQ/CONF, CONNECT_B3_REQ/CONF,
//                      CONNECT_B3_ACTIVE_IND/RESP                    -> DCD on
//   3 local disconnect DISCONNECT_B3 REQ/CONF/IND/RESP, DISCONNECT REQ/CONF/IND/RESP
//   4 remote disconnect DISCONNECT_B3 IND/RESP, DISCONNECT REQ/CONF/IND/RESP -> DCD off
// A message out of order, or a confirmation with an info code, ends the operation
// with the code's text as a modem answer. A call given up while the CAPI still holds
// it is taken down with the disconnect steps, so no connection stays up unseen.
//
// ".\ZAPPLID.OLD" holds the application id while the program is registered; one
// left by an earlier run is offered for release at the next open.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/dialog_host.h"
#include "transport/capi_binding.h"
#include "transport/capi_message.h"
#include "transport/line_driver.h"

namespace zeti {

enum CapiOperation : uint8_t {
  kCapiNoOperation = 0,
  kCapiOutgoingCall = 1,
  kCapiLocalDisconnect = 3,
  kCapiRemoteDisconnect = 4,
};

constexpr const char* kCapiMarkerFile = ".\\ZAPPLID.OLD";

struct IsdnCapi {
  CapiApi api;                  // the binding (null: no CAPI) and its memory
  DialogHost* boxes = nullptr;  // for the messages of open; null: none shown
  uint16_t application = 0;     // 0 while not registered
  uint16_t message_number = 0;  // 15 bits, advanced before each request
  uint16_t plci = 0, ncci = 0;
  uint8_t operation = kCapiNoOperation;
  uint8_t position = 0;  // the next entry of the operation's script
  uint16_t info = 0;     // the last info code, cleared after each message
  bool online = false;
  char line[128] = {};  // the modem command line
  uint8_t line_length = 0;
  std::vector<uint8_t> called;  // length byte, 0x81, the digits
  uint16_t data_length = 0;     // B3DATALENGTH of this registration
  uint32_t capi_buffer = 0, send_buffer = 0, message_block = 0;
  std::vector<uint32_t> slot_address;
  std::vector<uint8_t> slot_used;
  std::deque<CapiMessage> repeat;    // requests the CAPI's full queue refused
  std::vector<uint8_t> unconfirmed;  // send slots of DATA_B3_REQ awaiting their CONF
  std::deque<std::string> received;  // data messages and modem texts not yet read
  uint8_t poll_depth = 0;
  std::string manufacturer, version, serial_number;  // as the CAPI told them at open
};

extern const LineDriverOps kIsdnCapiDriver;

// Puts one message built by the driver: the effects of a response or request on the
// driver's state, the repetition of a refused one, the script check. A message that
// is neither request nor response is refused with the fatal text in a message box.
// Returns the CAPI's answer (0 accepted).
uint16_t isdn_capi_put(Transport& t, IsdnCapi& c, const CapiMessage& m);

// The texts of the installed CAPI, read into the driver's record (false: none).
bool isdn_capi_identify(IsdnCapi& c);

}  // namespace zeti
