// Throughput of the receive path: a 1 MB LY2-framed recording pumped through the
// driver read, layer 2 (CRC check, acknowledgements) and the decoder, without any
// rendering. Reports bytes of the recording per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "megabytes.h"
#include "transport/crc16.h"
#include "transport/transport.h"

namespace {

// Pumps a synthetic recording through the transport and times it, with the real decoder or with a
// byte counter in its place. make_page and append_block produce the framed bytes, which
// make_recording cuts to the wanted size. The line_ functions form a driver that serves them from
// a Line, holding the read position. Each timed pass sets up a new transport with this driver,
// opens the line and pumps until nothing is left in any stage, while the decoder lives on from
// pass to pass.
std::string at(int column, int row) {
  return std::string("\x1f") + char(0x41 + row) + char(0x41 + column);
}

// A page of text, serial colours and mosaics, ending in DCT.
std::string make_page(int n) {
  std::string p = "\x1f\x2f\x41\x0c";
  p += at(0, 0) + "\x94\x9d\x83\x8d" + "Bildschirmtext  *" + std::to_string(n) + "#";
  for (int row = 2; row < 22; ++row) {
    p += at(1, row);
    if (row % 3 == 0)
      p += "\x96\x7f\x12\x50\x93\x2c\x2c\x6c";
    else
      p += "\x83" + std::to_string(row) +
           " \x87"
           "Angebote und Tarife f\x19\x48"
           "ur Sie";
  }
  return p + at(0, 23) + "\x87Weiter mit #\x1a";
}

void append_block(std::string& out, const std::string& data, bool transparent) {
  const uint8_t terminator = 0x03;
  // The CRC covers the data and the terminator, but neither the start bytes nor any 0x10 added for
  // framing. "A" becomes 02 41 03 plain and 10 02 41 10 03 transparent, both followed by the same
  // CRC, low byte first.
  uint16_t crc = zeti::crc16_update(0, reinterpret_cast<const uint8_t*>(data.data()), data.size());
  crc = zeti::crc16_step(crc, terminator);
  out += transparent ? std::string("\x10\x02") : std::string("\x02");
  for (char c : data) {
    out += c;
    if (c == 0x10) out += c;
  }
  if (transparent) out += '\x10';
  out += static_cast<char>(terminator);
  out += static_cast<char>(crc & 0xFF);
  out += static_cast<char>(crc >> 8);
}

std::string make_recording(size_t size) {
  std::string stream;
  for (int n = 0; stream.size() < size; ++n) stream += make_page(n);
  std::string framed;
  // Blocks of 200 bytes ignore page boundaries, so control sequences may be split between two
  // blocks. Blocks 3, 7, 11 and so on are transparent, which exercises both framings.
  for (size_t i = 0, k = 0; i < stream.size(); i += 200, ++k)
    append_block(framed, stream.substr(i, 200), k % 4 == 3);
  // Framing only adds bytes, so the result is cut to exactly size and may end inside a block.
  framed.resize(std::min(framed.size(), size));
  return framed;
}

struct Line {
  const std::string* data;
  size_t position = 0;
};

uint8_t line_open(zeti::Transport&, void*) {
  return zeti::kLayer2Ly2;
}
bool line_done(zeti::Transport&, void*) {
  return true;
}
void line_poll(zeti::Transport& t, void* self) {
  auto& l = *static_cast<Line*>(self);
  t.status = zeti::kStatusIdle | zeti::kStatusDsr | zeti::kStatusDcd;
  if (l.position < l.data->size()) t.status |= zeti::kStatusDataReady;
}
// Copies up to 2048 bytes, so the block needs that much room at its position. Data-ready is
// withdrawn until the next poll finds more.
uint16_t line_read(zeti::Transport& t, void* self, zeti::LineBlock& b) {
  auto& l = *static_cast<Line*>(self);
  const size_t n = std::min<size_t>(2048, l.data->size() - l.position);
  std::memcpy(b.data() + b.position, l.data->data() + l.position, n);
  l.position += n;
  b.position = static_cast<uint16_t>(b.position + n);
  t.status &= static_cast<uint16_t>(~zeti::kStatusDataReady);
  return static_cast<uint16_t>(n);
}
// Takes everything pending as sent, so acknowledgements never hold up the receive path. The count
// is read before the position moves.
uint16_t line_write(zeti::Transport&, void*, zeti::LineBlock& b) {
  const uint16_t n = b.remaining();
  b.position = b.limit;
  return n;
}
const zeti::LineDriverOps kLine = {"BENCH",   line_open, line_done, line_done,
                                   line_poll, line_read, line_write};

void count_byte(zeti::Decoder& d, uint8_t) {
  ++d.sub_count;  // any cheap effect, so the feed is not optimised away
}

// Pumps the recording through the transport into the decoder; with `discard` the
// decoder's states are replaced by a routine that only counts, which measures the
// transport on its own.
void pump_recording(benchmark::State& state, bool discard) {
  const std::string recording = make_recording(1 << 20);
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  for (auto _ : state) {
    if (discard) d->state = d->block_hook = count_byte;
    auto t = std::make_unique<zeti::Transport>();
    zeti::transport_init(*t, d.get());
    Line line{&recording};
    t->drivers[zeti::kDriverComm] = {&kLine, &line};
    t->settings.line.driver = zeti::kDriverComm;
    // The qualified name calls the transport's function, not the driver's line_open above; the
    // driver and its setting must be in place by now.
    zeti::line_open(*t);
    // The line running dry is not enough: bytes may still wait in the two later queues, and
    // stopping early would leave their work out of the measurement.
    while (line.position < recording.size() || !t->received.empty() || !t->presentation.empty())
      zeti::pump_line(*t);
    benchmark::DoNotOptimize(d->page.cells[0][0]);
    benchmark::DoNotOptimize(d->sub_count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(recording.size()));
  report_megabytes(state, static_cast<double>(recording.size()));
}

void BM_PumpLy2Recording(benchmark::State& state) {
  pump_recording(state, false);
}
BENCHMARK(BM_PumpLy2Recording)->Unit(benchmark::kMillisecond);

void BM_PumpLy2RecordingTransportOnly(benchmark::State& state) {
  pump_recording(state, true);
}
BENCHMARK(BM_PumpLy2RecordingTransportOnly)->Unit(benchmark::kMillisecond);

}  // namespace
