// Opening, creating and closing database files, and the one way records and the
// header reach the disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "db/dbf.h"
#include "db/dbf_index.h"
#include "db/le_bytes.h"
#include "platform/atomic_file.h"

namespace zeti {

namespace {

std::string bad_file(const std::string& path, const char* reason) {
  return path + " ist keine gültige dBASE-Datei: " + reason;
}

// Checks that the header and field table describe what the file holds, so that no
// later read runs past a record or the file. Empty when they do, else the reason.
std::string check_layout(DbfHandle& h, uint64_t file_size) {
  char reason[160];
  const uint16_t hl = dbf_header_length(h), rl = dbf_record_length(h);
  if (hl > file_size) {
    std::snprintf(reason, sizeof reason,
                  "der Kopf mit der Feldtabelle (%u Bytes) reicht über das Dateiende (%llu "
                  "Bytes)",
                  hl, static_cast<unsigned long long>(file_size));
    return reason;
  }
  // Offsets start at 1 because byte 0 of a record is its flag. Fields of 10 and 5 bytes get the
  // offsets 1 and 11, and the sum ends at 16.
  uint32_t fields = 1;
  for (uint16_t i = 0; i < h.field_count; ++i) {
    h.field_offsets.push_back(uint16_t(fields));
    fields += h.descriptors[i][16];
  }
  // The sum is kept in 32 bits, so offsets that were cut to 16 bits above are rejected here.
  // Passing also means that a record is at least one byte long, which the division in
  // dbf_entry_count relies on.
  if (fields > rl) {
    std::snprintf(reason, sizeof reason,
                  "die Felder (%u Bytes mit dem Kennbyte) sind länger als ein Satz (%u Bytes)",
                  fields, rl);
    return reason;
  }
  // Computed in 64 bits, since record count times record length can exceed 32. The file may be
  // longer than this, as the end mark follows the last record.
  const uint64_t end = hl + uint64_t(dbf_header_records(h)) * rl;
  if (end > file_size) {
    std::snprintf(reason, sizeof reason,
                  "%lu Sätze zu %u Bytes reichen über das Dateiende (%llu Bytes)",
                  static_cast<unsigned long>(dbf_header_records(h)), rl,
                  static_cast<unsigned long long>(file_size));
    return reason;
  }
  return {};
}

}  // namespace

// Repeats partial and interrupted reads. A result below n means the end of the file or an error,
// and callers tell failure only by comparing the count.
size_t read_at(int fd, uint64_t offset, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, out + done, n - done, off_t(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  return done;
}

uint32_t dbf_header_records(const DbfHandle& h) {
  return le32(&h.header[4]);
}
uint16_t dbf_header_length(const DbfHandle& h) {
  return le16(&h.header[8]);
}
uint16_t dbf_record_length(const DbfHandle& h) {
  return le16(&h.header[10]);
}

size_t dbf_write_synced(DbfHandle& h, uint64_t offset, const uint8_t* data, size_t n) {
  // Logged before the write is tried, so the log shows what was issued; the sync entry follows
  // only after a successful flush.
  if (h.write_log) h.write_log->push_back({offset, std::string(data, data + n), false});
  size_t done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(h.fd, data + done, n - done, off_t(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return done;
    done += size_t(w);
  }
  // A failed flush returns 0 rather than the bytes written, so callers that compare the count
  // treat it as a failed write.
  if (::fdatasync(h.fd) != 0) return 0;
  if (h.write_log) h.write_log->push_back({0, {}, true});
  return done;
}

// Each failure goes through dbf_error, which frees the handle and with it closes the descriptor.
// The reference h is dead from then on, so every such branch returns at once with an empty holder.
Dbf dbf_open(DbfErrors& errors, const std::string& path, uint16_t window, DbfAccess access) {
  Dbf db{&errors, nullptr};
  db.handle.reset(new (std::nothrow) DbfHandle);
  if (!db.handle) {
    dbf_error(db, kDbfNoMemory, dbf_message_no_memory("DBF", sizeof(DbfHandle)));
    return db;
  }
  DbfHandle& h = *db.handle;
  h.path = path;
  h.read_only = access == DbfAccess::ReadOnly;
  h.window = window ? window : 1;
  h.fd = ::open(path.c_str(), (h.read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (h.fd < 0) {
    // errno is read first, before building the message can change it.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    dbf_error(db, missing ? kDbfMissing : kDbfCannotOpen,
              missing ? path + " ist nicht vorhanden" : "kann " + path + " nicht öffnen");
    return db;
  }
  struct stat st;
  // Opening a directory for reading succeeds, so the file type has to be checked separately.
  if (::fstat(h.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    dbf_error(db, kDbfCannotOpen, "kann " + path + " nicht öffnen");
    return db;
  }
  const size_t got = read_at(h.fd, 0, h.header.data(), kDbfHeaderSize);
  if (got < kDbfHeaderSize) {
    dbf_error(db, kDbfShortRead, dbf_message_short(kDbfShortRead, unsigned(got), "HDR"));
    return db;
  }
  const uint16_t hl = dbf_header_length(h);
  // The smallest header accepted is 33 bytes: the fixed part and one byte to end the field table.
  if (hl < kDbfHeaderSize + 1) {
    char reason[64];
    std::snprintf(reason, sizeof reason, "die Kopflänge %u ist zu klein", hl);
    dbf_error(db, kDbfBadFile, bad_file(path, reason));
    return db;
  }
  // The division drops the terminator bytes: a header of 130 bytes gives 98 / 32 = 3 fields.
  h.field_count = uint16_t((hl - kDbfHeaderSize) / kDbfDescriptorSize);
  h.descriptors.resize(h.field_count);
  const size_t want = h.field_count * kDbfDescriptorSize;
  // The descriptors lie one after another in memory, so a single read fills them all. With no
  // fields there is no element 0 to point to.
  const size_t fields = want ? read_at(h.fd, kDbfHeaderSize, h.descriptors[0].data(), want) : 0;
  if (fields < want) {
    dbf_error(db, kDbfShortRead, dbf_message_short(kDbfShortRead, unsigned(fields), "FLD"));
    return db;
  }
  if (const std::string reason = check_layout(h, uint64_t(st.st_size)); !reason.empty()) {
    dbf_error(db, kDbfBadFile, bad_file(path, reason.c_str()));
    return db;
  }
  const size_t size = size_t(h.window) * dbf_record_length(h);
  try {
    // Filled with blanks because loading window 0 of a short file overwrites only the part that
    // the file holds.
    h.window_buffer.assign(size, ' ');
  } catch (const std::bad_alloc&) {
    dbf_error(db, kDbfNoMemory, dbf_message_no_memory("REC", size));
    return db;
  }
  dbf_load_window(h, 0);
  return db;
}

Dbf dbf_create(DbfErrors& errors, const std::string& path, uint16_t window,
               const std::vector<std::string>& fields) {
  Dbf failed{&errors, nullptr};
  std::string file(kDbfHeaderSize, '\0');
  uint32_t record_length = 1;
  // With 64 fields of 255 bytes a record has 16321 bytes and the header 2082, so both lengths fit
  // their 16-bit places.
  if (fields.size() > kDbfMaxCreateFields) {
    dbf_error(failed, kDbfBadField, "mehr als 64 Felder");
    return failed;
  }
  for (const std::string& spec : fields) {
    // NAME,TYPE[,LENGTH[,DECIMALS]]; a text without a second comma gives only a name.
    uint8_t d[kDbfDescriptorSize] = {};
    const size_t c1 = spec.find(','), c2 = c1 == std::string::npos ? c1 : spec.find(',', c1 + 1);
    // At most 10 of the 11 name bytes are filled, so the name always ends in a zero byte. Longer
    // names are cut.
    std::memcpy(d, spec.data(), std::min<size_t>(std::min(c1, spec.size()), 10));
    if (c2 != std::string::npos) {
      d[11] = c1 + 1 < c2 ? uint8_t(spec[c1 + 1]) : 0;
      const size_t c3 = spec.find(',', c2 + 1);
      const unsigned long length = std::strtoul(spec.c_str() + c2 + 1, nullptr, 10);
      const unsigned long decimals =
          c3 == std::string::npos ? 0 : std::strtoul(spec.c_str() + c3 + 1, nullptr, 10);
      // Length and decimals are stored in one byte each.
      if (length > 255 || decimals > 255) {
        dbf_error(failed, kDbfBadField,
                  "Feldbeschreibung \"" + spec + "\" ungültig: Länge über 255");
        return failed;
      }
      d[16] = uint8_t(length);
      d[17] = uint8_t(decimals);
      record_length += uint32_t(length);
    }
    file.append(reinterpret_cast<const char*>(d), sizeof d);
  }
  uint8_t* head = reinterpret_cast<uint8_t*>(file.data());
  head[0] = 3;
  head[1] = 94;  // 1 January 1994, never changed
  head[2] = 1;
  head[3] = 1;
  // The two bytes added are 0x0D 0x00, which belong to the header; 0x1A already stands where the
  // first record will go. Two fields give 32 + 64 + 2 = 98.
  put_le16(head + 8, uint32_t(file.size() + 2));
  put_le16(head + 10, record_length);
  put_le32(head + 4, 0);
  // Appended only now, since growing the string may move the bytes that head points to.
  file += std::string("\x0D\x00\x1A", 3);
  if (!file_replace_atomically(path, file)) {
    // A full disk, a quota, an I/O error or a size limit is reported as a short write of 0 bytes,
    // every other cause as a missing file.
    const bool full = errno == ENOSPC || errno == EDQUOT || errno == EIO || errno == EFBIG;
    dbf_error(failed, full ? kDbfShortWrite : kDbfMissing,
              full ? dbf_message_short(kDbfShortWrite, 0, "FLD") : path + " ist nicht vorhanden");
    return failed;
  }
  return dbf_open(errors, path, window);
}

bool dbf_close(Dbf& db) {
  if (!db) {
    dbf_error(db, kDbfNoMemory, dbf_message_no_memory("DBF", sizeof(DbfHandle)));
    return false;
  }
  DbfHandle& h = *db.handle;
  // The index is saved and released while the handle still exists, because both steps work on it.
  index_save(h);
  index_free(h);
  // Appends have written the record count already; nothing else of the header changes.
  const int fd = h.fd;
  // Cleared before closing, so that the destructor does not close the same number again, even when
  // close reports an error.
  h.fd = -1;
  if (::close(fd) != 0) {
    dbf_error(db, kDbfCannotClose, "kann " + h.path + " nicht schließen");
    return false;
  }
  db.handle.reset();
  return true;
}

}  // namespace zeti
