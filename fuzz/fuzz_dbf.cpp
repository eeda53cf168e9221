// Any bytes as a dBASE file: opened (or refused), every record and field read
// through a window the input chooses, an index built on a field with the halving and
// with the plain walk (the same blocks, the active records only), seeks and
// positions, and one append that must read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_dbf_support.h"

using namespace zeti;
using fuzz_dbf::check;

namespace {

// The active records among the first 5000.
uint32_t read_everything(Dbf& db) {
  const uint32_t count = std::min<uint32_t>(dbf_record_count(db), 5000);
  uint8_t raw[256];
  uint32_t active = 0;
  for (uint32_t r = 0; r < count && db; ++r) {
    dbf_goto(db, r);
    active += dbf_active(db);
    for (unsigned f = 0; f <= dbf_field_count(db); ++f) {
      dbf_key_bytes(db, f, raw);
      check(dbf_get_field(db, f).size() <= dbf_field_length(db, f));
      dbf_field_name(db, f);
    }
  }
  return active;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint16_t window = uint16_t(1 + data[0] % 40);
  fuzz_dbf::MemoryFile file(data + 1, size - 1);
  DbfErrors errors;
  Dbf db = dbf_open(errors, file.path, window, DbfAccess::ReadOnly);
  if (!db) {
    check(errors.code != kDbfUnknown && !errors.text.empty());
    return 0;
  }
  const uint32_t active = read_everything(db);
  const uint16_t fields = dbf_field_count(db);
  const uint32_t count = dbf_record_count(db);
  if (fields && count <= 5000) {
    const unsigned field = data[0] % fields;
    Dbf plain = dbf_open(errors, file.path, 1, DbfAccess::ReadOnly);
    check(bool(plain));
    check(dbf_use_index(db, field, true));
    plain.handle->index.plain_rules = true;
    IndexBuild build;
    check(index_build_begin(plain, build, field));
    plain.handle->index.plain_rules = true;
    while (index_build_step(plain, build, 100)) {
    }
    fuzz_dbf::check_index(db.handle->index);
    fuzz_dbf::check_same(db.handle->index, plain.handle->index);
    check(db.handle->index.header.entries == active);
    check(dbf_entry_count(db) == active);
    for (uint32_t p = 0; count && p < count + 2; p += 1 + count / 16)
      check(dbf_goto_position(db, p) < count);
    const std::string prefix(reinterpret_cast<const char*>(data + 1),
                             std::min<size_t>(size - 1, 3));
    const uint32_t found = dbf_seek(db, prefix);
    check(!count || found < count);
    dbf_close(plain);
  }
  dbf_close(db);

  // One append through a handle that may write: the file then holds one more record.
  Dbf writer = dbf_open(errors, file.path, window);
  if (!writer) return 0;
  dbf_goto(writer, count);
  for (unsigned f = 0; f < fields; ++f) dbf_put_field(writer, f, "fuzz");
  const std::optional<uint32_t> r = dbf_append(writer);
  check(r && *r == count);
  dbf_close(writer);
  Dbf again = dbf_open(errors, file.path, 1, DbfAccess::ReadOnly);
  check(again && dbf_record_count(again) == count + 1);
  dbf_goto(again, count);
  if (fields)
    check(dbf_get_field(again, 0) == std::string("fuzz").substr(0, dbf_field_length(again, 0)));
  dbf_close(again);
  return 0;
}
