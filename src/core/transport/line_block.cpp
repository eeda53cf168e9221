#include "transport/line_block.h"

#include <cstdlib>
#include <cstring>

namespace zeti {

namespace {

// The cache's place for a spare of that capacity, or null (no cache, another size).
LineBlock** spare_for(BlockCache* cache, uint16_t capacity) {
  if (!cache) return nullptr;
  switch (capacity) {
    case kReceivedBlockSize: return &cache->spare[0];
    case kPresentationBlockSize: return &cache->spare[1];
    case kSendBlockSize: return &cache->spare[2];
    case kTransmitBlockSize: return &cache->spare[3];
    default: return nullptr;
  }
}

}  // namespace

void cache_clear(BlockCache& cache) {
  for (LineBlock*& block : cache.spare) {
    block_free(block);
    block = nullptr;
  }
}

LineBlock* block_new(uint16_t capacity, int32_t* budget, BlockCache* cache) {
  if (budget && *budget >= 0) {
    if (*budget == 0) return nullptr;
    --*budget;
  }
  void* memory = nullptr;
  LineBlock** const spare = spare_for(cache, capacity);
  if (spare && *spare) {
    memory = *spare;
    *spare = nullptr;
  } else {
    // Header, data and one spare byte, so a parser may write a terminating zero.
    memory = std::malloc(sizeof(LineBlock) + capacity + 1u);
  }
  if (!memory) return nullptr;
  auto* block = static_cast<LineBlock*>(memory);
  block->next = nullptr;
  block->position = 0;
  block->limit = capacity;
  block->type = kBlockLineData;
  return block;
}

void block_free(LineBlock* block) {
  std::free(block);
}

uint16_t queue_append(BlockQueue& queue, LineBlock* block, BlockCache* cache) {
  LineBlock** const spare = spare_for(cache, block->limit);
  const bool spare_free = spare && !*spare;
  if (block->position == 0) {
    // A full-sized empty block becomes the spare when there is none.
    if (spare_free)
      *spare = block;
    else
      block_free(block);
    return 0;
  }
  const uint16_t held = block->position;
  const uint16_t capacity = block->limit;
  block->limit = held;
  block->position = 0;
  // Queued blocks keep only their content, so a burst of small reads does not hold
  // a full-sized block each. Either way the data stays when no memory can be had.
  if (held + 64u < capacity) {
    const size_t size = sizeof(LineBlock) + held + 1u;
    if (spare_free) {
      // The content moves into storage of its size; the block becomes the spare.
      if (void* smaller = std::malloc(size)) {
        std::memcpy(smaller, block, size - 1);
        *spare = block;
        block = static_cast<LineBlock*>(smaller);
      }
    } else if (void* smaller = std::realloc(block, size)) {
      block = static_cast<LineBlock*>(smaller);
    }
  }
  block->next = nullptr;
  if (queue.tail)
    queue.tail->next = block;
  else
    queue.head = block;
  queue.tail = block;
  return held;
}

void queue_drop_head(BlockQueue& queue) {
  LineBlock* head = queue.head;
  if (!head) return;
  queue.head = head->next;
  if (!queue.head) queue.tail = nullptr;
  block_free(head);
}

void queue_clear(BlockQueue& queue) {
  while (queue.head) queue_drop_head(queue);
}

}  // namespace zeti
