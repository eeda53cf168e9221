// The symbolic names of the byte-sequence notation: the CEPT control functions of
// 0x00-0x1F and 0x80-0x9F, the characters of the CEPT supplementary set at 0xA1-0xFE,
// and names for the punctuation that is also a separator. Several codes have two
// names, and NUMBERSIGN and BELL name two codes each; searches run from the last
// entry towards the first, which decides those cases.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeti {

struct SequenceName {
  uint8_t code;
  const char* name;
};

constexpr size_t kSequenceNameCount = 183;
extern const std::array<SequenceName, kSequenceNameCount> sequence_names;

}  // namespace zeti
