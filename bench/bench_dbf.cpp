// Building the index of an address book of 100,000 records (record length 300),
// on the short field KUERZEL (15 bytes) and on NAME (40 bytes), as the program does
// it: record by record in record order, through a window of 256 records. The plain
// variant walks the chain from the first block for every insert, as the rule is
// written; the default one finds the same place by halving. The index is kept in
// memory (the file is opened read only), so the figure is the build alone. Beside
// them, loading the saved index of NAME, checked against every record.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "db/dbf_index.h"

namespace {

constexpr uint32_t kRecords = 100000;
constexpr int kLengths[16] = {15, 20, 40, 40, 40, 3, 5, 28, 1, 8, 10, 15, 15, 4, 15, 40};

// The scratch folder of the address book, removed when the program ends.
struct ScratchDir {
  std::string path;
  ~ScratchDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// Writes the address book directly (the engine's appends each wait for the disk).
std::string make_address_book() {
  static ScratchDir dir;
  static std::string path;
  if (!path.empty()) return path;
  dir.path = (std::filesystem::temp_directory_path() / "zeti-dbf-bench-XXXXXX").string();
  if (!::mkdtemp(dir.path.data())) return {};
  path = dir.path + "/ADRESSEN.DBF";
  static const char* syllables[] = {"M\x81", "ller", "Sch", "mi", "dt",   "Wa",    "gner",
                                    "Be",    "cker", "Hof", "f",  "mann", "K\x94", "nig",
                                    "Wei",   "\xE1", "Br",  "a",  "un",   "Zi",    "mmer",
                                    "Kr",    "\x84", "ger", "Lo", "ren",  "z"};
  std::mt19937 rng(1994);
  std::string file(32, '\0');
  file[0] = 3;
  file[1] = 94;
  file[2] = file[3] = 1;
  const char* names[16] = {"KUERZEL", "ANREDE",    "NAME",    "VORNAME",  "STRASSE", "LAND",
                           "PLZ",     "ORT",       "KENNUNG", "BLZ",      "KTO",     "TELEFON",
                           "BTX",     "BTXSUFFIX", "FAX",     "BEMERKUNG"};
  for (int f = 0; f < 16; ++f) {
    std::string d(32, '\0');
    d.replace(0, std::strlen(names[f]), names[f]);
    d[11] = 'C';
    d[16] = char(kLengths[f]);
    file += d;
  }
  file += std::string("\x0D\x00", 2);
  const uint32_t count = kRecords;
  for (int i = 0; i < 4; ++i) file[4 + i] = char(count >> (8 * i));
  file[8] = char(546 & 0xFF), file[9] = char(546 >> 8), file[10] = char(300 & 0xFF),
  file[11] = char(300 >> 8);
  for (uint32_t r = 0; r < kRecords; ++r) {
    std::string record = " ";
    for (int f = 0; f < 16; ++f) {
      std::string text;
      const int parts = 2 + int(rng() % 3);
      for (int k = 0; k < parts; ++k) text += syllables[rng() % std::size(syllables)];
      if (f == 0) text = text.substr(0, 6) + std::to_string(r % 97);
      text.resize(size_t(kLengths[f]), ' ');
      record += text;
    }
    file += record;
  }
  file += '\x1A';
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size()) path.clear();
  if (out) std::fclose(out);
  return path;
}

void build(benchmark::State& state, unsigned field, bool plain) {
  const std::string path = make_address_book();
  if (path.empty()) {
    state.SkipWithError("kein Platz für die Adressdatei");
    return;
  }
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_open(errors, path, 256, zeti::DbfAccess::ReadOnly);
  if (!db) {
    state.SkipWithError(errors.text.c_str());
    return;
  }
  for (auto _ : state) {
    zeti::IndexBuild b;
    zeti::index_build_begin(db, b, field);
    db.handle->index.plain_rules = plain;
    while (zeti::index_build_step(db, b, 4096)) {
    }
    benchmark::DoNotOptimize(db.handle->index.header.entries);
  }
  state.counters["records/s"] =
      benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
  zeti::dbf_close(db);
}

// Opening the list later: the saved index file read and held against every record.
void BM_IndexLoadName(benchmark::State& state) {
  const std::string path = make_address_book();
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_open(errors, path, 256);
  if (!db || !zeti::dbf_use_index(db, 2, true)) {
    state.SkipWithError(errors.text.c_str());
    return;
  }
  for (auto _ : state) {
    zeti::index_free(*db.handle);
    if (!zeti::index_load(*db.handle, 2)) state.SkipWithError(db.handle->index.refused.c_str());
  }
  zeti::dbf_close(db);
}

void BM_IndexBuildKuerzel(benchmark::State& s) {
  build(s, 0, false);
}
void BM_IndexBuildName(benchmark::State& s) {
  build(s, 2, false);
}
void BM_IndexBuildNamePlainWalk(benchmark::State& s) {
  build(s, 2, true);
}

BENCHMARK(BM_IndexBuildKuerzel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuildName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuildNamePlainWalk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IndexLoadName)->Unit(benchmark::kMillisecond);

}  // namespace
