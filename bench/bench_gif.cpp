// GIF decoding speed: a 2048 x 1536 picture of 256 colours (smooth areas, edges and a
// band of noise, as scanned photos and drawings mix them), LZW-coded as encoders do,
// decoded whole and in the 128-byte pieces of a download. Reports bytes per second of
// the file and pixels per second; beside it giflib on the same file when it is installed
// (Debian's libgif-dev).
//   bench_gif --write FILE   writes the picture for the comparison script instead
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "megabytes.h"
#include "picture/gif_decoder.h"

#ifdef ZETI_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

// Draws a picture, codes it as a GIF in memory and times how fast it decodes. make_pixels gives
// the palette indices, lzw_encode packs them, make_gif wraps them in a file, and gif() keeps that
// file so that all runs read the same bytes. decode() compares one decoded picture with freshly
// drawn pixels before it enters the timed loop. With giflib compiled in, the same file is also
// read through a memory callback. main() either writes the file to disk or runs the benchmarks.
constexpr int kWidth = 2048, kHeight = 1536;

// Must give the same picture on every call, because decode() draws it again for its comparison;
// the noise therefore starts from a fixed local seed.
std::vector<uint8_t> make_pixels() {
  std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight);
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t v = static_cast<uint8_t>((x / 16 + y / 12) & 0xFF);
      // Tiles of 256 x 192 whose column and row add up to a multiple of 3 get an XOR pattern: tile
      // (1, 2) does, tile (1, 1) keeps the gradient.
      if ((x / 256 + y / 192) % 3 == 0) v = static_cast<uint8_t>((x ^ y) >> 3);
      if (y >= 700 && y < 800) {
        noise = noise * 1103515245 + 12345;
        v = static_cast<uint8_t>(noise >> 24);
      }
      p[static_cast<size_t>(y) * kWidth + x] = v;
    }
  }
  return p;
}

// A plain LZW encoder of the GIF kind: 8-bit minimum code size, a clear code when the
// table is full.
std::vector<uint8_t> lzw_encode(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0, size = 9, next = 258;
  // Codes are packed low bits first. Fewer than 8 bits wait between calls, so a 12-bit code needs
  // at most 19 of the 32. The opening 256 at 9 bits sends the byte 0x00 and leaves a single 1 bit
  // waiting.
  auto put = [&](int code) {
    bits |= static_cast<uint32_t>(code) << count;
    for (count += size; count >= 8; count -= 8, bits >>= 8)
      out.push_back(static_cast<uint8_t>(bits));
  };
  std::vector<uint16_t> table(4096 * 256, 0);  // (prefix, byte) -> code, 0 = none
  put(256);
  int prefix = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const uint8_t c = pixels[i];
    // 0 can mean "none" because stored codes start at 258; single bytes are their own codes and
    // need no entry.
    const uint16_t found = table[prefix * 256 + c];
    if (found) {
      prefix = found;
      continue;
    }
    put(prefix);
    if (next < 4096) {
      table[prefix * 256 + c] = static_cast<uint16_t>(next);
      // The decoder's table runs one entry behind, so the width grows only once entry 1 << size is
      // stored: after 512 is assigned, codes take 10 bits. At 12 bits growth stops, as 4095 is the
      // last entry.
      if (next++ == (1 << size) && size < 12) ++size;
    } else {
      // The clear code still goes out 12 bits wide; only then do width and table start afresh. The
      // byte c is not lost, it becomes the first prefix of the new table.
      put(256);
      std::fill(table.begin(), table.end(), 0);
      size = 9;
      next = 258;
    }
    prefix = c;
  }
  put(prefix);
  put(257);
  if (count) out.push_back(static_cast<uint8_t>(bits));
  return out;
}

std::vector<uint8_t> make_gif() {
  std::vector<uint8_t> g = {
      'G',          'I',  'F', '8', '9', 'a', kWidth & 0xFF, kWidth >> 8, kHeight & 0xFF,
      kHeight >> 8, 0xF7, 0,   0};
  for (int i = 0; i < 256; ++i)
    g.insert(g.end(),
             {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
  // The final 8 is already the LZW minimum code size, which fixes 256 as the clear code and 257 as
  // the end code, as lzw_encode uses them.
  g.insert(g.end(),
           {0x2C, 0, 0, 0, 0, kWidth & 0xFF, kWidth >> 8, kHeight & 0xFF, kHeight >> 8, 0, 8});
  const std::vector<uint8_t> data = lzw_encode(make_pixels());
  // A length byte precedes each data block, hence at most 255 bytes in one; the zero length after
  // the loop ends the chain.
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    g.push_back(static_cast<uint8_t>(n));
    g.insert(g.end(), data.begin() + i, data.begin() + i + n);
  }
  g.push_back(0);
  g.push_back(0x3B);
  return g;
}

// Built on the first call; the benchmarks fetch it ahead of their timed loops, so encoding is not
// measured.
const std::vector<uint8_t>& gif() {
  static const std::vector<uint8_t> g = make_gif();
  return g;
}

void decode(benchmark::State& state, size_t piece) {
  const std::vector<uint8_t>& file = gif();
  auto d = std::make_unique<zeti::GifDecoder>();
  {  // the decoder gives the encoded pixels
    zeti::Picture p;
    zeti::gif_start(*d, p);
    zeti::gif_feed(*d, file.data(), file.size());
    zeti::gif_finish(*d);
    const std::vector<uint8_t> pixels = make_pixels();
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* row = zeti::picture_row(p, y);
      if (!row || std::memcmp(row, &pixels[static_cast<size_t>(y) * kWidth], kWidth)) {
        state.SkipWithError("decoded pixels differ");
        return;
      }
    }
  }
  for (auto _ : state) {
    // A new Picture for each pass puts its allocation and release into the measured time, while
    // the decoder object is reused and restarted by gif_start.
    zeti::Picture p;
    zeti::gif_start(*d, p);
    for (size_t i = 0; i < file.size(); i += piece)
      zeti::gif_feed(*d, file.data() + i, std::min(piece, file.size() - i));
    if (!zeti::gif_finish(*d) || !d->message.empty()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p.bands.data());
  }
  report_megabytes(state, static_cast<double>(file.size()));
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6 * state.iterations(),
                         benchmark::Counter::kIsRate);
}

#ifdef ZETI_HAVE_GIFLIB
// giflib decoding the same file from memory into one buffer of palette indices.
struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  size_t at;
};

int read_memory(GifFileType* g, GifByteType* out, int n) {
  auto& m = *static_cast<MemoryFile*>(g->UserData);
  // Near the end this yields fewer bytes than asked for, and 0 once all are read; at never passes
  // the size, so the subtraction cannot wrap.
  const size_t take = std::min(static_cast<size_t>(n), m.bytes->size() - m.at);
  std::memcpy(out, m.bytes->data() + m.at, take);
  m.at += take;
  return static_cast<int>(take);
}

void BM_Giflib(benchmark::State& state) {
  const std::vector<uint8_t>& file = gif();
  // Each line y goes to row y of this buffer, which fits because the file holds one image of
  // exactly kWidth x kHeight.
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (auto _ : state) {
    MemoryFile m{&file, 0};
    int error = 0;
    GifFileType* g = DGifOpen(&m, read_memory, &error);
    GifRecordType type;
    bool ok = g != nullptr;
    while (ok && DGifGetRecordType(g, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
      if (type == IMAGE_DESC_RECORD_TYPE) {
        ok = DGifGetImageDesc(g) == GIF_OK;
        for (int y = 0; ok && y < g->Image.Height; ++y)
          ok = DGifGetLine(g, &pixels[static_cast<size_t>(y) * kWidth], g->Image.Width) == GIF_OK;
      } else if (type == EXTENSION_RECORD_TYPE) {
        int code = 0;
        GifByteType* ext = nullptr;
        for (ok = DGifGetExtension(g, &code, &ext) == GIF_OK; ok && ext;)
          ok = DGifGetExtensionNext(g, &ext) == GIF_OK;
      }
    }
    if (!ok) state.SkipWithError("giflib failed");
    if (g) DGifCloseFile(g, &error);
    benchmark::DoNotOptimize(pixels.data());
  }
  report_megabytes(state, static_cast<double>(file.size()));
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6 * state.iterations(),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Giflib)->Unit(benchmark::kMillisecond);
#endif

void BM_GifWhole(benchmark::State& state) {
  decode(state, gif().size());
}
void BM_GifPieces128(benchmark::State& state) {
  decode(state, 128);
}
BENCHMARK(BM_GifWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifPieces128)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Handled before benchmark::Initialize, so the library never sees this argument.
  if (argc == 3 && !std::strcmp(argv[1], "--write")) {
    FILE* f = std::fopen(argv[2], "wb");
    const std::vector<uint8_t>& g = gif();
    const bool ok = f && std::fwrite(g.data(), 1, g.size(), f) == g.size();
    if (f) std::fclose(f);
    return ok ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
