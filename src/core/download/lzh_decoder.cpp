#include "download/lzh_decoder.h"

#include <array>
#include <cstring>
#include <new>

namespace zeti {

// The input of one decode call, most significant bit first. Every bit of it is taken
// before the call returns, so nothing of it outlives the call.
struct LzhBits {
  const uint8_t* next;
  const uint8_t* end;
  uint64_t acc = 0;  // the bits not yet taken, at the top
  int count = 0;
};

namespace {

// The position code: the first eight bits index these tables for the upper six bits of
// the position and the length of the whole code.
struct PositionTables {
  std::array<uint8_t, 256> upper{};
  std::array<uint8_t, 256> length{};
};

constexpr PositionTables make_position_tables() {
  // Groups of codes of the same length: entries per upper value and how many values.
  constexpr struct {
    int per_value, values, length;
  } kGroups[] = {{32, 1, 3}, {16, 3, 4}, {8, 8, 5}, {4, 12, 6}, {2, 24, 7}, {1, 16, 8}};
  PositionTables t;
  int i = 0, upper = 0;
  for (const auto& g : kGroups) {
    for (int v = 0; v < g.values; ++v, ++upper) {
      for (int k = 0; k < g.per_value; ++k, ++i) {
        t.upper[i] = static_cast<uint8_t>(upper);
        t.length[i] = static_cast<uint8_t>(g.length);
      }
    }
  }
  return t;
}

constexpr PositionTables kPosition = make_position_tables();

inline bool bits_ready(LzhBits& b) {
  if (b.count > 0) return true;
  while (b.count <= 56 && b.next != b.end) {
    b.acc |= uint64_t(*b.next++) << (56 - b.count);
    b.count += 8;
  }
  return b.count > 0;
}

inline unsigned bits_take(LzhBits& b) {
  const unsigned bit = static_cast<unsigned>(b.acc >> 63);
  b.acc <<= 1;
  --b.count;
  return bit;
}

inline void put_byte(LzhDecoder& d, uint8_t byte) {
  d.window[d.r] = byte;
  d.r = (d.r + 1) & (kLzhWindow - 1);
  output_byte(d.out, byte);
}

void lzh_symbol(LzhDecoder& d, LzhBits& b);
void lzh_position_head(LzhDecoder& d, LzhBits& b);

// Bits shifted into the code until `bits_left` reaches 0; false when the input ran out.
inline bool gather_bits(LzhDecoder& d, LzhBits& b) {
  unsigned code = d.code, left = d.bits_left;
  while (left > 0 && bits_ready(b)) {
    code = code << 1 | bits_take(b);
    --left;
  }
  d.code = static_cast<uint16_t>(code);
  d.bits_left = static_cast<uint16_t>(left);
  return left == 0;
}

void lzh_position_tail(LzhDecoder& d, LzhBits& b) {
  if (!gather_bits(d, b)) return;
  const unsigned position = d.position_high | (d.code & 0x3F);
  const unsigned from = d.r - position - 1;
  for (unsigned k = 0; k < d.match_length; ++k)
    put_byte(d, d.window[(from + k) & (kLzhWindow - 1)]);
  d.handler = lzh_symbol;
  d.code = d.son[kLzhRoot];
}

void lzh_position_head(LzhDecoder& d, LzhBits& b) {
  if (!gather_bits(d, b)) return;
  const unsigned i = d.code & 0xFF;
  d.position_high = static_cast<uint16_t>(kPosition.upper[i] << 6);
  d.bits_left = static_cast<uint16_t>(kPosition.length[i] - 2);
  d.handler = lzh_position_tail;
}

void lzh_symbol(LzhDecoder& d, LzhBits& b) {
  unsigned code = d.code;
  while (code < kLzhNodes) {
    if (!bits_ready(b)) {
      d.code = static_cast<uint16_t>(code);
      return;
    }
    code = d.son[code + bits_take(b)];
  }
  const unsigned s = code - kLzhNodes;
  lzh_update(d, s);
  if (s < 256) {
    put_byte(d, static_cast<uint8_t>(s));
    d.code = d.son[kLzhRoot];
    return;
  }
  d.match_length = static_cast<uint16_t>(s - 256 + kLzhThreshold + 1);
  d.code = 0;
  d.bits_left = 8;
  d.handler = lzh_position_head;
}

}  // namespace

void lzh_rebuild(LzhDecoder& d) {
  // The leaves, in order, with their counts halved (rounded up).
  unsigned j = 0;
  for (unsigned i = 0; i < kLzhNodes; ++i) {
    if (d.son[i] >= kLzhNodes) {
      d.freq[j] = static_cast<uint16_t>((d.freq[i] + 1) / 2);
      d.son[j] = d.son[i];
      ++j;
    }
  }
  // Each new node joins the next two and is sorted in by its count.
  for (unsigned i = 0, n = kLzhSymbols; n < kLzhNodes; i += 2, ++n) {
    const unsigned f = d.freq[i] + d.freq[i + 1];
    unsigned k = n;
    while (f < d.freq[k - 1]) --k;
    std::memmove(&d.freq[k + 1], &d.freq[k], (n - k) * sizeof d.freq[0]);
    std::memmove(&d.son[k + 1], &d.son[k], (n - k) * sizeof d.son[0]);
    d.freq[k] = static_cast<uint16_t>(f);
    d.son[k] = static_cast<uint16_t>(i);
  }
  for (unsigned i = 0; i < kLzhNodes; ++i) {
    const unsigned k = d.son[i];
    d.prnt[k] = static_cast<uint16_t>(i);
    if (k < kLzhNodes) d.prnt[k + 1] = static_cast<uint16_t>(i);
  }
}

void lzh_update(LzhDecoder& d, unsigned s) {
  if (d.freq[kLzhRoot] == kLzhMaxFreq) lzh_rebuild(d);
  uint16_t* const freq = d.freq;
  uint16_t* const son = d.son;
  uint16_t* const prnt = d.prnt;
  unsigned c = prnt[s + kLzhNodes];
  do {
    const unsigned k = ++freq[c];
    // The counts must stay in order: the node moves past the last one it now exceeds,
    // taking its subtree along (the sentinel stops the scan).
    if (k > freq[c + 1]) {
      unsigned l = c + 1;
      while (k > freq[l + 1]) ++l;
      freq[c] = freq[l];
      freq[l] = static_cast<uint16_t>(k);
      const unsigned i = son[c];
      prnt[i] = static_cast<uint16_t>(l);
      if (i < kLzhNodes) prnt[i + 1] = static_cast<uint16_t>(l);
      const unsigned j = son[l];
      son[l] = static_cast<uint16_t>(i);
      prnt[j] = static_cast<uint16_t>(c);
      if (j < kLzhNodes) prnt[j + 1] = static_cast<uint16_t>(c);
      son[c] = static_cast<uint16_t>(j);
      c = l;
    }
    c = prnt[c];
  } while (c != 0);
}

std::unique_ptr<LzhDecoder> lzh_create(ChunkSink sink) {
  std::unique_ptr<LzhDecoder> d(new (std::nothrow) LzhDecoder);
  if (!d) return d;
  d->out.sink = sink;
  for (unsigned i = 0; i < kLzhSymbols; ++i) {
    d->freq[i] = 1;
    d->son[i] = static_cast<uint16_t>(i + kLzhNodes);
    d->prnt[i + kLzhNodes] = static_cast<uint16_t>(i);
  }
  for (unsigned i = 0, j = kLzhSymbols; j < kLzhNodes; i += 2, ++j) {
    d->freq[j] = static_cast<uint16_t>(d->freq[i] + d->freq[i + 1]);
    d->son[j] = static_cast<uint16_t>(i);
    d->prnt[i] = d->prnt[i + 1] = static_cast<uint16_t>(j);
  }
  d->freq[kLzhNodes] = 0xFFFF;
  d->prnt[kLzhRoot] = 0;
  std::memset(d->window, ' ', kLzhWindow - kLzhLookAhead);
  std::memset(d->window + kLzhWindow - kLzhLookAhead, 0, kLzhLookAhead);
  d->r = kLzhWindow - kLzhLookAhead;
  d->handler = lzh_symbol;
  d->code = d->son[kLzhRoot];
  return d;
}

uint32_t lzh_decode(LzhDecoder& d, const uint8_t* input, size_t count) {
  const uint32_t before = d.out.total;
  LzhBits bits{input, input + count};
  while (bits_ready(bits)) d.handler(d, bits);
  output_flush(d.out);
  return d.out.total - before;
}

}  // namespace zeti
