// CAPI 1.1 messages: the header every message starts with, the command and
// subcommand codes, the requests and responses the ISDN driver builds, and the German
// texts of the info codes. Words are little-endian.
//
//   offset 0 total length (16) | 2 application id (16) | 4 command | 5 subcommand
//   | 6 message number (16) | 8 parameters
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zeti {

enum CapiCommand : uint8_t {
  kCapiConnect = 0x02,
  kCapiConnectActive = 0x03,
  kCapiDisconnect = 0x04,
  kCapiListen = 0x05,
  kCapiGetParams = 0x06,
  kCapiInfo = 0x07,
  kCapiData = 0x08,
  kCapiConnectInfo = 0x09,
  kCapiSelectB2Protocol = 0x40,
  kCapiSelectB3Protocol = 0x80,
  kCapiListenB3 = 0x81,
  kCapiConnectB3 = 0x82,
  kCapiConnectB3Active = 0x83,
  kCapiDisconnectB3 = 0x84,
  kCapiGetB3Params = 0x85,
  kCapiDataB3 = 0x86,
  kCapiResetB3 = 0x87,
};

enum CapiSubcommand : uint8_t { kCapiReq = 0, kCapiConf = 1, kCapiInd = 2, kCapiResp = 3 };

// Info codes the driver and the exchange give themselves.
enum CapiInfo : uint16_t {
  kCapiInfoApplicationId = 0x1002,
  kCapiInfoQueueFull = 0x1005,
  kCapiInfoQueueEmpty = 0x1006,
  kCapiInfoNotAddressable = 0x1009,
  kCapiInfoBusy = 0x34bb,
};

// The reject byte of a CONNECT_RESP that refuses the call.
constexpr uint8_t kCapiRejectCall = 1;

// The longest message; the driver builds its messages in a block of this size.
constexpr uint16_t kCapiMessageMax = 180;
constexpr uint16_t kCapiHeaderSize = 8;

using CapiMessage = std::vector<uint8_t>;

inline uint16_t capi_word(const uint8_t* m, size_t at) {
  return static_cast<uint16_t>(m[at] | m[at + 1] << 8);
}
inline uint32_t capi_dword(const uint8_t* m, size_t at) {
  return static_cast<uint32_t>(capi_word(m, at) | uint32_t(capi_word(m, at + 2)) << 16);
}
inline void capi_put_word(uint8_t* m, size_t at, uint16_t v) {
  m[at] = static_cast<uint8_t>(v);
  m[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void capi_put_dword(uint8_t* m, size_t at, uint32_t v) {
  capi_put_word(m, at, static_cast<uint16_t>(v));
  capi_put_word(m, at + 2, static_cast<uint16_t>(v >> 16));
}

// A message of `length` bytes with its header filled and the parameters zero.
CapiMessage capi_message(uint16_t length, uint16_t application, uint8_t command, uint8_t subcommand,
                         uint16_t number);

// "CONNECT_B3", "REQ": for the fatal messages and transcripts.
const char* capi_command_name(uint8_t command);
const char* capi_subcommand_name(uint8_t subcommand);

// The parameters of CONNECT_REQ; `called` is the called party number struct (its
// length byte, 0x81, the digits).
struct CapiConnectRequest {
  uint8_t controller = 0;
  uint8_t b_channel = 0x83;
  uint32_t info_mask = 0;
  uint8_t service = 5;
  uint8_t service_add = 0;
  uint8_t source_eaz = '1';
  std::vector<uint8_t> called;
};

// Requests (message number n), with the layouts of CAPI 1.1.
CapiMessage capi_connect_req(uint16_t app, uint16_t n, const CapiConnectRequest& r);
CapiMessage capi_disconnect_req(uint16_t app, uint16_t n, uint16_t plci);
CapiMessage capi_select_b2_req(uint16_t app, uint16_t n, uint16_t plci, uint8_t protocol);
CapiMessage capi_select_b3_req(uint16_t app, uint16_t n, uint16_t plci, uint8_t protocol);
CapiMessage capi_listen_b3_req(uint16_t app, uint16_t n, uint16_t plci);
CapiMessage capi_connect_b3_req(uint16_t app, uint16_t n, uint16_t plci);
CapiMessage capi_disconnect_b3_req(uint16_t app, uint16_t n, uint16_t ncci);
// `data` is the 32-bit segment:offset of the data (offset in the low word).
CapiMessage capi_data_b3_req(uint16_t app, uint16_t n, uint16_t ncci, uint16_t length,
                             uint32_t data, uint8_t block);

// The response to an indication: its message number, and CONNECT_RESP (PLCI, reject
// 0), CONNECT_B3_RESP (NCCI, reject 0, empty NCPI), DATA_B3_RESP (NCCI, the block
// number) or the ten-byte response with the indication's PLCI or NCCI.
CapiMessage capi_response(const uint8_t* indication);

// Where a confirmation carries its info code: offset 9 for LISTEN_CONF; 12 for the
// confirmations of GET_PARAMS, CONNECT_B3 and GET_B3_PARAMS, which carry two
// identifiers; 11 for DATA_B3_CONF (identifier and block number); 10 otherwise.
uint16_t capi_conf_info(const uint8_t* confirmation);

// "Info 0x34bb\n\rBesetzt"; unknown codes "Info 0x%04X\n\rUnbekannter Fehler".
std::string capi_info_text(uint16_t code);

}  // namespace zeti
