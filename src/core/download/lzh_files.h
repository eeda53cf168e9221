// The two file forms that carry an LZHUF stream: the plain form (the original size as
// four bytes little-endian, then the stream) and a member of an .lzh archive (a header
// with method, sizes, name and the CRC-16 of the output, then the stream). Only the
// headers are read here; the name of a member is data, never a path to write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeti {

struct LzhMember {
  std::string method;  // "-lh1-", "-lh5-", ...
  std::string name;
  uint8_t level = 0;  // header level 0, 1 or 2
  uint32_t original_size = 0;
  uint16_t crc = 0;  // CRC-16 (start 0) of the original bytes
  bool has_crc = false;
  size_t data_offset = 0;  // the packed data within the archive
  size_t data_size = 0;
  size_t next_offset = 0;  // where the next header starts
};

enum class LzhHeader { kMember, kEnd, kBad };

// Reads the member header at `offset`. kEnd at the end of the archive (its end or the
// zero byte that closes it); kBad with a German reason in *error.
LzhHeader lzh_member_at(std::span<const uint8_t> archive, size_t offset, LzhMember& member,
                        std::string* error);

// Decodes `stream` until `size` bytes are out (more are not kept); false when the
// stream ends before. `out` holds what was decoded either way.
bool lzh_expand(std::span<const uint8_t> stream, uint32_t size, std::vector<uint8_t>& out);

}  // namespace zeti
