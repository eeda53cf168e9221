// A recording as the log-file driver plays it: the header "LY2" and a zero byte, then
// the pages as LY2 blocks protected by CRC-16, the way a centre sends them over a
// modem line. A page goes out as a run of blocks ended by ETB, its last block by ETX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mkdemo {

// One block: STX, data, terminator, CRC low, CRC high. Data that holds a layer-2
// control byte goes in the transparent form instead (DLE STX, data with every DLE
// doubled, DLE, terminator, CRC), where only DLE is special. The CRC covers the data
// (a doubled DLE once) and the terminator.
std::string ly2_block(std::string_view data, char terminator);

std::string ly2_recording(const std::vector<std::string>& pages, size_t block_size = 200);

}  // namespace mkdemo
