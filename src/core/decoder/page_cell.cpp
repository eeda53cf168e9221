/*
 * Compares two page cells as raw bytes over the whole record.
 */
#include "decoder/page_cell.h"

#include <cstring>

namespace zeti {

bool cells_equal(const PageCell& a, const PageCell& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace zeti
