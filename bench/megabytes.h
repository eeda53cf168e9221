// The throughput in MB/s (10^6 bytes) as the counter "MB": Google Benchmark prints
// bytes_per_second in MiB/s, the targets are in MB/s.
#pragma once

#include <benchmark/benchmark.h>

inline void report_megabytes(benchmark::State& state, double bytes_per_iteration) {
  state.counters["MB"] =
      benchmark::Counter(bytes_per_iteration * static_cast<double>(state.iterations()) / 1e6,
                         benchmark::Counter::kIsRate);
}
