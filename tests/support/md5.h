// MD5 as lower-case hex, for comparing decoded test data with published sums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zeti_test {

std::string md5_hex(const uint8_t* bytes, size_t count);

}  // namespace zeti_test
