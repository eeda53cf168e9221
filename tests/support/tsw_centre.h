// Telesoftware as a centre sends it on an LY2 line: the start sequences of both
// codings, 3-in-4 groups, the file header and a file cut into blocks with their
// cyclic numbers, each transparent block ended by the next bytes of the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeti_test {

inline const std::string kTswStartTransparent = "\x1f\x3e\x27\x40\x43\x22\x41\x41";
inline const std::string kTswStart3in4 = "\x1f\x3e\x27\x40\x43\x22\x41\x42";
inline const std::string kTswEnd = "\x1f\x3e\x33";

// Three bytes as four: the top bits of each in the first, the low six in the others; a
// short last group carries only its bytes.
std::string three_in_four(const std::string& data);

// The D-data of the file header: name, length, (recovery offset), type GIF and the
// date 01.01.1995 12:00:00.
std::string tsw_header(const std::string& name, uint32_t length, uint32_t recovery = 0);

// The D-data blocks of a file: the header in the first, up to `chunk` file bytes in
// each of the others.
std::vector<std::string> tsw_ddata_blocks(const std::string& name, const std::string& file,
                                          size_t chunk);

// What the centre sends for a file: the start, DRCS colours, the blocks numbered from
// 1 (block `repeated`, when not 0, is sent twice), the end and a footer in the last
// cell.
std::string tsw_centre_stream(bool transparent, const std::vector<std::string>& blocks,
                              int repeated = 0);

}  // namespace zeti_test
