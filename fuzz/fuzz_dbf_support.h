// What the database fuzz targets share: bytes as a file the engine can open (an
// anonymous file, no disk), and the index invariants checked after every change.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/collation.h"
#include "db/dbf_index.h"

namespace fuzz_dbf {

struct MemoryFile {
  int fd = -1;
  std::string path;
  explicit MemoryFile(const uint8_t* data, size_t size) {
    fd = ::memfd_create("fuzz-dbf", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size)) std::abort();
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  ~MemoryFile() { ::close(fd); }
};

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The chain is sorted, every block below its capacity, no empty block in a longer
// chain, and the blocks count the header's entries.
inline void check_index(const zeti::IndexState& s) {
  if (s.blocks.empty()) return;
  const zeti::IndexHeader& x = s.header;
  std::vector<uint8_t> key(2 * size_t(x.key_length));
  const uint8_t* previous = nullptr;
  uint64_t total = 0;
  for (const auto& b : s.blocks) {
    const uint16_t n = zeti::index_block_count(*b);
    check(n < x.capacity && (n > 0 || s.blocks.size() == 1));
    total += n;
    for (size_t slot = 0; slot < n; ++slot) {
      const uint8_t* e = zeti::index_entry(x, *b, slot);
      zeti::collate_key(e + 4, x.key_length, key.data());
      if (previous) check(zeti::collated_compare(previous + 4, x.key_length, key.data()) <= 0);
      previous = e;
    }
  }
  check(total == x.entries);
}

// Two chains hold the same bytes block for block.
inline void check_same(const zeti::IndexState& a, const zeti::IndexState& b) {
  check(a.blocks.size() == b.blocks.size());
  for (size_t i = 0; i < a.blocks.size(); ++i) check(a.blocks[i]->bytes == b.blocks[i]->bytes);
}

}  // namespace fuzz_dbf
