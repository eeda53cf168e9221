// The GIF reader: a push decoder fed whatever bytes of the file have arrived, one byte
// handler per state, drawing into a Picture as it goes.
//
//   header --(colour table)--> block <-----------------------------------+
//   block: 0x2C descriptor --(colour table)--> code size --> sub-blocks --+
//          0x21 label: 0x01 plain text, 0xF9 graphic control, others    |
//               skipped; their sub-blocks end with a length of 0 -------+
//          0x3B trailer: the file is done; any other byte: skipped
//
// Sub-blocks are a length byte and that many data bytes; one pair of states reads them
// for every kind, handing the data bytes to the kind's routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/picture.h"

namespace zeti {

struct GifDecoder;
using GifHandler = void (*)(GifDecoder&, uint8_t);
using GifEvent = void (*)(GifDecoder&);

struct GifDecoder {
  Picture* picture = nullptr;
  const uint8_t* font = nullptr;  // 256 glyphs of 8 x 8, a byte a row; none: no text
  bool first_image_only = false;  // stop after the first image

  GifHandler handler = nullptr;
  GifHandler after_table = nullptr;  // where a colour table continues
  GifHandler on_data = nullptr;      // the current sub-blocks' data bytes
  GifEvent on_end = nullptr;         // their terminator (a length of 0)
  int count = 0;                     // bytes still expected
  int index = 0;                     // bytes collected
  int sub_block = 0;                 // number of the current sub-block of an extension
  uint8_t buffer[768] = {};          // header, descriptor, colour table, extension header
  uint8_t screen[13] = {};           // the header
  uint8_t descriptor[9] = {};        // left, top, width, height, flags
  const uint8_t* index_map = nullptr;
  bool has_picture = false;

  // Graphic control: the GIF index that leaves pixels unchanged, or -1.
  int transparent = -1;

  // LZW: codes least significant bit first.
  uint32_t bit_buffer = 0;
  int bit_count = 0;
  int initial_size = 0, code_size = 0, limit = 0, mask = 0;
  int highest = 0, clear = 0, end = 0, next = 0;
  int previous = -1;
  uint8_t first = 0;
  bool finished = false;  // the end code came (or a fault ended the image)
  uint16_t prefix[4096] = {};
  uint16_t length[4096] = {};  // of each entry's string
  uint8_t suffix[4096] = {};
  // Decoded pixels not yet in the picture: strings are written here in order and
  // handed over when the next might not fit, at the end of each sub-block and of
  // each feed.
  uint8_t pending[8192] = {};
  int pending_count = 0;

  // Plain text.
  int grid_left = 0, grid_top = 0, grid_width = 0, cell_width = 0, cell_height = 0;
  int text_x = 0, text_y = 0;
  uint8_t foreground = 0, background = 0;

  int images = 0;       // images whose data ended
  bool done = false;    // trailer, or the first image with first_image_only
  std::string message;  // the first fault, German; empty while the file is sound
};

// A decoder at the start of a file, drawing into `picture`.
void gif_start(GifDecoder& d, Picture& picture);
// The next bytes of the file.
void gif_feed(GifDecoder& d, const uint8_t* bytes, size_t n);
// The file has ended: a file cut short gets its message. False when the file gave no
// picture at all.
bool gif_finish(GifDecoder& d);

}  // namespace zeti
