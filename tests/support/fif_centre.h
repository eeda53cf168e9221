// A scripted centre that sends a file in the File-Interchange-Format on an LY2 line:
// each block announced in the page stream, sent as transparent data and followed by
// the page's prompt; the terminal's reply (continue or restart code) decides what
// comes next. It can send one block with a wrong CRC and repeat one block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_line_driver.h"

namespace zeti_test {

struct FifFile {
  std::string name = "bild.gif";
  std::string original;  // the file
  std::string payload;   // what the blocks carry (the file, or its compressed form)
  uint8_t compression = 0;
  size_t block_size = 2048;
  bool with_crc = true;
  bool with_checksum = true;
};

// One block as the centre sends it: prefix, header, data.
std::string fif_block(const FifFile& f, uint16_t number, bool bad_crc = false);

struct FifCentre {
  FifFile file;
  uint16_t next = 1;
  uint16_t blocks = 0;
  std::vector<uint16_t> sent;
  std::vector<std::string> replies;
  uint16_t bad_crc_once = 0;  // this block is sent once with a wrong CRC
  uint16_t repeat_after = 0;  // this block is sent again after its answer

  explicit FifCentre(const FifFile& f);
  // Puts block `number` into the line's bytes to read.
  void send(TestLine& line, uint16_t number, bool bad = false);
  // Makes the centre answer what the line writes.
  void attach(TestLine& line);
};

}  // namespace zeti_test
