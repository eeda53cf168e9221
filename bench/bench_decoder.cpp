// Decoding speed of a realistic mix of pages: text, serial and parallel attributes,
// mosaics, double sizes, DRCS definitions and colour definitions, with a renderer that
// draws nothing. Reports bytes per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "megabytes.h"

namespace {

std::string at(int column, int row) {
  return std::string("\x1f") + char(0x41 + row) + char(0x41 + column);
}

// One page as a videotex centre sends it; `n` varies the content from page to page.
// Every eighth page defines DRCS characters and colours (centres send them once and
// reuse them on the following pages); every page shows some of them.
std::string make_page(int n) {
  std::string p = "\x1f\x2f\x41";  // reset with clearing, serial attributes
  if (n % 8 == 0) {
    p += "\x1f\x26\x31\x36";  // colours 16-31
    for (int i = 0; i < 16; ++i) p += {char(0x40 + (i * 5 + n) % 64), char(0x40 + (i * 3) % 64)};
    p += "\x1f\x23\x20\x28\x20\x40\x47\x42";  // DRCS 12 x 10, four colours
    p += "\x1f\x23\x21";
    for (int c = 0; c < 10; ++c) {
      p += "\x30";
      for (int r = 0; r < 10; ++r)
        p += {char(0x40 + (r * 7 + c + n) % 64), char(0x40 + (r * 3) % 64)};
      p += "\x31\x2d\x2c\x2e";
    }
  }
  p += at(0, 0) + "\x1b\x23\x20\x54";  // screen background blue
  p += at(0, 0) + "\x83\x8d" + "Bildschirmtext  *" + std::to_string(n) + "#" + "\x87\x8c";
  for (int row = 2; row < 22; ++row) {
    p += at(0, row);
    switch (row % 5) {
      case 1:  // mosaics with hold and a repeat
        p += "\x94\x9e\x7f\x12\x48\x95\x2c\x2c\x6c\x7c\x12\x50\x96\x23\x9f";
        break;
      case 3:  // DRCS characters beside text
        p += "\x1b\x29\x20\x40\x0e";
        for (int i = 0; i < 6; ++i) p += char(0x21 + (i * 2) % 20);
        p += "\x0f\x86 Angebote der Woche";
        break;
      default:  // text with a colour or two and a diacritic
        p += "\x82" + std::to_string(20000 + row * 7 + n) + "\x87" +
             " Angebot f\x19\x48"
             "ur Sie: " +
             "Preise, Tarife und Nachrichten";
        break;
    }
  }
  p += at(0, 22) + "\x1b\x22\x41\x81\x9d\x8e" + std::string("Ende") + "\x9c\x8c\x1b\x22\x40";
  p += at(0, 23) + "\x18" + "Weiter mit #" + "\x1a";
  return p;
}

void BM_DecodePages(benchmark::State& state) {
  std::string stream;
  for (int n = 0; n < 64; ++n) stream += make_page(n);
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
  for (auto _ : state) {
    zeti::decode_bytes(*d, bytes, stream.size());
    benchmark::DoNotOptimize(d->page.cells[0][0]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.size());
  report_megabytes(state, static_cast<double>(stream.size()));
  state.counters["pages/s"] =
      benchmark::Counter(64.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePages);

}  // namespace

namespace {

// Plain text only: the cost of the ground state and commit_cell without attribute runs.
void BM_DecodeText(benchmark::State& state) {
  std::string stream = "\x1f\x2f\x41";
  for (int i = 0; i < 2000; ++i) stream += "Bildschirmtext Seite 20000a ";
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
  for (auto _ : state) zeti::decode_bytes(*d, bytes, stream.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.size());
  report_megabytes(state, static_cast<double>(stream.size()));
}
BENCHMARK(BM_DecodeText);

}  // namespace
