/*
 * Lets a TestLine stand in for a real line behind the transport's driver table. The callbacks get
 * the TestLine back as self, deliver bytes from to_read, collect output in written and count
 * calls. Helpers below set up a transport on it, feed and drain its queues, and turn blocks into
 * values a test can compare. The TestLine must outlive its use by the transport, which holds only
 * a pointer to it.
 */
#include "support/test_line_driver.h"

#include <algorithm>
#include <cstring>

namespace zeti_test {

namespace {

TestLine& self_of(void* self) {
  return *static_cast<TestLine*>(self);
}

uint8_t line_open(zeti::Transport&, void* self) {
  ++self_of(self).opens;
  return self_of(self).open_result;
}
bool line_close(zeti::Transport&, void* self) {
  ++self_of(self).closes;
  return true;
}
bool line_hang_up(zeti::Transport&, void* self) {
  ++self_of(self).hang_ups;
  return true;
}
void line_poll(zeti::Transport& t, void* self) {
  TestLine& l = self_of(self);
  ++l.polls;
  // The status is rebuilt at each poll, so a test's change to status shows up at the next one.
  t.status = l.status;
  if (!l.to_read.empty()) t.status |= zeti::kStatusDataReady;
}
uint16_t line_read(zeti::Transport& t, void* self, zeti::LineBlock& block) {
  TestLine& l = self_of(self);
  ++l.reads;
  // The smallest bound wins: with 3000 bytes waiting, read_max 2048 and room for 1024, this read
  // delivers 1024.
  size_t n = std::min({l.to_read.size(), l.read_max, size_t(block.limit - block.position)});
  std::memcpy(block.data() + block.position, l.to_read.data(), n);
  l.to_read.erase(0, n);
  block.position = static_cast<uint16_t>(block.position + n);
  if (l.to_read.empty()) t.status &= static_cast<uint16_t>(~zeti::kStatusDataReady);
  return static_cast<uint16_t>(n);
}
uint16_t line_write(zeti::Transport&, void* self, zeti::LineBlock& block) {
  TestLine& l = self_of(self);
  ++l.writes;
  size_t n = std::min<size_t>(block.remaining(), l.accept_max);
  std::string_view accepted(reinterpret_cast<const char*>(block.data() + block.position), n);
  l.written += accepted;
  block.position = static_cast<uint16_t>(block.position + n);
  // Called last, when the bytes are recorded and the block has advanced, and not when nothing was
  // accepted. The view points into the block, so a callback must copy what it wants to keep.
  if (l.on_write && n) l.on_write(l, accepted, l.context);
  return static_cast<uint16_t>(n);
}

}  // namespace

const zeti::LineDriverOps kTestLineDriver = {"TEST",    line_open, line_close, line_hang_up,
                                             line_poll, line_read, line_write};

void test_line_install(zeti::Transport& t, TestLine& line, uint8_t number) {
  t.drivers[number] = {&kTestLineDriver, &line};
  t.settings.line.driver = number;
}

void test_line_open(zeti::Transport& t, TestLine& line, uint8_t layer2, zeti::Decoder* decoder) {
  zeti::transport_init(t, decoder);
  test_line_install(t, line);
  // Set before opening, because line_open hands this value back as its result.
  line.open_result = layer2;
  zeti::line_open(t);
  t.status = line.status;
}

void PrintTo(const QueuedBlock& b, std::ostream* os) {
  *os << "{type " << int(b.type) << ":";
  static const char kHex[] = "0123456789abcdef";
  // The unsigned loop variable keeps bytes from 0x80 up from giving a negative index; 0x1b prints
  // as " 1b".
  for (unsigned char c : b.data) *os << ' ' << kHex[c >> 4] << kHex[c & 15];
  *os << "}";
}

// Copies the bytes and leaves the queue as it was.
std::vector<QueuedBlock> queue_contents(const zeti::BlockQueue& q) {
  std::vector<QueuedBlock> out;
  for (const zeti::LineBlock* b = q.head; b; b = b->next)
    out.push_back({b->type, std::string(reinterpret_cast<const char*>(b->data() + b->position),
                                        b->remaining())});
  return out;
}

size_t queue_length(const zeti::BlockQueue& q) {
  size_t n = 0;
  for (const zeti::LineBlock* b = q.head; b; b = b->next) ++n;
  return n;
}

void push_received(zeti::Transport& t, std::string_view bytes) {
  zeti::LineBlock* b = zeti::block_new(zeti::kReceivedBlockSize);
  std::memcpy(b->data(), bytes.data(), bytes.size());
  // In a received block position marks the end of the filled bytes, as line_read leaves it. The
  // bytes must fit into one block; nothing here splits them.
  b->position = static_cast<uint16_t>(bytes.size());
  zeti::queue_append(t.received, b);
}

std::vector<QueuedBlock> receive_all(zeti::Transport& t) {
  std::vector<QueuedBlock> out;
  // The guard ends the loop after 100000 steps should the received queue never empty.
  for (int guard = 0; !t.received.empty() && guard < 100000; ++guard) {
    zeti::layer2_receive_step(t);
    for (const QueuedBlock& b : queue_contents(t.presentation)) out.push_back(b);
    // Cleared after each step so that no block is collected twice.
    zeti::queue_clear(t.presentation);
  }
  return out;
}

std::vector<QueuedBlock> typed_stream(const std::vector<QueuedBlock>& blocks) {
  std::vector<QueuedBlock> out;
  for (const QueuedBlock& b : blocks) {
    // Empty blocks are skipped, so they do not split a run: type 0 "ab", an empty block and type 0
    // "c" give one run of kind 1, "abc".
    if (b.data.empty()) continue;
    const uint8_t kind = b.type == zeti::kBlockTransparent ? 4 : (b.type == 0 ? 1 : b.type);
    if (!out.empty() && out.back().type == kind)
      out.back().data += b.data;
    else
      out.push_back({kind, b.data});
  }
  return out;
}

}  // namespace zeti_test
