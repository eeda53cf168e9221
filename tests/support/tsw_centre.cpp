/*
 * Builds the byte stream of a file download for tests to feed in. tsw_ddata_blocks puts the result
 * of tsw_header first and the pieces of the file after it; tsw_centre_stream numbers these blocks,
 * sends each one transparent or through three_in_four, and sets them between the start and end
 * sequences. The functions here keep no state between calls.
 */
#include "support/tsw_centre.h"

#include "transport/layer2_fixtures.h"

namespace zeti_test {

std::string three_in_four(const std::string& data) {
  std::string out;
  for (size_t i = 0; i < data.size(); i += 3) {
    uint8_t b[3] = {0, 0, 0};
    size_t k = 0;
    for (; k < 3 && i + k < data.size(); ++k) b[k] = uint8_t(data[i + k]);
    // "GIF" comes out as "UGIF": each byte has the top bits 01, so the first character is 0x40 +
    // 0x10 + 0x04 + 0x01 = 0x55.
    out += char(0x40 | (b[0] >> 6) << 4 | (b[1] >> 6) << 2 | (b[2] >> 6));
    for (size_t j = 0; j < k; ++j) out += char(0x40 | (b[j] & 0x3F));
  }
  return out;
}

std::string tsw_header(const std::string& name, uint32_t length, uint32_t recovery) {
  std::string params = std::string("\x65") + char(name.size()) + name;
  params += std::string("\x67\x04") + char(length >> 24) + char(length >> 16) + char(length >> 8) +
            char(length);
  if (recovery) params += std::string("\x68\x01") + char(recovery);
  params += std::string("\x69\x03GIF") + "\x7f\x0c" + "950101120000";
  // The length is one byte and counts the 0x01 behind it, hence the + 1.
  return std::string("\x63") + char(params.size() + 1) + "\x01" + params;
}

std::vector<std::string> tsw_ddata_blocks(const std::string& name, const std::string& file,
                                          size_t chunk) {
  std::vector<std::string> blocks{tsw_header(name, uint32_t(file.size()))};
  for (size_t at = 0; at < file.size(); at += chunk)
    blocks.push_back(std::string("\x50\x01\x00", 3) + file.substr(at, chunk));
  return blocks;
}

std::string tsw_centre_stream(bool transparent, const std::vector<std::string>& blocks,
                              int repeated) {
  std::string s = ly2_block((transparent ? kTswStartTransparent : kTswStart3in4) +
                            "\x1f\x26\x31\x45\x46\x47");  // DRCS colours after the start
  int number = 1;
  for (const std::string& b : blocks) {
    const std::string head = std::string("\x1f\x3e") + char(0x40 + number);
    for (int times = number == repeated ? 2 : 1; times > 0; --times) {
      if (transparent)  // the next byte of the page stream ends the block
        s += ly2_transparent(head + b) + ly2_block("\x1f\x58\x41");
      else
        s += ly2_block(head + three_in_four(b));
    }
    // Block 32 is number 1 again, so `repeated` picks a block in each round of 31.
    number = number == 31 ? 1 : number + 1;
  }
  // 22 blanks and 18 characters fill 40 columns.
  s += ly2_block(kTswEnd + "\x1f\x58\x41" + std::string(22, ' ') + "Weiter mit Taste #");
  return s;
}

}  // namespace zeti_test
