// The record window, field access and appending.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "db/dbf.h"
#include "db/dbf_index.h"
#include "db/le_bytes.h"

namespace zeti {

namespace {

// The open handle, or nothing after reporting that there is none.
DbfHandle* open_handle(Dbf& db) {
  if (db.handle) return db.handle.get();
  // This replaces the shared code and text, so the message of an earlier failure must be read
  // before the empty holder is used again.
  dbf_error(db, kDbfNoMemory, dbf_message_no_memory("DBF", sizeof(DbfHandle)));
  return nullptr;
}

uint8_t* current_slot(DbfHandle& h) {
  // With a window of 4, record 10 lies in slot 2 of window 2. This holds only while that window is
  // loaded, which dbf_goto sees to.
  return h.window_buffer.data() + size_t(h.current_record % h.window) * dbf_record_length(h);
}

}  // namespace

bool dbf_read_records(DbfHandle& h, uint32_t first, uint32_t count, uint8_t* out) {
  // Reads straight from the file into the caller's buffer, which must hold count records. Changes
  // made in the window but not yet written do not show up here.
  const size_t n = size_t(count) * dbf_record_length(h);
  return read_at(h.fd, dbf_header_length(h) + uint64_t(first) * dbf_record_length(h), out, n) == n;
}

// A short read at the end of the file leaves the rest of the buffer as it was.
bool dbf_load_window(DbfHandle& h, int64_t w) {
  const size_t rl = dbf_record_length(h);
  read_at(h.fd, dbf_header_length(h) + uint64_t(w) * h.window * rl, h.window_buffer.data(),
          size_t(h.window) * rl);
  // Set even after a short read, so a window that starts at or past the last record counts as
  // loaded and can take a new record.
  h.loaded_window = w;
  return true;
}

std::string dbf_path(Dbf& db) {
  DbfHandle* h = open_handle(db);
  return h ? h->path : std::string();
}

uint32_t dbf_record_count(Dbf& db) {
  DbfHandle* h = open_handle(db);
  return h ? dbf_header_records(*h) : 0;
}

uint32_t dbf_record_number(Dbf& db) {
  DbfHandle* h = open_handle(db);
  return h ? h->current_record : 0;
}

uint32_t dbf_index_position(Dbf& db) {
  DbfHandle* h = open_handle(db);
  return h ? h->index_position : 0;
}

uint16_t dbf_field_count(Dbf& db) {
  DbfHandle* h = open_handle(db);
  return h ? h->field_count : 0;
}

std::string dbf_field_name(Dbf& db, unsigned n) {
  DbfHandle* h = open_handle(db);
  if (!h || n >= h->field_count) return {};
  const uint8_t* d = h->descriptors[n].data();
  size_t len = 0;
  while (len < 11 && d[len] && d[len] != ' ') ++len;
  return std::string(d, d + len);
}

uint8_t dbf_field_length(Dbf& db, unsigned n) {
  DbfHandle* h = open_handle(db);
  return h && n < h->field_count ? h->descriptors[n][16] : 0;
}

char dbf_field_type(Dbf& db, unsigned n) {
  DbfHandle* h = open_handle(db);
  return h && n < h->field_count ? char(h->descriptors[n][11]) : '\0';
}

uint8_t dbf_field_decimals(Dbf& db, unsigned n) {
  DbfHandle* h = open_handle(db);
  return h && n < h->field_count ? h->descriptors[n][17] : 0;
}

bool dbf_key_bytes(Dbf& db, unsigned n, uint8_t* out) {
  DbfHandle* h = open_handle(db);
  if (!h) return false;
  const uint8_t* record = current_slot(*h);
  // out needs room for the field's full length and gets no terminating zero. The flag is returned
  // even when n is past the last field.
  if (n < h->field_count) std::memcpy(out, record + h->field_offsets[n], h->descriptors[n][16]);
  return record[0] == ' ';
}

bool dbf_active(Dbf& db) {
  DbfHandle* h = open_handle(db);
  return h && current_slot(*h)[0] == ' ';
}

uint32_t dbf_entry_count(Dbf& db) {
  DbfHandle* h = open_handle(db);
  if (!h) return 0;
  // The header's entry count answers at once, without reading the file.
  if (!h->index.blocks.empty()) return h->index.header.entries;
  // Without an index the flags are read; the current record stays current.
  const uint32_t records = dbf_header_records(*h), rl = dbf_record_length(*h);
  // Reads about 64 KB at a time: records of 100 bytes give 655 per read. The separate buffer
  // leaves the window, and any edits in it, untouched.
  const uint32_t chunk = std::max<uint32_t>(1, 65536 / rl);
  std::vector<uint8_t> buffer(size_t(chunk) * rl);
  uint32_t active = 0;
  for (uint32_t r = 0; r < records; r += chunk) {
    const uint32_t n = std::min(chunk, records - r);
    // A failed read ends the count, and the records counted so far are returned.
    if (!dbf_read_records(*h, r, n, buffer.data())) break;
    for (uint32_t i = 0; i < n; ++i) active += buffer[size_t(i) * rl] == ' ';
  }
  return active;
}

std::string dbf_get_field(Dbf& db, unsigned n) {
  DbfHandle* h = open_handle(db);
  if (!h || n >= h->field_count) return {};
  const char* f = reinterpret_cast<const char*>(current_slot(*h) + h->field_offsets[n]);
  // In a field of blanks begin runs up to end, which gives an empty text.
  size_t begin = 0, end = h->descriptors[n][16];
  while (begin < end && f[begin] == ' ') ++begin;
  while (end > begin && f[end - 1] == ' ') --end;
  return std::string(f + begin, f + end);
}

void dbf_put_field(Dbf& db, unsigned n, std::string_view text) {
  DbfHandle* h = open_handle(db);
  if (!h || n >= h->field_count) return;
  // The change lives only in the window. Going to a record of another window before dbf_append or
  // dbf_rewrite loses it.
  uint8_t* f = current_slot(*h) + h->field_offsets[n];
  const size_t length = h->descriptors[n][16], take = std::min(length, text.size());
  std::memcpy(f, text.data(), take);
  std::memset(f + take, ' ', length - take);
}

uint32_t dbf_goto(Dbf& db, uint32_t r) {
  DbfHandle* h = open_handle(db);
  if (!h) return 0;
  // r is not checked against the record count, so a caller can go to the number just past the last
  // record and fill its slot for dbf_append. That slot may still hold bytes of an earlier window,
  // so every field should be set.
  const int64_t w = r / h->window;
  if (w != h->loaded_window) dbf_load_window(*h, w);
  h->current_record = r;
  return r;
}

// Works in a fixed order: record and end mark to disk, index entry, then the new count on disk and
// in memory. The fields must already be in the slot of the new number, so its window has to be
// loaded beforehand.
std::optional<uint32_t> dbf_append(Dbf& db) {
  DbfHandle* hp = open_handle(db);
  if (!hp) return std::nullopt;
  DbfHandle& h = *hp;
  if (h.read_only) {
    dbf_error(db, kDbfReadOnly, h.path + " ist nur zum Lesen geöffnet");
    return std::nullopt;
  }
  const uint32_t r = dbf_header_records(h);
  const size_t rl = dbf_record_length(h);
  uint8_t* slot = h.window_buffer.data() + size_t(r % h.window) * rl;
  // Loading a window past the last record can read the end mark 0x1A into this flag byte, so it is
  // set to a blank here.
  slot[0] = ' ';
  // The record and the end mark first, on disk before the header counts them: a kill
  // in between leaves the old count, and the record past it is not read.
  std::vector<uint8_t> out(slot, slot + rl);
  out.push_back(0x1A);
  // The record overwrites the old end mark and brings a new one. With a header of 98 bytes and
  // records of 43, record 2 goes to 98 + 2 * 43 = 184.
  const size_t written =
      dbf_write_synced(h, dbf_header_length(h) + uint64_t(r) * rl, out.data(), out.size());
  if (written != out.size()) {
    dbf_error(db, kDbfShortWrite, dbf_message_short(kDbfShortWrite, unsigned(written), "REC"));
    return std::nullopt;
  }
  if (!h.index.blocks.empty()) {
    // An entry is the record number in four bytes, followed by the raw key.
    std::vector<uint8_t> entry(4 + h.index.header.key_length);
    put_le32(entry.data(), r);
    const uint32_t keep = h.current_record;
    h.current_record = r;  // the key comes from the new record's slot
    dbf_key_bytes(db, h.index.header.field, entry.data() + 4);
    // Put back because dbf_key_bytes finds its slot through current_record, which was changed only
    // for that call.
    h.current_record = keep;
    if (!index_insert(db, h.index.header.field, entry.data())) return std::nullopt;
  }
  // The new count: four bytes within the first sector, written in one piece.
  uint8_t count[4];
  put_le32(count, r + 1);
  const size_t header = dbf_write_synced(h, 4, count, sizeof count);
  if (header != sizeof count) {
    dbf_error(db, kDbfShortWrite, dbf_message_short(kDbfShortWrite, unsigned(header), "HDR"));
    return std::nullopt;
  }
  // The count in memory follows only once the one on disk is written, so a failed append never
  // counts the record.
  std::memcpy(&h.header[4], count, sizeof count);
  // Marks no window as loaded, so that dbf_goto reads the new record back from the file.
  h.loaded_window = -1;
  dbf_goto(db, r);
  return r;
}

bool dbf_rewrite(Dbf& db, bool deleted) {
  DbfHandle* hp = open_handle(db);
  if (!hp) return false;
  DbfHandle& h = *hp;
  if (h.read_only) {
    dbf_error(db, kDbfReadOnly, h.path + " ist nur zum Lesen geöffnet");
    return false;
  }
  // Fails without reporting an error and keeps the handle open, unlike the other failures here.
  if (h.current_record >= dbf_header_records(h)) return false;  // not in the file yet
  uint8_t* slot = current_slot(h);
  // The flag changes in the window as well, so dbf_active gives the new state at once.
  slot[0] = deleted ? '*' : ' ';
  const size_t rl = dbf_record_length(h);
  // No end mark is written, since the record keeps its place and length and another record may
  // follow it.
  const size_t written =
      dbf_write_synced(h, dbf_header_length(h) + uint64_t(h.current_record) * rl, slot, rl);
  if (written != rl) {
    dbf_error(db, kDbfShortWrite, dbf_message_short(kDbfShortWrite, unsigned(written), "REC"));
    return false;
  }
  return true;
}

}  // namespace zeti
