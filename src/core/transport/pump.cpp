// The I/O pump and its steps. Every step takes a fresh block before it touches a
// queue, so a block that cannot be allocated moves nothing and leaves the queues as
// they were.
#include "transport/transport.h"

namespace zeti {

namespace {

bool modes_agree(const Transport& t) {
  return !t.decoder || t.decoder->requested_mode == t.decoder->terminal_mode;
}

const LineDriver& open_driver(const Transport& t) {
  return t.drivers[t.driver_number];
}

size_t queued_bytes(const BlockQueue& q) {
  size_t n = 0;
  for (const LineBlock* b = q.head; b; b = b->next) n += b->remaining();
  return n;
}

// The decoder has had its share of this run.
bool feed_spent(const Transport& t, uint32_t fed) {
  const Decoder* d = t.decoder;
  return fed >= t.feed_bytes_per_run ||
         (d && d->renderer && d->renderer->work >= t.feed_work_per_run);
}

void tell_fed(const Transport& t, const uint8_t* data, uint16_t from, uint16_t to) {
  if (t.on_fed && to > from) t.on_fed(t.on_fed_context, data + from, to - from);
}

}  // namespace

bool line_read_held(const Transport& t) {
  return queued_bytes(t.received) + queued_bytes(t.presentation) >= kReadAheadBytes;
}

uint16_t driver_read_step(Transport& t) {
  if (!(t.status & kStatusDataReady)) return 0;
  // What the decoder has not taken yet stays with the line (and its sender) until
  // it has: a server faster than the decoder fills no memory.
  if (line_read_held(t)) return 0;
  LineBlock* block = block_new(kReceivedBlockSize, &t.block_budget, &t.block_cache);
  if (!block) return 0;
  const LineDriver& d = open_driver(t);
  d.ops->read(t, d.self, *block);
  if (block->position > block->limit) block->position = block->limit;
  uint16_t count = queue_append(t.received, block, &t.block_cache);
  t.received_byte_count += count;
  return count;
}

uint16_t layer2_receive_step(Transport& t) {
  LineBlock* source = t.received.head;
  if (!source) return 0;
  if (t.layer2 == kLayer2None) return 0;
  LineBlock* block = block_new(kPresentationBlockSize, &t.block_budget, &t.block_cache);
  if (!block) return 0;
  const uint16_t start = source->position;
  const bool cept = line_terminal_mode(t) == TerminalMode::Cept;
  if (!line_online(t) || !line_datexj(t))
    plain_receive_copy(t, *source, *block);
  else if (t.layer2 == kLayer2Bih)
    bih_receive_step(t, *source, *block);
  else if (t.layer2 == kLayer2Ly2 && cept)
    ly2_receive_step(t, *source, *block);
  else
    plain_receive_copy(t, *source, *block);
  const uint16_t consumed = static_cast<uint16_t>(source->position - start);
  // The head is still the source: the receive steps only send, they never receive.
  if (t.received.head == source && source->consumed()) queue_drop_head(t.received);
  const uint16_t appended = queue_append(t.presentation, block, &t.block_cache);
  // A step that only took control bytes (an acknowledgement, a bad block) still
  // made progress, so the pump goes on with the rest of the received data.
  return appended ? appended : consumed;
}

uint16_t layer2_transmit_step(Transport& t) {
  LineBlock* source = t.send.head;
  if (!source) return 0;
  if (t.layer2 == kLayer2None) return 0;
  LineBlock* block = block_new(kTransmitBlockSize, &t.block_budget, &t.block_cache);
  if (!block) return 0;
  const bool cept = line_terminal_mode(t) == TerminalMode::Cept;
  if (!line_online(t))
    plain_transmit_copy(t, *source, *block);
  else if (t.layer2 == kLayer2Bih && line_datexj(t))
    bih_transmit_step(t, *source, *block);
  else if (t.layer2 == kLayer2Ly2 && cept)
    ly2_transmit_step(t, *source, *block);
  else
    plain_transmit_copy(t, *source, *block);
  if (source->consumed()) queue_drop_head(t.send);
  return queue_append(t.transmit, block, &t.block_cache);
}

uint16_t driver_write_step(Transport& t) {
  LineBlock* block = t.transmit.head;
  if (!block) return 0;
  const LineDriver& d = open_driver(t);
  uint16_t count = d.ops->write(t, d.self, *block);
  if (block->position > block->limit) block->position = block->limit;
  if (block->consumed()) queue_drop_head(t.transmit);
  return count;
}

uint32_t decoder_feed(Transport& t) {
  Decoder* d = t.decoder;
  if (!d) return 0;
  const bool replay = t.log_replay;
  uint32_t fed = 0;
  if (feed_spent(t, t.fed_this_run)) return 0;
  while (LineBlock* block = t.presentation.head) {
    const uint8_t* data = block->data();
    const bool hook = block->type == kBlockTransparent;
    const uint16_t limit = block->limit;
    // The position stays in a local; the block is written back whenever the feed stops.
    const uint16_t start = block->position;
    uint16_t at = start;
    while (at < limit) {
      // A page end holds a replay until TER; a mode change holds input until the
      // shell has switched. Both are looked at before every byte.
      // The share of the run is looked at after every step as well, and the rest
      // waits in the queue for the next run.
      if ((replay && d->sub_count != 0) || d->requested_mode != d->terminal_mode ||
          feed_spent(t, t.fed_this_run + fed)) {
        block->position = at;
        tell_fed(t, data, start, at);
        t.fed_this_run += fed;
        return fed;
      }
      if (!hook || d->block_hook == block_hook_forward) {
        const uint32_t share = t.feed_bytes_per_run - (t.fed_this_run + fed);
        const uint16_t rest = static_cast<uint16_t>(limit - at);
        const auto text = static_cast<uint16_t>(
            decode_text_run(*d, data + at, share < rest ? static_cast<uint16_t>(share) : rest));
        at = static_cast<uint16_t>(at + text);
        fed += text;
        if (at == limit) break;
        if (text && feed_spent(t, t.fed_this_run + fed)) continue;
      }
      const uint8_t byte = data[at++];
      if (hook)
        d->block_hook(*d, byte);
      else
        d->state(*d, byte);
      ++fed;
    }
    block->position = at;
    tell_fed(t, data, start, at);
    queue_drop_head(t.presentation);
  }
  t.fed_this_run += fed;
  return fed;
}

uint16_t pump_line(Transport& t) {
  ++t.pump_depth;
  if (t.pump_depth == 1) {
    const LineDriver& d = open_driver(t);
    d.ops->poll_status(t, d.self);
  }
  t.changed = t.status ^ t.previous_status;
  if (t.pump_depth == 1) {
    t.fed_this_run = 0;
    if (t.decoder && t.decoder->renderer) t.decoder->renderer->work = 0;
    for (;;) {
      uint32_t moved = driver_read_step(t);
      moved += layer2_receive_step(t);
      moved += layer2_transmit_step(t);
      moved += driver_write_step(t);
      moved += decoder_feed(t);
      if (moved == 0 || !modes_agree(t)) break;
    }
    while (modes_agree(t) && decoder_feed(t) != 0) {
    }
    if (t.decoder) decode_finish(*t.decoder);
    // Nothing stays allocated while no data moves.
    if (t.received.empty() && t.presentation.empty() && t.send.empty() && t.transmit.empty())
      cache_clear(t.block_cache);
  }
  --t.pump_depth;
  t.previous_status = t.status;
  return t.changed;
}

}  // namespace zeti
