/*
 * Loads a .RES file into memory and finds entries in it by walking from header to header.
 * read_header does the parsing for both the acceptance walk in res_load and the later lookups, so
 * they agree on where entries begin. No index is kept: an entry's next_offset leads to the
 * following one, and a search starts again at offset 0.
 */
#include "download/resource_file.h"

#include <cstdio>

#include "download/byte_cursor.h"

namespace zeti {
namespace {

enum class HeaderResult { End, Entry, Bad };

// Reads a type or name field: 0xFF and a number, or a non-empty string.
bool read_id(ByteCursor& c, bool& named, uint16_t& number, std::string& name) {
  if (!cursor_has(c, 1)) return false;
  if (c.data[c.pos] == 0xFF) {
    ++c.pos;
    named = false;
    number = cursor_u16(c);
    return c.ok;
  }
  if (c.data[c.pos] == 0) return false;
  named = true;
  name = cursor_cstring(c);
  return c.ok;
}

// `bytes` is the file alone, so no field or data can be taken from the padding.
HeaderResult read_header(std::span<const uint8_t> bytes, size_t offset, ResourceEntry& e) {
  if (offset > bytes.size()) return HeaderResult::Bad;
  // The walk ends on a zero double word; bytes past the file count as the padding's zeros.
  bool zero = true;
  // A file that stops right after its last entry, or within the zero word, still ends properly. An
  // entry cannot be mistaken for the end, since its first byte is 0xFF or a character other than
  // NUL.
  for (size_t i = offset; i < bytes.size() && i < offset + 4; ++i) zero = zero && bytes[i] == 0;
  if (zero) return HeaderResult::End;
  ByteCursor c{bytes, offset};
  e = ResourceEntry{};
  e.offset = offset;
  if (!read_id(c, e.named_type, e.type, e.type_name)) return HeaderResult::Bad;
  if (!read_id(c, e.named_name, e.number, e.name)) return HeaderResult::Bad;
  e.flags = cursor_u16(c);
  e.size = cursor_u32(c);
  // c.ok is tested first, so the subtraction is made only with a position the cursor reached by
  // successful reads.
  if (!c.ok || bytes.size() - c.pos < e.size) return HeaderResult::Bad;
  e.data_offset = c.pos;
  e.next_offset = c.pos + e.size;
  return HeaderResult::Entry;
}

std::span<const uint8_t> file_bytes(const ResourceFile& file) {
  return std::span<const uint8_t>(file.image.data(), file.size);
}

}  // namespace

bool res_load(ResourceFile& file, std::span<const uint8_t> bytes) {
  // This empties the image, so `bytes` must not be a view into the same file.
  res_close(file);
  size_t offset = 0;
  ResourceEntry e;
  for (;;) {
    HeaderResult r = read_header(bytes, offset, e);
    if (r == HeaderResult::Bad) return false;
    if (r == HeaderResult::End) break;
    offset = e.next_offset;
  }
  // Filled only once the whole walk has passed; a rejected file therefore stays empty.
  file.image.assign(bytes.begin(), bytes.end());
  file.image.resize(bytes.size() + kResPadding, 0);
  file.size = bytes.size();
  return true;
}

bool res_load_file(ResourceFile& file, const std::string& path) {
  res_close(file);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  // Must be asked before fclose, after which the stream may no longer be used.
  bool failed = std::ferror(f);
  std::fclose(f);
  return !failed && res_load(file, bytes);
}

void res_close(ResourceFile& file) {
  file.image.clear();
  file.size = 0;
}

bool res_entry_at(const ResourceFile& file, size_t offset, ResourceEntry& entry) {
  // A loaded file, even one of zero bytes, has its padding in the image, so an empty image means
  // that nothing is loaded.
  if (file.image.empty()) return false;
  return read_header(file_bytes(file), offset, entry) == HeaderResult::Entry;
}

std::vector<ResourceEntry> res_entries(const ResourceFile& file) {
  std::vector<ResourceEntry> list;
  ResourceEntry e;
  for (size_t offset = 0; res_entry_at(file, offset, e); offset = e.next_offset) list.push_back(e);
  return list;
}

bool find_resource(const ResourceFile& file, uint16_t type, uint16_t number, ResourceEntry& entry) {
  ResourceEntry e;
  for (size_t offset = 0; res_entry_at(file, offset, e); offset = e.next_offset) {
    if (e.named_type || e.named_name || e.type != type) continue;
    if (number == 0 || e.number == number) {
      // `entry` is written only on a match and keeps its old contents otherwise.
      entry = e;
      return true;
    }
  }
  return false;
}

// No bounds are checked: `entry` must come from this file as it is now loaded. The span points
// into the image and is invalid after the next res_load or res_close.
std::span<const uint8_t> res_data(const ResourceFile& file, const ResourceEntry& entry) {
  return std::span<const uint8_t>(file.image.data() + entry.data_offset, entry.size);
}

std::span<uint8_t> res_data_mutable(ResourceFile& file, const ResourceEntry& entry) {
  return std::span<uint8_t>(file.image.data() + entry.data_offset, entry.size);
}

// Writes a 12-byte header and then the data, so 20 bytes of data add 32. No end marker is written,
// and `data` must not point into `out`, which may be reallocated on the way.
void res_append_entry(std::vector<uint8_t>& out, uint16_t type, uint16_t number, uint16_t flags,
                      std::span<const uint8_t> data) {
  put_u8(out, 0xFF);
  put_u16(out, type);
  put_u8(out, 0xFF);
  put_u16(out, number);
  put_u16(out, flags);
  put_u32(out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace zeti
