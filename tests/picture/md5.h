// MD5 of a byte string as 32 hex digits, for comparing decoded pixels with the sums
// other decoders give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeti_test {

std::string md5_hex(const std::vector<uint8_t>& bytes);

}  // namespace zeti_test
