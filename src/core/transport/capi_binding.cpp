/*
 * Models the paragraph memory that driver and CAPI share and guards the way between them. An
 * allocation takes a place in a block list sorted by segment, and an address is turned into a
 * linear one before it is looked up there. The message and text entry points resolve the caller's
 * addresses in that memory first and then call the binding; a fetched message is checked after the
 * call, because the binding chooses its address.
 */
#include "transport/capi_binding.h"

#include <algorithm>

#include "transport/capi_message.h"

namespace zeti {

namespace {

uint32_t linear(uint32_t address) {
  return (address >> 16) * 16u + (address & 0xFFFF);
}

uint32_t paragraphs(uint32_t size) {
  return (size + 15) / 16;
}

}  // namespace

uint32_t capi_memory_alloc(CapiMemory& memory, uint32_t size) {
  // An empty request still takes a paragraph, so its address is not shared with the next block.
  if (size == 0) size = 1;
  uint32_t at = memory.first_segment;
  auto place = memory.blocks.begin();
  for (; place != memory.blocks.end(); ++place) {
    // First fit: with 20 bytes at 0x1000 and a block at 0x1005, `at` is 0x1002 and up to 48 bytes
    // go between them.
    if (place->segment >= at + paragraphs(size)) break;  // the gap before it is enough
    at = place->segment + paragraphs(static_cast<uint32_t>(place->bytes.size()));
  }
  if (at + paragraphs(size) > memory.end_segment) return 0;
  CapiMemoryBlock block;
  block.segment = static_cast<uint16_t>(at);
  block.bytes.assign(size, 0);
  // Inserting at `place` keeps the list sorted, which the gap search relies on.
  memory.blocks.insert(place, std::move(block));
  return uint32_t(at) << 16;
}

void capi_memory_free(CapiMemory& memory, uint32_t address) {
  const uint32_t l = linear(address);
  // Compared as linear addresses, so another segment:offset form of the block's start works too;
  // an address inside a block frees nothing.
  std::erase_if(memory.blocks, [l](const CapiMemoryBlock& b) { return b.segment * 16u == l; });
}

uint8_t* capi_memory_at(CapiMemory& memory, uint32_t address, uint32_t length) {
  const uint32_t l = linear(address);
  for (CapiMemoryBlock& b : memory.blocks) {
    const uint32_t start = b.segment * 16u;
    if (l >= start && l + length <= start + b.bytes.size()) return b.bytes.data() + (l - start);
  }
  return nullptr;
}

uint32_t capi_address_add(uint32_t address, uint32_t offset) {
  // 0x1000:0000 moved by 130 is linear 0x10082, returned as 0x1008:0002.
  const uint32_t l = linear(address) + offset;
  return (l / 16) << 16 | (l % 16);
}

std::string capi_memory_text(CapiMemory& memory, uint32_t buffer) {
  const uint8_t* p = capi_memory_at(memory, buffer, kCapiTextSize);
  if (!p) return {};
  // The search stops before the 65th byte, so a text without a zero ends after 64 characters.
  const auto* end = std::find(p, p + kCapiTextSize - 1, 0);
  return std::string(p, end);
}

uint16_t API_REGISTER(CapiApi& api, uint32_t buffer, uint16_t message_buffer_size,
                      uint16_t connections, uint16_t blocks, uint16_t length) {
  if (!api.binding || !capi_memory_at(api.memory, buffer, 1)) return 0;
  return api.binding->register_application(api.memory, buffer, message_buffer_size, connections,
                                           blocks, length);
}

uint16_t API_RELEASE(CapiApi& api, uint16_t application) {
  if (application == 0) return kCapiInfoApplicationId;
  if (!api.binding) return kCapiInfoApplicationId;
  return api.binding->release(application);
}

uint16_t API_PUT_MESSAGE(CapiApi& api, uint16_t application, uint32_t message) {
  const uint8_t* m = capi_memory_at(api.memory, message, kCapiHeaderSize);
  // The header must resolve before its length word can be read to check the whole message.
  if (!m || !capi_memory_at(api.memory, message, capi_word(m, 0))) return kCapiInfoNotAddressable;
  if (m[4] == kCapiDataB3 && m[5] == kCapiReq &&
      (capi_word(m, 0) < 19 || !capi_memory_at(api.memory, capi_dword(m, 12), capi_word(m, 10))))
    return kCapiInfoNotAddressable;
  if (!api.binding) return kCapiInfoApplicationId;
  return api.binding->put_message(api.memory, application, message);
}

uint16_t API_GET_MESSAGE(CapiApi& api, uint16_t application, uint32_t& message) {
  if (!api.binding) return kCapiInfoApplicationId;
  const uint16_t code = api.binding->get_message(api.memory, application, message);
  if (code != 0) return code;
  const uint8_t* m = capi_memory_at(api.memory, message, kCapiHeaderSize);
  // A length word below 8 is checked as 8.
  if (!m || !capi_memory_at(api.memory, message, std::max<uint16_t>(capi_word(m, 0), 8)))
    return kCapiInfoNotAddressable;
  if (m[4] == kCapiDataB3 && m[5] == kCapiInd &&
      (capi_word(m, 0) < 19 || !capi_memory_at(api.memory, capi_dword(m, 12), capi_word(m, 10))))
    return kCapiInfoNotAddressable;
  return 0;
}

uint16_t API_SET_SIGNAL(CapiApi&) {
  return kCapiInfoNotAddressable;
}

uint16_t API_GET_MANUFACTURER(CapiApi& api, uint32_t buffer) {
  // All 65 bytes must lie in one block, because the binding may fill them to the end.
  if (!capi_memory_at(api.memory, buffer, kCapiTextSize)) return kCapiInfoNotAddressable;
  return api.binding ? api.binding->get_manufacturer(api.memory, buffer) : 0;
}

uint16_t API_GET_VERSION(CapiApi& api, uint32_t buffer) {
  if (!capi_memory_at(api.memory, buffer, kCapiTextSize)) return kCapiInfoNotAddressable;
  return api.binding ? api.binding->get_version(api.memory, buffer) : 0;
}

uint16_t API_GET_SERIAL_NUMBER(CapiApi& api, uint32_t buffer) {
  if (!capi_memory_at(api.memory, buffer, kCapiTextSize)) return kCapiInfoNotAddressable;
  return api.binding ? api.binding->get_serial_number(api.memory, buffer) : 0;
}

uint16_t API_GET_ADDRESSMODE(CapiApi&) {
  return 0;
}

bool API_INSTALLED(const CapiApi& api) {
  return api.binding && api.binding->installed();
}

}  // namespace zeti
