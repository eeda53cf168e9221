// The RPT decoder on any bytes, fed whole and in random blocks: the same output and at
// most 223 bytes per two input bytes beyond the literals.
#include <cstdlib>
#include <vector>

#include "download/rpt_decoder.h"
#include "fuzz_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> whole;
  fuzz_split::compare_feeds<zeti::RptDecoder>(zeti::rpt_create, zeti::rpt_decode, data, size,
                                              whole);
  if (whole.size() > size * 112) std::abort();
  return 0;
}
