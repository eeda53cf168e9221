// Hostile streams through the whole shell: a line that always has more to read, the
// shell's tick, and a page window that composes the picture whenever it is asked to
// paint, as the program's window does. Each case reports the longest tick, which is
// the longest time the window is kept from its events.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/zeti.h"

namespace {

// Hands out the pattern endlessly, as fast as the pump asks for it.
struct Flood {
  std::string pattern;
  size_t at = 0;
};

uint8_t flood_open(zeti::Transport&, void*) {
  return zeti::kLayer2Nul;
}
bool flood_close(zeti::Transport&, void*) {
  return true;
}
void flood_poll(zeti::Transport& t, void*) {
  t.status = zeti::kStatusIdle | zeti::kStatusDsr | zeti::kStatusDcd | zeti::kStatusDataReady;
}
uint16_t flood_read(zeti::Transport&, void* self, zeti::LineBlock& block) {
  auto& f = *static_cast<Flood*>(self);
  const uint16_t start = block.position;
  while (block.position < block.limit) {
    block.data()[block.position++] = static_cast<uint8_t>(f.pattern[f.at]);
    f.at = (f.at + 1) % f.pattern.size();
  }
  return static_cast<uint16_t>(block.position - start);
}
uint16_t flood_write(zeti::Transport&, void*, zeti::LineBlock& block) {
  const uint16_t n = block.remaining();
  block.position = block.limit;
  return n;
}
const zeti::LineDriverOps kFlood = {"FLOOD",    flood_open, flood_close, flood_close,
                                    flood_poll, flood_read, flood_write};

// Paints as the program's window does: the whole picture composed on every paint.
struct ComposingWindow final : zeti::PageWindowPort {
  zeti::Zeti* z = nullptr;
  bool invalid = false;
  long paints = 0;
  void invalidate(const zeti::PixelRect&) override { invalid = true; }
  void update_now() override {
    if (!invalid) return;
    invalid = false;
    ++paints;
    zeti::zeti_page_image(*z);
  }
  void show_font_size(std::string_view) override {}
};

// "A" and then "B", each repeated 50 x 127 times: the page changes all the time.
std::string repeats() {
  std::string s;
  for (char c : {'A', 'B'}) {
    s += c;
    for (int i = 0; i < 50; ++i) s += "\x12\x7f";
  }
  return s;
}

void run_flood(benchmark::State& state, const std::string& pattern) {
  char dir[] = "/tmp/zeti-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary home");
    return;
  }
  ComposingWindow window;
  zeti::Zeti z;
  window.z = &z;
  z.page_window = &window;
  zeti::StartOptions o;
  o.home = dir;
  o.resource_file = ZETI_BUILD_DIR "/ZETI.RES";
  o.font_dir = ZETI_BUILD_DIR "/fonts";
  if (!zeti::zeti_start(z, o)) {
    state.SkipWithError(z.message.c_str());
    return;
  }
  Flood flood{pattern};
  zeti::Transport& t = z.transport;
  line_close(t);
  t.drivers[zeti::kDriverComm] = {&kFlood, &flood};
  t.settings.line.driver = zeti::kDriverComm;
  line_open(t);
  double longest = 0;
  long ticks = 0;
  double fed = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    zeti::zeti_tick(z);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    longest = std::max(longest, took.count());
    fed += t.fed_this_run;
    ++ticks;
  }
  state.counters["longest_ms"] = longest;
  state.counters["bytes_per_tick"] = fed / std::max(ticks, 1L);
  state.counters["paints_per_tick"] = static_cast<double>(window.paints) / std::max(ticks, 1L);
  zeti::zeti_stop(z);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BM_FloodRepeats(benchmark::State& state) {
  run_flood(state, repeats());
}
void BM_FloodFormatSwitches(benchmark::State& state) {
  run_flood(state, "\x1f\x2d\x41\x1f\x2d\x43");
}
void BM_FloodText(benchmark::State& state) {
  run_flood(state, "Eine Zeile Text, die nie endet, und noch mehr. ");  // 47: moves on
}

BENCHMARK(BM_FloodRepeats)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFormatSwitches)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodText)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
