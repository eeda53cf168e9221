// Line data in memory blocks and the queues that carry them between driver, layer 2
// and decoder. A block is one allocation: the header followed by its data and one
// spare byte. While a block is being filled, `position` counts the bytes written and
// `limit` is the capacity; once queued, `position` is the next byte to consume and
// `limit` the number of bytes held. A block is consumed when position == limit.
#pragma once

#include <array>
#include <cstdint>

namespace zeti {

// Block types: 0 line data as read, 1 text to send, 2 raw data to send; the frame
// types 1, 2, 4 and 8 of received data (4 goes to the decoder's block hook).
enum BlockType : uint8_t {
  kBlockLineData = 0,
  kBlockText = 1,
  kBlockRaw = 2,
  kBlockTransparent = 4,
  kBlockTransparent8 = 8,
};

struct LineBlock {
  LineBlock* next;
  uint16_t position;
  uint16_t limit;
  uint8_t type;

  uint8_t* data() { return reinterpret_cast<uint8_t*>(this + 1); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(this + 1); }
  bool consumed() const { return position == limit; }
  uint16_t remaining() const { return static_cast<uint16_t>(limit - position); }
};

struct BlockQueue {
  LineBlock* head = nullptr;
  LineBlock* tail = nullptr;
  bool empty() const { return head == nullptr; }
};

// Block capacities of the four queues.
constexpr uint16_t kReceivedBlockSize = 32768;
constexpr uint16_t kPresentationBlockSize = 4096;
constexpr uint16_t kSendBlockSize = 512;
constexpr uint16_t kTransmitBlockSize = 2048;

// Full-sized blocks kept for reuse while the line is busy, one per queue capacity: a
// fresh block that stayed empty, or one whose content moved into storage of its own
// size when it was queued. This saves an allocation, a reallocation and a release per
// block; the pump frees the spares whenever the queues have run empty.
struct BlockCache {
  std::array<LineBlock*, 4> spare{};
};
void cache_clear(BlockCache& cache);

// A fresh block (next null, position 0, limit = capacity, type 0), or null when no
// memory could be had. `budget`, when not null, counts the blocks that may still be
// made (a negative value is no limit); tests use it to make allocation fail. A spare
// of `cache` is taken first.
LineBlock* block_new(uint16_t capacity, int32_t* budget = nullptr, BlockCache* cache = nullptr);
void block_free(LineBlock* block);

// Appends a filled block: an empty one is freed (or kept as a spare) and 0 returned;
// otherwise the block is turned from filling into queued form, shrunk to its content
// and linked behind the tail. Returns the bytes it holds.
uint16_t queue_append(BlockQueue& queue, LineBlock* block, BlockCache* cache = nullptr);

// Frees the head block and makes the next one the head.
void queue_drop_head(BlockQueue& queue);

// Frees every block of the queue.
void queue_clear(BlockQueue& queue);

}  // namespace zeti
