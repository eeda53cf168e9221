// The index of a database: its records in the collated order of one field, kept as
// a chain of blocks (dbf_index_state.h), saved beside the database as NAME.Xnn (nn
// the field number in upper-case hexadecimal) and rebuilt when that file is missing
// or does not match the database.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "db/dbf.h"

namespace zeti {

// Capacity of a block for a key length: 4090 / (key length + 6).
uint16_t index_capacity(uint16_t key_length);
// The index file of a database path and field: the extension of the file name
// replaced by ".X%02X" (added when there is none).
std::string index_path(const std::string& database, unsigned field);

// Saves and releases the present index; then loads the field's index file unless
// `rebuild` is set, and builds the index from the active records (and saves it)
// when it is set or the file is missing or does not match. False when the handle
// failed.
bool dbf_use_index(Dbf& db, unsigned field, bool rebuild);
// Makes the n-th record in index order current (without an index, record n); past
// the last entry, the last. Its record number.
uint32_t dbf_goto_position(Dbf& db, uint32_t n);
// Makes the first record whose key is not less than `text` (code page 437) current
// and returns its index position; 0 with the first entry current when there is none,
// 0 without moving when there is no index.
uint32_t dbf_seek(Dbf& db, std::string_view text);

// An index build as a state the timer advances: begin, then steps of some records
// each until it says it is done, then finish (which saves).
struct IndexBuild {
  unsigned field = 0;
  uint32_t next = 0;
  uint32_t total = 0;
};
bool index_build_begin(Dbf& db, IndexBuild& build, unsigned field);
// Inserts up to `records` more records; true while records remain.
bool index_build_step(Dbf& db, IndexBuild& build, uint32_t records);
bool index_build_finish(Dbf& db, IndexBuild& build);
// The progress item's text, "%4.1f%%".
std::string index_build_percent(const IndexBuild& build);
// The progress window's caption ("ADRESSEN - DBF") and text ("Bilde Index [0:KUERZEL]").
std::string index_build_caption(Dbf& db);
std::string index_build_text(Dbf& db, unsigned field);

// Internal steps, shared with the engine, the tools and the tests.
// An empty index of the field: one block, no entries.
void index_create(IndexState& s, unsigned field, uint16_t key_length);
bool index_insert(Dbf& db, unsigned field, const uint8_t* entry);
// Takes the entry of `record` out of the index (a block left empty goes, but the
// last one stays); false when the index holds no such entry.
bool index_remove(DbfHandle& h, uint32_t record);
void index_save(DbfHandle& h);
bool index_load(DbfHandle& h, unsigned field);
// Takes the bytes of an index file as the handle's index when they match the
// database: header for the field, block counts, every active record exactly once
// with the key it holds and no deleted one, the chain sorted. Otherwise false with the reason in
// index.refused.
bool index_take(DbfHandle& h, unsigned field, std::span<const uint8_t> file);
void index_free(DbfHandle& h);

// Block access; the offset table every block of an index shares.
void index_fill_offsets(const IndexHeader& header, IndexBlock& b);
uint16_t index_block_count(const IndexBlock& b);
const uint8_t* index_entry(const IndexHeader& header, const IndexBlock& b, size_t slot);
uint32_t index_entry_record(const uint8_t* entry);

}  // namespace zeti
