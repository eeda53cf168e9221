// The LZHUF decoder on any bytes, fed whole and in random blocks: the same output, at
// most 60 bytes per 10 bits (a copy takes a symbol and a 9-bit position at least), and
// the tree's counts still in order. Then the bytes read as an .lzh archive.
#include <cstdlib>
#include <vector>

#include "download/lzh_decoder.h"
#include "download/lzh_files.h"
#include "fuzz_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> whole;
  auto d = fuzz_split::compare_feeds<zeti::LzhDecoder>(zeti::lzh_create, zeti::lzh_decode, data,
                                                       size, whole);
  if (whole.size() > size * 8 * 6 + 60) std::abort();
  for (unsigned i = 0; i < zeti::kLzhNodes; ++i)
    if (d->freq[i] > d->freq[i + 1]) std::abort();

  const std::span<const uint8_t> archive(data, size);
  zeti::LzhMember m;
  for (size_t offset = 0;
       zeti::lzh_member_at(archive, offset, m, nullptr) == zeti::LzhHeader::kMember;
       offset = m.next_offset) {
    if (m.next_offset <= offset || m.next_offset > size) std::abort();
    if (m.method != "-lh1-" || m.original_size > (1u << 20)) continue;
    std::vector<uint8_t> out;
    zeti::lzh_expand({data + m.data_offset, m.data_size}, m.original_size, out);
    if (out.size() > m.original_size) std::abort();
  }
  return 0;
}
