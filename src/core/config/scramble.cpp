#include "config/scramble.h"

#include <cstdint>

namespace zeti {

namespace {

// Mask A takes the low nibble into the first character, mask B the high nibble into
// the second. Forced bit 0x40 keeps the first character within 0x40-0x5F; forced bit
// 0x01 keeps the second one from being zero. The addends add up to an odd number, so
// the five counter bits take all 32 values before they repeat.
constexpr uint8_t kMaskFirst = 0x0F;
constexpr uint8_t kMaskSecond = 0xF0;
constexpr uint8_t kForcedFirst = 0x40;
constexpr uint8_t kForcedSecond = 0x01;
constexpr uint8_t kAddendFirst = 0x1D;
constexpr uint8_t kAddendSecond = 0x0E;
constexpr uint8_t kCounterBits = 0x1F;

}  // namespace

std::string scramble_text(std::string_view plain) {
  std::string out;
  out.reserve(plain.size() * 2);
  uint8_t counter = static_cast<uint8_t>(plain.size());
  for (char ch : plain) {
    uint8_t b = static_cast<uint8_t>(ch);
    out += static_cast<char>(((b & kMaskFirst) ^ (counter & kCounterBits)) | kForcedFirst);
    counter = static_cast<uint8_t>(counter + kAddendFirst);
    out += static_cast<char>(((b & kMaskSecond) ^ (counter & kCounterBits)) | kForcedSecond);
    counter = static_cast<uint8_t>(counter + kAddendSecond);
  }
  return out;
}

std::string unscramble_text(std::string_view scrambled) {
  std::string out;
  size_t pairs = scrambled.size() / 2;
  out.reserve(pairs);
  uint8_t counter = static_cast<uint8_t>(pairs);
  for (size_t i = 0; i < pairs; ++i) {
    uint8_t first = static_cast<uint8_t>(scrambled[2 * i]);
    uint8_t second = static_cast<uint8_t>(scrambled[2 * i + 1]);
    uint8_t b = ((counter & kCounterBits) ^ first) & kMaskFirst;
    counter = static_cast<uint8_t>(counter + kAddendFirst);
    b |= ((counter & kCounterBits) ^ second) & kMaskSecond;
    counter = static_cast<uint8_t>(counter + kAddendSecond);
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace zeti
