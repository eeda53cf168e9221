// LZHUF decoding and CRC-32 beside the programs a user would pick: Debian's lhasa
// extracting the same -lh1- member (a process per run, its start is part of the time),
// and zlib's crc32. Throughput in MB/s of decoded output or summed input ("MB").
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "download/crc32.h"
#include "download/lzh_decoder.h"
#include "megabytes.h"
#include "support/lzhuf_encoder.h"

namespace {

// 8 MiB of text, binary and a recorded transfer cycled from the test data (the window
// is 4 KiB, so the cycle of 55 KiB repeats nothing the encoder could find), encoded
// once, and written as a one-member archive for lhasa.
struct LzhData {
  std::vector<uint8_t> original, stream;
  std::string archive_path;
  LzhData() {
    std::vector<uint8_t> pieces;
    for (const char* name : {"raw/gpl-2.txt", "raw/hamradio_test_data.ref"}) {
      std::ifstream f(std::string(ZETI_SOURCE_DIR "/tests/data/lzh/") + name, std::ios::binary);
      pieces.insert(pieces.end(), std::istreambuf_iterator<char>(f), {});
    }
    for (size_t i = 0; original.size() < (size_t{8} << 20); ++i)
      original.push_back(static_cast<uint8_t>(pieces[i % pieces.size()] + i / pieces.size()));
    stream = zeti_test::lzhuf_encode(original);
    const std::vector<uint8_t> archive = zeti_test::lzh_archive("bench.bin", original, stream);
    archive_path = "/tmp/zeti-bench-lh1-" + std::to_string(::getpid()) + ".lzh";
    std::ofstream(archive_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
  }
  ~LzhData() { std::remove(archive_path.c_str()); }
};

LzhData& lzh_data() {
  static LzhData data;
  return data;
}

void BM_LzhDecodeZeti(benchmark::State& state) {
  const LzhData& data = lzh_data();
  size_t produced = 0;
  auto count = [](void* context, const uint8_t*, size_t n) { *static_cast<size_t*>(context) += n; };
  for (auto _ : state) {
    produced = 0;
    auto d = zeti::lzh_create({count, &produced});
    // In blocks of a transfer's size, as downloads feed it.
    for (size_t at = 0; at < data.stream.size(); at += 1024)
      zeti::lzh_decode(*d, data.stream.data() + at,
                       std::min<size_t>(1024, data.stream.size() - at));
    benchmark::DoNotOptimize(produced);
  }
  if (produced < data.original.size()) state.SkipWithError("short output");
  report_megabytes(state, double(data.original.size()));
}
BENCHMARK(BM_LzhDecodeZeti)->Unit(benchmark::kMillisecond);

void BM_LzhDecodeLhasa(benchmark::State& state) {
  const LzhData& data = lzh_data();
  if (std::system("command -v lhasa >/dev/null 2>&1") != 0) {
    state.SkipWithError("lhasa is not installed");
    return;
  }
  const std::string command = "lhasa pq " + data.archive_path + " >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("lhasa failed");
  }
  report_megabytes(state, double(data.original.size()));
}
BENCHMARK(BM_LzhDecodeLhasa)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<uint8_t> crc_input() {
  std::vector<uint8_t> bytes(size_t{1} << 20);
  uint32_t v = 1;
  for (uint8_t& b : bytes) b = static_cast<uint8_t>((v = v * 1103515245u + 12345u) >> 24);
  return bytes;
}

void BM_Crc32Zeti(benchmark::State& state) {
  const std::vector<uint8_t> bytes = crc_input();
  for (auto _ : state)
    benchmark::DoNotOptimize(zeti::crc32_update(0xFFFFFFFF, bytes.data(), bytes.size()));
  report_megabytes(state, double(bytes.size()));
}
BENCHMARK(BM_Crc32Zeti);

void BM_Crc32Zlib(benchmark::State& state) {
  const std::vector<uint8_t> bytes = crc_input();
  for (auto _ : state)
    benchmark::DoNotOptimize(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  report_megabytes(state, double(bytes.size()));
}
BENCHMARK(BM_Crc32Zlib);

}  // namespace
