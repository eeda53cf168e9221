// Any bytes as the index file of a fixed database: taken only when they match it,
// else refused with a reason. A taken index must hold the invariants, and appends
// into it must keep them and find with the halving what the plain walk finds.
//
// Input: one byte picks the field (bit 0) and the form (bit 7); in the raw form the
// rest is the index file; otherwise the rest are patches (offset, value) applied to
// the index the engine saved for that field, so mutations stay close to the files
// the program writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_dbf_support.h"

using namespace zeti;
using fuzz_dbf::check;

namespace {

struct Fixture {
  std::string database;
  std::string index[2];
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A database of 60 records, a 2-byte field (one block) and a 200-byte one (blocks of
// at most 18 entries), with its two index files as the engine saves them.
const Fixture& fixture() {
  static Fixture f = [] {
    Fixture out;
    std::string dir = (std::filesystem::temp_directory_path() / "zeti-dbf-fuzz-XXXXXX").string();
    check(::mkdtemp(dir.data()) != nullptr);
    DbfErrors errors;
    Dbf db = dbf_create(errors, dir + "/F.DBF", 1, {"KZ,C,2", "TEXT,C,200"});
    check(bool(db));
    static const char* words[] = {"M\x81ller", "Mueller", "muller", "\x99l", "Oel", "Stra\341e",
                                  "e",         "strasse", "A",      "a",     "Zoo"};
    for (int r = 0; r < 60; ++r) {
      dbf_put_field(db, 0, std::string(1, char('a' + r % 7)) + char('A' + r % 5));
      dbf_put_field(db, 1, std::string(words[r % 10]) + std::to_string(r % 13));
      check(dbf_append(db).has_value());
    }
    check(dbf_use_index(db, 0, false) && dbf_use_index(db, 1, false) && dbf_close(db));
    out.database = slurp(dir + "/F.DBF");
    out.index[0] = slurp(dir + "/F.X00");
    out.index[1] = slurp(dir + "/F.X01");
    std::filesystem::remove_all(dir);
    return out;
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Fixture& f = fixture();
  const unsigned field = data[0] & 1;
  std::string index;
  if (data[0] & 0x80) {
    index.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    index = f.index[field];
    for (size_t i = 1; i + 2 < size; i += 3)
      index[(data[i] | data[i + 1] << 8) % index.size()] = char(data[i + 2]);
  }
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(index.data()),
                                       index.size());
  fuzz_dbf::MemoryFile file(reinterpret_cast<const uint8_t*>(f.database.data()), f.database.size());
  fuzz_dbf::MemoryFile twin(reinterpret_cast<const uint8_t*>(f.database.data()), f.database.size());
  DbfErrors errors;
  Dbf db = dbf_open(errors, file.path, 1);
  Dbf plain = dbf_open(errors, twin.path, 1);
  check(db && plain);
  if (!index_take(*db.handle, field, bytes)) {
    check(!db.handle->index.refused.empty() && db.handle->index.blocks.empty());
    return 0;
  }
  check(index_take(*plain.handle, field, bytes));
  plain.handle->index.plain_rules = true;
  fuzz_dbf::check_index(db.handle->index);
  check(db.handle->index.header.entries == 60);
  // Appends of keys made from the input, into both.
  for (size_t i = 1; i < size && i < 40; i += 4) {
    const std::string key(reinterpret_cast<const char*>(data + i), std::min<size_t>(4, size - i));
    for (Dbf* d : {&db, &plain}) {
      dbf_put_field(*d, field, key);
      check(dbf_append(*d).has_value());
    }
  }
  fuzz_dbf::check_index(db.handle->index);
  fuzz_dbf::check_same(db.handle->index, plain.handle->index);
  const uint32_t count = dbf_record_count(db);
  check(db.handle->index.header.entries == count);
  for (uint32_t p = 0; p < count; ++p) check(dbf_goto_position(db, p) < count);
  db.handle->read_only = plain.handle->read_only = true;  // nothing saved beside a memfd
  dbf_close(db);
  dbf_close(plain);
  return 0;
}
