/*
 * Turns bytes into an LZHUF bit stream and can wrap it as an archive. lzhuf_encode picks a literal
 * or a match at each position, the two put functions append its codes through put_bits, and
 * lzhuf_finish flushes the last partial byte. The adaptive tree lives in the encoder, so symbols
 * must be put in stream order.
 */
#include "support/lzhuf_encoder.h"

#include <algorithm>

#include "transport/crc16.h"

namespace zeti_test {

namespace {

void put_bits(LzhufEncoder& e, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    // Bits go out highest first, and a byte is stored as soon as eight have gathered.
    e.acc = e.acc << 1 | ((value >> i) & 1);
    if (++e.bits == 8) {
      e.out.push_back(static_cast<uint8_t>(e.acc));
      e.acc = 0;
      e.bits = 0;
    }
  }
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

void lzhuf_put_symbol(LzhufEncoder& e, unsigned symbol) {
  zeti::LzhDecoder& t = *e.tree;
  // The path from the leaf up to the root, sent from the root down; a node's bit is
  // whether it is the second of its pair.
  uint32_t path = 0;
  int length = 0;
  for (unsigned k = t.prnt[symbol + zeti::kLzhNodes]; k != zeti::kLzhRoot; k = t.prnt[k])
    path |= (k & 1u) << length++;
  put_bits(e, path, length);
  // The update comes after the path is sent, because the decoder can only adapt its tree once it
  // knows the symbol.
  zeti::lzh_update(t, symbol);
}

void lzhuf_put_position(LzhufEncoder& e, unsigned position) {
  // The code of the upper bits is the top of the first eight-bit index the decoder
  // maps to them; its length is 3 for 0, up to 8 for 0x30..0x3F.
  static const struct {
    unsigned below, length, first_index, upper;
  } kGroups[] = {{1, 3, 0x00, 0x00},  {4, 4, 0x20, 0x01},  {12, 5, 0x50, 0x04},
                 {24, 6, 0x90, 0x0C}, {48, 7, 0xC0, 0x18}, {64, 8, 0xF0, 0x30}};
  const unsigned upper = position >> 6;
  for (const auto& g : kGroups) {
    if (upper >= g.below) continue;
    // Position 1000 has upper 15 and low bits 40: in the 6-bit group the step is 4, the index 0x90
    // + 3 * 4 = 0x9C, and the code 0x9C >> 2 = 100111 in binary.
    const unsigned step = 1u << (8 - g.length);  // indices per upper value
    const unsigned index = g.first_index + (upper - g.upper) * step;
    put_bits(e, index >> (8 - g.length), static_cast<int>(g.length));
    break;
  }
  put_bits(e, position & 0x3F, 6);
}

std::vector<uint8_t> lzhuf_finish(LzhufEncoder& e) {
  if (e.bits) put_bits(e, 0, 8 - e.bits);
  // Moves the bytes out, so the encoder is spent afterwards.
  return std::move(e.out);
}

std::vector<uint8_t> lzhuf_encode(std::span<const uint8_t> data, bool matches) {
  LzhufEncoder e;
  constexpr size_t kHashSize = 1 << 14, kNone = SIZE_MAX;
  std::vector<size_t> head(kHashSize, kNone), prev(data.size(), kNone);
  auto hash = [&](size_t i) {
    return ((data[i] << 8) ^ (data[i + 1] << 4) ^ data[i + 2]) & (kHashSize - 1);
  };
  auto insert = [&](size_t i) {
    // The hash reads three bytes, so the last two positions never enter a chain.
    if (i + 3 > data.size()) return;
    const size_t h = hash(i);
    prev[i] = head[h];
    head[h] = i;
  };
  for (size_t i = 0; i < data.size();) {
    size_t best = 0, best_from = 0;
    if (matches && i + 3 <= data.size()) {
      const size_t limit = std::min<size_t>(zeti::kLzhLookAhead, data.size() - i);
      int chain = 128;
      // Chains run from the newest position to older ones, so the walk can stop at the first one
      // beyond the window; at most 128 candidates are tried.
      for (size_t j = head[hash(i)]; j != kNone && i - j <= zeti::kLzhWindow && chain--;
           j = prev[j]) {
        size_t n = 0;
        while (n < limit && data[j + n] == data[i + n]) ++n;
        // Strictly greater, so among equal lengths the nearest match stays.
        if (n > best) best = n, best_from = j;
        if (n == limit) break;
      }
    }
    if (best > zeti::kLzhThreshold) {
      lzhuf_put_symbol(e, static_cast<unsigned>(256 + best - zeti::kLzhThreshold - 1));
      lzhuf_put_position(e, static_cast<unsigned>(i - best_from - 1));
    } else {
      best = 1;
      lzhuf_put_symbol(e, data[i]);
    }
    // Positions inside a match are entered too, so later matches can start there.
    for (size_t k = 0; k < best; ++k) insert(i + k);
    i += best;
  }
  return lzhuf_finish(e);
}

std::vector<uint8_t> lzh_archive(const std::string& name, std::span<const uint8_t> data,
                                 std::span<const uint8_t> stream) {
  // The size byte leaves out itself and the checksum: 20 fixed bytes, the name and 2 of CRC.
  std::vector<uint8_t> a = {static_cast<uint8_t>(22 + name.size()), 0, '-', 'l', 'h', '1', '-'};
  put_u32(a, static_cast<uint32_t>(stream.size()));
  put_u32(a, static_cast<uint32_t>(data.size()));
  put_u32(a, 0x3C210000);  // 1 January 2010, midnight
  a.push_back(0x20);       // archive bit
  a.push_back(0);          // header level
  a.push_back(static_cast<uint8_t>(name.size()));
  a.insert(a.end(), name.begin(), name.end());
  const uint16_t crc = zeti::crc16_update(0, data.data(), data.size());
  a.push_back(static_cast<uint8_t>(crc));
  a.push_back(static_cast<uint8_t>(crc >> 8));
  unsigned sum = 0;
  // The sum covers the header from the method name through the CRC, so it must be taken before the
  // stream is appended.
  for (size_t i = 2; i < a.size(); ++i) sum += a[i];
  a[1] = static_cast<uint8_t>(sum);
  a.insert(a.end(), stream.begin(), stream.end());
  a.push_back(0);  // end of the archive
  return a;
}

}  // namespace zeti_test
