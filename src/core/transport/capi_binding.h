// The CAPI 1.1 binding the ISDN driver talks to, and the memory both sides address.
//
// The CAPI works on memory given by 32-bit segment:offset addresses (offset in the
// low word), as a resident driver in the first megabyte does: the application's
// registration buffer, the messages it puts and the data blocks of DATA_B3 messages.
// `CapiMemory` is that memory: blocks handed out by paragraphs inside 0x1000:0000 to
// 0xA000:0000, an address resolved only inside one block. The `API_*` functions are
// the binding's entry points with the checks of the interface (an address that is no
// such memory gives 0x1009); behind them sits a `CapiBinding`, on this system the
// simulated exchange (capi_exchange.h), later a real ISDN stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeti {

struct CapiMemoryBlock {
  uint16_t segment = 0;
  std::vector<uint8_t> bytes;
};

struct CapiMemory {
  std::vector<CapiMemoryBlock> blocks;  // sorted by segment
  uint16_t first_segment = 0x1000;
  uint16_t end_segment = 0xA000;  // tests lower it to run out of memory
};

// A block of `size` bytes (zeroed): its address, 0 when no room is left.
uint32_t capi_memory_alloc(CapiMemory& memory, uint32_t size);
void capi_memory_free(CapiMemory& memory, uint32_t address);
// The bytes at `address` when `length` of them lie inside one block, else null.
uint8_t* capi_memory_at(CapiMemory& memory, uint32_t address, uint32_t length);
// `address` moved on by `offset` bytes, normalised to an offset below 16.
uint32_t capi_address_add(uint32_t address, uint32_t offset);

// The functions of a CAPI 1.1 implementation, on addresses of `memory`.
class CapiBinding {
 public:
  virtual ~CapiBinding() = default;
  virtual bool installed() const = 0;
  // The application id, 0 on failure.
  virtual uint16_t register_application(CapiMemory& memory, uint32_t buffer,
                                        uint16_t message_buffer_size, uint16_t connections,
                                        uint16_t blocks, uint16_t length) = 0;
  virtual uint16_t release(uint16_t application) = 0;
  // 0 or an info code; the message lies at `message` (and a DATA_B3_REQ's data where
  // its pointer says).
  virtual uint16_t put_message(CapiMemory& memory, uint16_t application, uint32_t message) = 0;
  // 0 with the next message's address, 0x1006 when none waits, or an info code.
  virtual uint16_t get_message(CapiMemory& memory, uint16_t application, uint32_t& message) = 0;
  // Writes a text of at most 64 characters and its zero into the 65 bytes at `buffer`.
  virtual uint16_t get_manufacturer(CapiMemory& memory, uint32_t buffer) = 0;
  virtual uint16_t get_version(CapiMemory& memory, uint32_t buffer) = 0;
  virtual uint16_t get_serial_number(CapiMemory& memory, uint32_t buffer) = 0;
};

// The binding and its memory, as the driver holds them. No binding: no CAPI.
struct CapiApi {
  CapiBinding* binding = nullptr;
  CapiMemory memory;
};

constexpr uint16_t kCapiTextSize = 65;

// The interface's functions. Each checks the addresses it passes on.
uint16_t API_REGISTER(CapiApi& api, uint32_t buffer, uint16_t message_buffer_size,
                      uint16_t connections, uint16_t blocks, uint16_t length);
uint16_t API_RELEASE(CapiApi& api, uint16_t application);  // 0x1002 for 0
uint16_t API_PUT_MESSAGE(CapiApi& api, uint16_t application, uint32_t message);
// The returned message is checked to lie in memory, and so is the data of a DATA_B3_IND.
uint16_t API_GET_MESSAGE(CapiApi& api, uint16_t application, uint32_t& message);
uint16_t API_SET_SIGNAL(CapiApi& api);  // no signals here: always 0x1009
uint16_t API_GET_MANUFACTURER(CapiApi& api, uint32_t buffer);
uint16_t API_GET_VERSION(CapiApi& api, uint32_t buffer);
uint16_t API_GET_SERIAL_NUMBER(CapiApi& api, uint32_t buffer);
uint16_t API_GET_ADDRESSMODE(CapiApi& api);  // always 0
bool API_INSTALLED(const CapiApi& api);

// The zero-ended text of a 65-byte buffer.
std::string capi_memory_text(CapiMemory& memory, uint32_t buffer);

}  // namespace zeti
