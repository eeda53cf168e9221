// The index file beside a database: saved whole (a sibling renamed over the old
// one), loaded only when it matches the database it sits beside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "db/collation.h"
#include "db/dbf_index.h"
#include "db/le_bytes.h"
#include "platform/atomic_file.h"

namespace zeti {

namespace {

// Also reached from index_take after blocks, header and control flag are partly filled in, so all
// three are put back here. An empty block list is how the other functions recognise that there is
// no index; a half-checked chain left behind would be searched and later saved.
bool refuse(IndexState& s, const std::string& reason) {
  s.refused = reason;
  s.blocks.clear();
  s.header = {};
  s.control_bytes = false;
  return false;
}

// Reads a whole file of at most `limit` bytes; false when it cannot be opened.
bool read_small_file(const std::string& path, size_t limit, std::vector<uint8_t>& out,
                     bool& too_large) {
  // A path that is not a regular file gives false as well. A file over the limit gives true with
  // too_large set and nothing read, so the caller has to test that flag before using the bytes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  too_large = false;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && uint64_t(st.st_size) > limit) too_large = true;
  if (ok && !too_large) {
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t r = ::read(fd, out.data() + done, out.size() - done);
      if (r < 0 && errno == EINTR) continue;
      // An early end or a read error keeps what arrived so far; index_take then judges the
      // shortened bytes like any other content.
      if (r <= 0) break;
      done += size_t(r);
    }
    out.resize(done);
  }
  ::close(fd);
  return ok;
}

}  // namespace

// The last extension gives way to .X and the field number in two hex digits: "a/names.dbf" with
// field 10 becomes "a/names.X0A". A dot counts only after the last slash, so "data.d/names" keeps
// its directory and gets the extension appended.
std::string index_path(const std::string& database, unsigned field) {
  const size_t slash = database.rfind('/');
  const size_t dot = database.rfind('.');
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  char extension[8];
  std::snprintf(extension, sizeof extension, ".X%02X", field & 0xFFu);
  return (has_extension ? database.substr(0, dot) : database) + extension;
}

void index_save(DbfHandle& h) {
  IndexState& s = h.index;
  if (s.blocks.empty() || !s.dirty || h.read_only) return;  // read only: kept in memory
  s.dirty = false;
  // The numbers fill bytes 0 to 10 of the header; whatever follows them stays zero.
  std::string file(kIndexHeaderSize, '\0');
  uint8_t* head = reinterpret_cast<uint8_t*>(file.data());
  put_le32(head, s.header.entries);
  head[4] = s.header.field;
  put_le16(head + 5, s.header.key_length);
  put_le16(head + 7, s.header.entry_size);
  put_le16(head + 9, s.header.capacity);
  file.reserve(kIndexHeaderSize + s.blocks.size() * kIndexBlockSize);
  for (size_t i = 0; i < s.blocks.size(); ++i) {
    // The links mean nothing in the file but whether a block follows.
    IndexBlock b = *s.blocks[i];
    // The links are set in a copy, which leaves the block in memory as it is. With three blocks
    // the follow marks are 1, 1 and 0.
    put_le16(b.bytes.data(), 0);
    put_le16(b.bytes.data() + 2, i + 1 < s.blocks.size() ? 1 : 0);
    file.append(reinterpret_cast<const char*>(b.bytes.data()), kIndexBlockSize);
  }
  file_replace_atomically(index_path(h.path, s.header.field), file);  // silently unsaved
}

// False with an empty `refused` means there was no file to read or an index is already in memory;
// false with a reason means a file was there but did not fit. dbf_use_index answers either by
// building anew.
bool index_load(DbfHandle& h, unsigned field) {
  h.index.refused.clear();
  if (!h.index.blocks.empty()) return false;
  const uint32_t records = dbf_header_records(h);
  // Every block but a lone one holds an entry, and there is one entry per record.
  const size_t limit = kIndexHeaderSize + size_t(std::max<uint32_t>(records, 1)) * kIndexBlockSize +
                       kIndexBlockSize - 1;
  std::vector<uint8_t> bytes;
  bool too_large = false;
  const std::string path = index_path(h.path, field);
  if (!read_small_file(path, limit, bytes, too_large)) return false;
  // A file over the limit has at least one whole block more than index_take accepts, so it is
  // turned down before its content takes up memory. A partial block at the end stays within the
  // limit.
  if (too_large) return refuse(h.index, path + ": mehr Blöcke, als die Datenbank Sätze hat");
  return index_take(h, field, bytes);
}

// Takes over the bytes of an index file only if they agree with the database record by record. The
// old index is dropped first, so a refusal leaves none at all.
bool index_take(DbfHandle& h, unsigned field, std::span<const uint8_t> file) {
  IndexState& s = h.index;
  index_free(h);
  s.refused.clear();
  const std::string name = index_path(h.path, field);
  if (file.size() < kIndexHeaderSize) return refuse(s, name + ": kürzer als der Indexkopf");
  IndexHeader x;
  x.entries = le32(file.data());
  x.field = file[4];
  x.key_length = le16(file.data() + 5);
  x.entry_size = le16(file.data() + 7);
  x.capacity = le16(file.data() + 9);
  const uint16_t key_length = field < h.field_count ? h.descriptors[field][16] : 0;
  // Later entry addresses are computed from these sizes, so they must equal what index_create
  // would set. For a 20-byte key that is an entry size of 24 and a capacity of 4090 / 26 = 157.
  if (x.field != field || x.key_length != key_length || x.entry_size != key_length + 4 ||
      x.capacity != index_capacity(key_length))
    return refuse(s, name + ": der Indexkopf beschreibt ein anderes Feld");
  const uint32_t records = dbf_header_records(h);
  // The division drops a partial block at the end; a file of just the header gives 0 blocks.
  const size_t blocks = (file.size() - kIndexHeaderSize) / kIndexBlockSize;
  if (blocks > std::max<uint32_t>(records, 1))
    return refuse(s, name + ": mehr Blöcke, als die Datenbank Sätze hat");
  // The key field of every record, to hold each entry against, and which records
  // are active: a deleted one has no entry.
  std::vector<uint8_t> keys(size_t(records) * key_length);
  std::vector<bool> active(records);
  uint32_t active_records = 0;
  if (records) {
    // Records are read in groups of about 64 KB: at 100 bytes a record, 655 at a time.
    const size_t rl = dbf_record_length(h), chunk = std::max<size_t>(1, 65536 / rl);
    std::vector<uint8_t> buffer(chunk * rl);
    for (uint32_t r = 0; r < records; r += uint32_t(chunk)) {
      const uint32_t n = uint32_t(std::min<size_t>(chunk, records - r));
      if (!dbf_read_records(h, r, n, buffer.data()))
        return refuse(s, name + ": die Datenbank ist nicht lesbar");
      for (uint32_t i = 0; i < n; ++i) {
        // The first byte of a record is its deletion mark, a space for an active one.
        active[r + i] = buffer[i * rl] == ' ';
        active_records += active[r + i];
        if (key_length)
          std::memcpy(&keys[size_t(r + i) * key_length], &buffer[i * rl + h.field_offsets[field]],
                      key_length);
      }
    }
  }
  if (x.entries != active_records) {
    char text[96];
    std::snprintf(text, sizeof text, ": %lu Einträge für %lu Sätze",
                  static_cast<unsigned long>(x.entries),
                  static_cast<unsigned long>(active_records));
    std::string reason = name + text;
    if (active_records != records)
      reason += ", " + std::to_string(records - active_records) + " gelöscht";
    return refuse(s, reason);
  }
  s.header = x;
  std::vector<bool> seen(records);
  std::vector<uint8_t> collated(2 * size_t(key_length));
  // Kept across blocks, so the order is checked over block borders too. It points into a block
  // owned through a unique_ptr, which stays in place when the vector grows.
  const uint8_t* previous = nullptr;
  uint64_t total = 0;
  // A file without blocks still gets one empty block, the form index_create gives an empty index.
  for (size_t i = 0; i < std::max<size_t>(blocks, 1); ++i) {
    auto b = std::make_unique<IndexBlock>();
    if (blocks)
      std::memcpy(b->bytes.data(), &file[kIndexHeaderSize + i * kIndexBlockSize], kIndexBlockSize);
    else
      b->bytes.fill(0);
    const uint16_t n = index_block_count(*b);
    // index_insert splits at capacity - 1 entries, so with a capacity of 157 a block holds at most
    // 156. An empty block among several would break find_slot_halving, which reads each block's
    // last entry.
    if (n >= x.capacity || (n == 0 && blocks > 1))
      return refuse(s, name + ": ein Block hat eine unmögliche Zahl von Einträgen");
    // The offset table is the same in every block; it is written anew, not trusted.
    index_fill_offsets(x, *b);
    total += n;
    s.blocks.push_back(std::move(b));
    for (size_t slot = 0; slot < n; ++slot) {
      const uint8_t* e = index_entry(x, *s.blocks.back(), slot);
      const uint32_t r = index_entry_record(e);
      if (r >= records || seen[r])
        return refuse(s, name + ": ein Eintrag nennt einen Satz, den es nicht gibt oder doppelt");
      if (!active[r]) return refuse(s, name + ": ein Eintrag nennt einen gelöschten Satz");
      seen[r] = true;
      // The raw bytes are compared, so a record whose key field changed after the index was saved
      // makes it refused.
      if (key_length && std::memcmp(e + 4, &keys[size_t(r) * key_length], key_length))
        return refuse(s, name + ": ein Schlüssel stimmt nicht mit seinem Satz überein");
      // index_insert chooses its search by this flag, so a loaded index must set it just as
      // inserting the same keys would.
      for (size_t k = 0; k < key_length; ++k)
        if (e[4 + k] && e[4 + k] < 0x20) s.control_bytes = true;
      collate_key(e + 4, key_length, collated.data());
      // Equal keys pass; only a falling order is refused.
      if (previous && collated_compare(previous + 4, key_length, collated.data()) > 0)
        return refuse(s, name + ": die Einträge sind nicht sortiert");
      previous = e;
    }
  }
  // No record came up twice and none was deleted, so a total equal to the active records means
  // that each of them has exactly one entry.
  if (total != x.entries) return refuse(s, name + ": die Blöcke zählen andere Einträge");
  s.current_block = s.current_slot = 0;
  s.dirty = false;
  return true;
}

}  // namespace zeti
