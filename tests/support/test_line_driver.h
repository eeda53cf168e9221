// A line driver for tests: hands out scripted received bytes, records what is
// written, and can accept fewer bytes than offered. Put into a transport slot with
// test_line_install; the status it reports is `status` plus data-ready while it has
// bytes to read.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "transport/transport.h"

namespace zeti_test {

struct TestLine {
  std::string to_read;        // bytes still to deliver
  size_t read_max = 2048;     // bytes per read
  std::string written;        // everything the driver accepted
  size_t accept_max = 65535;  // bytes accepted per write
  uint16_t status = zeti::kStatusIdle | zeti::kStatusDsr | zeti::kStatusDcd;
  uint8_t open_result = zeti::kLayer2Nul;
  int opens = 0, closes = 0, hang_ups = 0, polls = 0, reads = 0, writes = 0;
  // Called after each write with the bytes just accepted (a scripted remote).
  void (*on_write)(TestLine& line, std::string_view bytes, void* context) = nullptr;
  void* context = nullptr;
};

extern const zeti::LineDriverOps kTestLineDriver;

// Puts the driver into slot `number` and selects it; line_open is left to the test.
void test_line_install(zeti::Transport& t, TestLine& line, uint8_t number = zeti::kDriverComm);

// A transport on the test line, opened, with the given layer 2; decoder may be null.
void test_line_open(zeti::Transport& t, TestLine& line, uint8_t layer2, zeti::Decoder* decoder);

// Bytes as a string, for fixtures.
inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// What a queue holds: one entry per block, the block's type and unconsumed bytes.
struct QueuedBlock {
  uint8_t type;
  std::string data;
  bool operator==(const QueuedBlock&) const = default;
};
// Readable failure output: the type and the bytes in hexadecimal.
void PrintTo(const QueuedBlock& b, std::ostream* os);

std::vector<QueuedBlock> queue_contents(const zeti::BlockQueue& q);
size_t queue_length(const zeti::BlockQueue& q);

// Appends a received block as the driver read step would.
void push_received(zeti::Transport& t, std::string_view bytes);

// Runs layer-2 receive steps until the received queue is empty, taking every
// presentation block off as it is made.
std::vector<QueuedBlock> receive_all(zeti::Transport& t);

// The typed byte stream the decoder would see: adjacent blocks of the same kind
// (transparent or not) joined, each run tagged with its type.
std::vector<QueuedBlock> typed_stream(const std::vector<QueuedBlock>& blocks);

}  // namespace zeti_test
