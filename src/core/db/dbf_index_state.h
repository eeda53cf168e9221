// The in-memory form of a database's index: a chain of 4096-byte blocks of entries
// (record number, raw key) sorted under the German collation.
//
// Block layout: previous (2), next (2), count (2), the offset table (2 x capacity:
// entry i at 6 + table[i] = 6 + 2C + i x entry size), the entries contiguous from
// entry 0, zeros to the end. A block holds at most C - 1 entries; every entry of a
// block is <= every entry of the next one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zeti {

constexpr size_t kIndexBlockSize = 4096;
constexpr size_t kIndexHeaderSize = 11;

struct IndexHeader {
  uint32_t entries = 0;
  uint8_t field = 0;
  uint16_t key_length = 0;
  uint16_t entry_size = 0;  // key length + 4
  uint16_t capacity = 0;    // 4090 / (key length + 6)
};

struct IndexBlock {
  std::array<uint8_t, kIndexBlockSize> bytes{};
};

struct IndexState {
  std::vector<std::unique_ptr<IndexBlock>> blocks;  // in chain order; empty: no index
  size_t current_block = 0;
  size_t current_slot = 0;
  IndexHeader header;
  bool dirty = false;
  // Finding the place of a new entry walks the chain block by block as the plain rule
  // says; off, it searches the sorted chain by halves, which finds the same place.
  bool plain_rules = false;
  // A key holds a byte 0x01-0x1F, which sorts below the blanks that pad the collated
  // keys; then the halving may find another place than the walk, so the walk is used.
  bool control_bytes = false;
  // Why the last index file was not taken (empty when it was, or there was none).
  std::string refused;
};

}  // namespace zeti
