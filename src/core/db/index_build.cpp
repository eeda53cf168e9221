// Choosing the sort field of a database: its index loaded from its file, or built
// from the active records (deleted ones left out) one by one in record order, a
// share of records per step so that the caller's progress window goes on updating
// between steps.
#include <cstdio>
#include <vector>

#include "db/dbf_index.h"
#include "db/le_bytes.h"

namespace zeti {

bool index_build_begin(Dbf& db, IndexBuild& build, unsigned field) {
  if (!db) {
    dbf_goto(db, 0);  // reports the missing handle
    return false;
  }
  index_save(*db.handle);
  index_free(*db.handle);
  build = {field, 0, dbf_record_count(db)};
  // A database whose records are all deleted still gets its (empty) index, so that
  // a list goes by the index and shows none of them.
  if (build.total) {
    index_create(db.handle->index, field, dbf_field_length(db, field));
    db.handle->index.dirty = true;  // saved even when it stays empty
  }
  dbf_goto(db, 0);
  return true;
}

bool index_build_step(Dbf& db, IndexBuild& build, uint32_t records) {
  if (!db) return false;
  const size_t key_length = dbf_field_length(db, build.field);
  std::vector<uint8_t> entry(4 + key_length);
  for (; records > 0 && build.next < build.total; --records, ++build.next) {
    const uint32_t r = build.next;
    dbf_goto(db, r);
    put_le32(entry.data(), r);
    if (!dbf_key_bytes(db, build.field, entry.data() + 4)) continue;  // deleted
    if (!index_insert(db, build.field, entry.data())) return false;
  }
  return build.next < build.total;
}

bool index_build_finish(Dbf& db, IndexBuild&) {
  if (!db) return false;
  index_save(*db.handle);
  return true;
}

std::string index_build_percent(const IndexBuild& build) {
  char text[16];
  std::snprintf(text, sizeof text, "%4.1f%%",
                build.total ? 100.0 * build.next / build.total : 100.0);
  return text;
}

std::string index_build_caption(Dbf& db) {
  std::string name = dbf_path(db);
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + " - DBF";
}

std::string index_build_text(Dbf& db, unsigned field) {
  return "Bilde Index [" + std::to_string(field) + ":" + dbf_field_name(db, field) + "]";
}

bool dbf_use_index(Dbf& db, unsigned field, bool rebuild) {
  if (!db) {
    dbf_goto(db, 0);  // reports the missing handle
    return false;
  }
  index_save(*db.handle);
  index_free(*db.handle);
  if (!rebuild && index_load(*db.handle, field)) return true;
  IndexBuild build;
  if (!index_build_begin(db, build, field)) return false;
  while (index_build_step(db, build, 4096)) {
  }
  return index_build_finish(db, build);
}

}  // namespace zeti
