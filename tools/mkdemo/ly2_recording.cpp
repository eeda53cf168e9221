/*
 * Wraps page bytes into checksummed blocks and strings them together behind a file signature.
 */
#include "ly2_recording.h"

#include <algorithm>

#include "transport/crc16.h"

namespace mkdemo {

namespace {

constexpr char kStx = 0x02, kEtx = 0x03, kEtb = 0x17, kDle = 0x10;

// Bytes the receiver reads as control outside the transparent form.
bool is_control(unsigned char b) {
  return (b >= 0x01 && b <= 0x07) || b == 0x10 || b == 0x15 || b == 0x17;
}

}  // namespace

std::string ly2_block(std::string_view data, char terminator) {
  // The checksum covers the data and the terminator, but not the start bytes or the DLEs inserted
  // below.
  uint16_t crc = 0;
  for (char c : data) crc = zeti::crc16_step(crc, static_cast<uint8_t>(c));
  crc = zeti::crc16_step(crc, static_cast<uint8_t>(terminator));
  const bool transparent =
      std::any_of(data.begin(), data.end(), [](char c) { return is_control(c); });
  std::string s;
  if (transparent) {
    s += kDle;
    s += kStx;
    for (char c : data) {
      s += c;
      // A doubled DLE stands for one data byte; a single one announces the terminator.
      if (c == kDle) s += kDle;
    }
    s += kDle;
  } else {
    s += kStx;
    s += data;
  }
  s += terminator;
  // Low byte first.
  s += static_cast<char>(crc & 0xFF);
  s += static_cast<char>(crc >> 8);
  return s;
}

std::string ly2_recording(const std::vector<std::string>& pages, size_t block_size) {
  // The explicit length keeps the zero byte in the signature.
  std::string out("LY2\0", 4);
  for (const std::string& page : pages) {
    // block_size must be at least 1 for pos to advance. An empty page adds no block.
    for (size_t pos = 0; pos < page.size(); pos += block_size) {
      // A page of 1000 bytes in blocks of 400 ends them with ETB, ETB and ETX.
      const bool last = pos + block_size >= page.size();
      out += ly2_block(std::string_view(page).substr(pos, block_size), last ? kEtx : kEtb);
    }
  }
  return out;
}

}  // namespace mkdemo
