// The block chain of an index: creating it, finding the place of a key, inserting
// with a move to a neighbour block or a split, and releasing it.
#include <cstring>
#include <new>

#include "db/collation.h"
#include "db/dbf_index.h"
#include "db/le_bytes.h"

namespace zeti {

namespace {

constexpr size_t kEntriesAt = 6;  // after previous, next and count

uint8_t* entry_at(const IndexHeader& x, IndexBlock& b, size_t slot) {
  return b.bytes.data() + kEntriesAt + 2 * size_t(x.capacity) + slot * x.entry_size;
}

void set_count(IndexBlock& b, size_t n) {
  put_le16(b.bytes.data() + 4, uint32_t(n));
}

std::unique_ptr<IndexBlock> new_block(const IndexHeader& x) {
  auto b = std::make_unique<IndexBlock>();
  index_fill_offsets(x, *b);
  return b;
}

int compare_entry(const IndexHeader& x, const IndexBlock& b, size_t slot, const uint8_t* key) {
  return collated_compare(index_entry(x, b, slot) + 4, x.key_length, key);
}

struct Place {
  size_t block = 0, slot = 0;
};

// The rule as written: walk the chain; the first block whose last entry is greater
// than the key holds the place, at its first entry greater than the key; past every
// block, the end of the last. Equal keys so go after the ones there.
Place find_slot_plain(const IndexState& s, const uint8_t* key) {
  const IndexHeader& x = s.header;
  for (size_t i = 0; i < s.blocks.size(); ++i) {
    const IndexBlock& b = *s.blocks[i];
    const size_t n = index_block_count(b);
    if (!n || compare_entry(x, b, n - 1, key) <= 0) continue;
    size_t slot = 0;
    while (compare_entry(x, b, slot, key) <= 0) ++slot;
    return {i, slot};
  }
  return {s.blocks.size() - 1, index_block_count(*s.blocks.back())};
}

// The same place found by halving. Assumes what the chain keeps: entries sorted
// within and across blocks, and no empty block in a chain of more than one.
Place find_slot_halving(const IndexState& s, const uint8_t* key) {
  if (s.blocks.size() == 1) return find_slot_plain(s, key);
  const IndexHeader& x = s.header;
  size_t lo = 0, hi = s.blocks.size();
  while (lo < hi) {  // the first block whose last entry is greater than the key
    const size_t mid = lo + (hi - lo) / 2;
    const IndexBlock& b = *s.blocks[mid];
    if (compare_entry(x, b, index_block_count(b) - 1, key) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == s.blocks.size()) return {lo - 1, index_block_count(*s.blocks.back())};
  const IndexBlock& b = *s.blocks[lo];
  size_t first = 0, last = index_block_count(b) - 1;  // the last entry is greater
  while (first < last) {
    const size_t mid = first + (last - first) / 2;
    if (compare_entry(x, b, mid, key) <= 0)
      first = mid + 1;
    else
      last = mid;
  }
  return {lo, first};
}

}  // namespace

void index_create(IndexState& s, unsigned field, uint16_t key_length) {
  s.header = {0, uint8_t(field), key_length, uint16_t(key_length + 4), index_capacity(key_length)};
  s.blocks.clear();
  s.blocks.push_back(new_block(s.header));
  s.current_block = 0;
  s.current_slot = 0;
}

void index_fill_offsets(const IndexHeader& x, IndexBlock& b) {
  for (size_t i = 0; i < x.capacity; ++i)
    put_le16(b.bytes.data() + kEntriesAt + 2 * i,
             uint32_t(2 * size_t(x.capacity) + i * x.entry_size));
}

uint16_t index_capacity(uint16_t key_length) {
  return uint16_t(4090 / (key_length + 6));
}

uint16_t index_block_count(const IndexBlock& b) {
  return le16(b.bytes.data() + 4);
}

const uint8_t* index_entry(const IndexHeader& x, const IndexBlock& b, size_t slot) {
  return b.bytes.data() + kEntriesAt + 2 * size_t(x.capacity) + slot * x.entry_size;
}

uint32_t index_entry_record(const uint8_t* e) {
  return le32(e);
}

bool index_insert(Dbf& db, unsigned field, const uint8_t* entry) {
  DbfHandle& h = *db.handle;
  IndexState& s = h.index;
  try {
    Place at;
    if (s.blocks.empty()) {
      index_create(s, field, dbf_field_length(db, field));
    }
    for (size_t i = 0; i < s.header.key_length; ++i)
      if (entry[4 + i] && entry[4 + i] < 0x20) s.control_bytes = true;
    if (s.header.entries) {
      std::vector<uint8_t> key(2 * size_t(s.header.key_length));
      collate_key(entry + 4, s.header.key_length, key.data());
      at = s.plain_rules || s.control_bytes ? find_slot_plain(s, key.data())
                                            : find_slot_halving(s, key.data());
    }
    s.dirty = true;
    const IndexHeader& x = s.header;
    const size_t full = x.capacity - 1u, es = x.entry_size;
    IndexBlock* b = s.blocks[at.block].get();
    size_t n = index_block_count(*b);
    if (n == full) {
      if (at.block + 1 < s.blocks.size()) {
        IndexBlock& next = *s.blocks[at.block + 1];
        const size_t m = index_block_count(next);
        if (m < full) {  // this block's last entry to the front of the next
          std::memmove(entry_at(x, next, 1), entry_at(x, next, 0), m * es);
          std::memcpy(entry_at(x, next, 0), entry_at(x, *b, n - 1), es);
          std::memset(entry_at(x, *b, n - 1), 0, es);
          set_count(next, m + 1);
          set_count(*b, --n);
        }
      } else if (at.block > 0 && at.slot > 0) {
        IndexBlock& previous = *s.blocks[at.block - 1];
        const size_t m = index_block_count(previous);
        if (m < full) {  // this block's first entry to the end of the previous
          std::memcpy(entry_at(x, previous, m), entry_at(x, *b, 0), es);
          std::memmove(entry_at(x, *b, 0), entry_at(x, *b, 1), (n - 1) * es);
          std::memset(entry_at(x, *b, n - 1), 0, es);
          set_count(previous, m + 1);
          set_count(*b, --n);
          --at.slot;
        }
      }
    }
    if (n == full) {  // split: the upper half into a new block after this one
      auto added = new_block(x);
      const size_t moved = n / 2, kept = n - moved;
      std::memcpy(entry_at(x, *added, 0), entry_at(x, *b, kept), moved * es);
      std::memset(entry_at(x, *b, kept), 0, moved * es);
      set_count(*added, moved);
      set_count(*b, kept);
      n = kept;
      IndexBlock* second = added.get();
      s.blocks.insert(s.blocks.begin() + long(at.block) + 1, std::move(added));
      if (at.slot > kept) {
        ++at.block;
        at.slot -= kept;
        b = second;
        n = moved;
      }
    }
    std::memmove(entry_at(x, *b, at.slot + 1), entry_at(x, *b, at.slot), (n - at.slot) * es);
    std::memcpy(entry_at(x, *b, at.slot), entry, es);
    set_count(*b, n + 1);
    ++s.header.entries;
    return true;
  } catch (const std::bad_alloc&) {
    dbf_error(db, kDbfNoMemory, dbf_message_no_memory("IDX", kIndexBlockSize));
    return false;
  }
}

bool index_remove(DbfHandle& h, uint32_t record) {
  IndexState& s = h.index;
  const IndexHeader& x = s.header;
  for (size_t i = 0; i < s.blocks.size(); ++i) {
    IndexBlock& b = *s.blocks[i];
    const size_t n = index_block_count(b);
    for (size_t slot = 0; slot < n; ++slot) {
      if (index_entry_record(entry_at(x, b, slot)) != record) continue;
      std::memmove(entry_at(x, b, slot), entry_at(x, b, slot + 1), (n - 1 - slot) * x.entry_size);
      std::memset(entry_at(x, b, n - 1), 0, x.entry_size);
      set_count(b, n - 1);
      // A chain of more blocks holds no empty one: the search by halves relies on it.
      if (n == 1 && s.blocks.size() > 1) s.blocks.erase(s.blocks.begin() + long(i));
      --s.header.entries;
      s.current_block = s.current_slot = 0;
      s.dirty = true;
      return true;
    }
  }
  return false;
}

void index_free(DbfHandle& h) {
  IndexState& s = h.index;
  s.blocks.clear();
  s.current_block = s.current_slot = 0;
  s.header = {};
  s.dirty = false;
  s.control_bytes = false;
}

}  // namespace zeti
