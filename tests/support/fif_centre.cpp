#include "support/fif_centre.h"

#include <utility>

#include "download/crc32.h"
#include "transport/crc16.h"
#include "transport/layer2_fixtures.h"

namespace zeti_test {
namespace {

std::string param(uint8_t pi, const std::string& value) {
  return std::string{char(pi), char(value.size())} + value;
}
std::string be(uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += char(v >> (8 * i));
  return s;
}
std::string le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
  return s;
}

void on_write(TestLine& line, std::string_view bytes, void* context) {
  auto& c = *static_cast<FifCentre*>(context);
  if (bytes.empty() || bytes.back() != 0x1C) return;  // acknowledgements of LY2
  c.replies.emplace_back(bytes);
  if (bytes == "\x0b\x30\x30\x1c") {
    c.send(line, c.next);
    return;
  }
  if (bytes != "\x1c") return;
  if (c.repeat_after && c.next == c.repeat_after) {
    c.repeat_after = 0;
    c.send(line, c.next);  // as if the answer got lost: the same block again
    return;
  }
  if (c.next >= c.blocks) return;
  ++c.next;
  c.send(line, c.next, c.next == c.bad_crc_once && std::exchange(c.bad_crc_once, 0));
}

}  // namespace

std::string fif_block(const FifFile& f, uint16_t number, bool bad_crc) {
  const size_t from = size_t(number - 1) * f.block_size;
  const std::string data = f.payload.substr(from, f.block_size);
  uint16_t crc = zeti::crc16_update(0, reinterpret_cast<const uint8_t*>(data.data()), data.size());
  if (bad_crc) crc ^= 0x1234;
  const uint16_t blocks = uint16_t((f.payload.size() + f.block_size - 1) / f.block_size);
  std::string h = param(0x80, le(0x1234ABCD, 4)) + param(0x81, be(number, 2)) +
                  param(0x82, be(blocks, 2)) + param(0x23, f.name) + param(0x24, "961231235959") +
                  param(0x25, be(uint32_t(f.original.size()), 4)) + param(0x83, "") +
                  param(0x84, "\x1c") + param(0x2E, std::string(1, char(f.compression)));
  if (f.with_checksum) {
    const uint32_t sum = zeti::crc32_update(
        0xFFFFFFFF, reinterpret_cast<const uint8_t*>(f.original.data()), f.original.size());
    h += param(0x30, le(sum, 4));
  }
  if (f.with_crc) h += param(0x85, be(crc, 2));
  h += param(0x99, "ignored");  // an unknown parameter is skipped by its length
  return be(uint16_t(h.size()), 2) + be(uint16_t(data.size()), 2) + h + data;
}

FifCentre::FifCentre(const FifFile& f)
    : file(f), blocks(uint16_t((f.payload.size() + f.block_size - 1) / f.block_size)) {}

void FifCentre::send(TestLine& line, uint16_t number, bool bad) {
  sent.push_back(number);
  // A DRCS character and a redefined colour, as centres draw their download pages.
  line.to_read += ly2_block(
      "\x1f# ( @FA"
      "\x1f#!\x7f\x40-."
      "\x1f&16\x7f\x7f\x40\x41"
      "\x1f\x29Q");
  // LY2 blocks hold at most 1 KiB: a FIF block spans several.
  const std::string b = fif_block(file, number, bad);
  for (size_t at = 0; at < b.size(); at += 900)
    line.to_read += ly2_transparent(b.substr(at, 900), at + 900 < b.size() ? ETB : ETX);
  // The prompt: the footer ends in the last cell of row 24, then the page end (DCT).
  line.to_read += ly2_block("\x1f\x58\x41" + std::string(22, ' ') + "Weiter mit Taste #\x1a");
}

void FifCentre::attach(TestLine& line) {
  line.on_write = on_write;
  line.context = this;
}

}  // namespace zeti_test
