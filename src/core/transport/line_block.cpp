#include "transport/line_block.h"

#include <cstdlib>

namespace zeti {

LineBlock* block_new(uint16_t capacity, int32_t* budget) {
  if (budget && *budget >= 0) {
    if (*budget == 0) return nullptr;
    --*budget;
  }
  // Header, data and one spare byte, so a parser may write a terminating zero.
  void* memory = std::malloc(sizeof(LineBlock) + capacity + 1u);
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

uint16_t queue_append(BlockQueue& queue, LineBlock* block) {
  if (block->position == 0) {
    block_free(block);
    return 0;
  }
  const uint16_t held = block->position;
  const uint16_t capacity = block->limit;
  block->limit = held;
  block->position = 0;
  // Queued blocks keep only their content, so a burst of small reads does not hold
  // a full-sized block each. Shrinking in place cannot fail to keep the data.
  if (held + 64u < capacity) {
    if (void* smaller = std::realloc(block, sizeof(LineBlock) + held + 1u))
      block = static_cast<LineBlock*>(smaller);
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
