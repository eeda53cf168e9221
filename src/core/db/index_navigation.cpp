// Moving through a database in index order: by position and by a typed prefix.
#include <vector>

#include "db/collation.h"
#include "db/dbf_index.h"

namespace zeti {

// Counts from 0 and walks the blocks, taking off the entries of each one passed. With blocks of 5
// and 4 entries, position 7 leaves 2 after the first block and lands on slot 2 of the second;
// position 5 leaves 0 and lands on its slot 0.
uint32_t dbf_goto_position(Dbf& db, uint32_t n) {
  if (!db) return dbf_goto(db, n);  // reports the missing handle
  DbfHandle& h = *db.handle;
  IndexState& s = h.index;
  // Keeps the position as asked for, even when it lies past the end and the last entry is shown.
  h.index_position = n;
  if (s.blocks.empty()) return dbf_goto(db, n);
  size_t block = 0, slot = 0;
  while (n > 0) {
    const uint16_t count = index_block_count(*s.blocks[block]);
    if (n < count) {
      slot = n;
      break;
    }
    n -= count;
    if (block + 1 == s.blocks.size()) {  // past the end: the last entry
      slot = count ? count - 1u : 0;
      break;
    }
    ++block;
  }
  s.current_block = block;
  s.current_slot = slot;
  return dbf_goto(db, index_entry_record(index_entry(s.header, *s.blocks[block], slot)));
}

// Goes to the first entry whose key does not sort before the text and returns its position. 0 also
// stands for no index and for no such entry.
uint32_t dbf_seek(Dbf& db, std::string_view text) {
  if (!db) {
    dbf_goto(db, 0);  // reports the missing handle
    return 0;
  }
  DbfHandle& h = *db.handle;
  IndexState& s = h.index;
  if (s.blocks.empty()) return 0;
  // The collated form takes two bytes per key byte.
  std::vector<uint8_t> wanted(2 * size_t(s.header.key_length));
  collate_text(text, s.header.key_length, wanted.data());
  uint32_t position = 0;
  for (size_t block = 0; block < s.blocks.size(); ++block) {
    const IndexBlock& b = *s.blocks[block];
    const uint16_t count = index_block_count(b);
    for (size_t slot = 0; slot < count; ++slot) {
      const uint8_t* e = index_entry(s.header, b, slot);
      if (collated_compare(e + 4, s.header.key_length, wanted.data()) < 0) continue;
      s.current_block = block;
      s.current_slot = slot;
      h.index_position = position + uint32_t(slot);
      dbf_goto(db, index_entry_record(e));
      return h.index_position;
    }
    // Entries in the blocks passed so far; adding the slot gives a position that dbf_goto_position
    // understands.
    position += count;
  }
  // Every key sorts before the text: back to the first entry.
  s.current_block = s.current_slot = 0;
  h.index_position = 0;
  dbf_goto(db, index_entry_record(index_entry(s.header, *s.blocks[0], 0)));
  return 0;
}

}  // namespace zeti
