// The German collation of index keys: case folded, the PC character set's accented
// letters spelt out ("ü" sorts as "UE", "ß" as "SS"), zero bytes passed over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zeti {

// One entry per byte: the low byte is the first sort byte, a non-zero high byte a
// second one; an entry of 0 means the byte is skipped.
using CollationTable = std::array<uint16_t, 256>;
const CollationTable& collation_table();

// The sort bytes of a raw key of `key_length` bytes, padded with blanks to twice the
// key length (every byte gives at most two sort bytes, so the result always fits).
void collate_key(const uint8_t* key, size_t key_length, uint8_t* out);
// The sort bytes of a search text, cut at its first zero byte and at twice the key
// length, padded with blanks to twice the key length.
void collate_text(std::string_view text, size_t key_length, uint8_t* out);

// A stored raw key against collated bytes (twice the key length long): the stored
// key's sort bytes are compared in order and the first difference decides; a stored
// key whose sort bytes all match is equal. Negative, zero or positive.
int collated_compare(const uint8_t* stored, size_t key_length, const uint8_t* collated);

}  // namespace zeti
