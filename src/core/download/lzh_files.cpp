/*
 * Turns the headers of an .lzh archive into LzhMember records and unpacks an LZHUF stream into a
 * vector. lzh_member_at handles one header per call; passing next_offset back in as the next
 * offset walks the archive until a result other than kMember. The span at data_offset and
 * data_size, together with original_size, is what lzh_expand takes. The header reader accepts
 * methods other than "-lh1-", so the method has to be checked before the data goes to lzh_expand,
 * whose decoder knows that one alone.
 */
#include "download/lzh_files.h"

#include <algorithm>

#include "download/byte_cursor.h"
#include "download/lzh_decoder.h"

namespace zeti {

namespace {

LzhHeader bad(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return LzhHeader::kBad;
}

// The extended headers of levels 1 and 2 from `pos` on, the first `size` bytes long.
// Each ends with the size of the next; type 0x01 holds the file name. Their total
// length in *length; false when one reaches past the archive.
bool read_extended(std::span<const uint8_t> a, size_t pos, size_t size, LzhMember& m,
                   size_t* length) {
  *length = 0;
  while (size != 0) {
    // Three bytes are the least a header can have: its type and the size of the next. Testing
    // `pos` first keeps the subtraction from wrapping, and the minimum makes the loop advance on
    // every pass, so it ends.
    if (size < 3 || pos > a.size() || a.size() - pos < size) return false;
    if (a[pos] == 0x01) m.name.assign(reinterpret_cast<const char*>(&a[pos + 1]), size - 3);
    *length += size;
    pos += size;
    // `pos` is already past this header, so the two bytes before it are the size of the next one;
    // 0 ends the chain.
    size = size_t(a[pos - 2]) | size_t(a[pos - 1]) << 8;
  }
  return true;
}

}  // namespace

LzhHeader lzh_member_at(std::span<const uint8_t> a, size_t offset, LzhMember& m,
                        std::string* error) {
  m = LzhMember{};
  if (offset >= a.size() || a[offset] == 0) return LzhHeader::kEnd;
  if (a.size() - offset < 22) return bad(error, "Archivkopf unvollständig");
  ByteCursor c{a.subspan(offset)};
  const uint8_t head_size = cursor_u8(c);
  const uint8_t head_sum = cursor_u8(c);
  m.method.assign(reinterpret_cast<const char*>(&a[offset + 2]), 5);
  c.pos = 7;
  const uint32_t packed = cursor_u32(c);
  m.original_size = cursor_u32(c);
  c.pos = 20;
  m.level = cursor_u8(c);
  if (m.method.size() != 5 || m.method[0] != '-' || m.method[4] != '-')
    return bad(error, "kein LZH-Archiv (keine Methode im Kopf)");

  size_t extended = 0;
  if (m.level == 0 || m.level == 1) {
    // The size byte leaves out itself and the checksum byte. A level 0 header with an 8-byte name
    // and a CRC ends at 22 + 8 + 2 = 32 and stores 30.
    const size_t end = 2 + size_t(head_size);
    if (c.data.size() < end) return bad(error, "Archivkopf unvollständig");
    unsigned sum = 0;
    for (size_t i = 2; i < end; ++i) sum += c.data[i];
    if ((sum & 0xFF) != head_sum) return bad(error, "Archivkopf beschädigt (Kopfprüfsumme falsch)");
    const size_t name_length = cursor_u8(c);
    if (22 + name_length > end) return bad(error, "Archivkopf beschädigt (Name zu lang)");
    m.name.assign(reinterpret_cast<const char*>(&c.data[22]), name_length);
    c.pos = 22 + name_length;
    // The CRC counts as present only if it fits inside the header; otherwise has_crc stays false
    // and crc must not be compared.
    if (c.pos + 2 <= end) {
      m.crc = cursor_u16(c);
      m.has_crc = true;
    }
    m.data_offset = offset + end;
    if (m.level == 1) {
      if (c.pos + 3 > end) return bad(error, "Archivkopf beschädigt (Stufe 1 zu kurz)");
      const size_t first = size_t(c.data[end - 2]) | size_t(c.data[end - 1]) << 8;
      if (!read_extended(a, offset + end, first, m, &extended))
        return bad(error, "Archivkopf unvollständig (Erweiterungen)");
      // At level 1 the packed size includes the extended headers. With 1000 packed and 25 extended
      // bytes, the data starts 25 bytes later and is 975 long; without this test the subtraction
      // below would wrap.
      if (extended > packed) return bad(error, "Archivkopf beschädigt (Größen passen nicht)");
      m.data_offset += extended;
    }
    m.data_size = packed - extended;
  } else if (m.level == 2) {
    // Level 2 has no checksum byte: the first two bytes together are the length of the whole
    // header, extended headers included.
    const size_t total = size_t(head_size) | size_t(head_sum) << 8;
    if (c.data.size() < 26) return bad(error, "Archivkopf unvollständig");
    c.pos = 21;
    m.crc = cursor_u16(c);
    m.has_crc = true;
    c.pos = 24;
    const size_t first = cursor_u16(c);
    if (!c.ok || !read_extended(a, offset + 26, first, m, &extended))
      return bad(error, "Archivkopf unvollständig (Erweiterungen)");
    if (26 + extended > total) return bad(error, "Archivkopf beschädigt (Größen passen nicht)");
    m.data_offset = offset + total;
    m.data_size = packed;
  } else {
    return bad(error, "Kopfstufe " + std::to_string(m.level) + " wird nicht unterstützt");
  }
  if (m.data_offset > a.size() || a.size() - m.data_offset < m.data_size)
    return bad(error, "Archiv endet vor den Daten von \"" + m.name + "\"");
  m.next_offset = m.data_offset + m.data_size;
  return LzhHeader::kMember;
}

bool lzh_expand(std::span<const uint8_t> stream, uint32_t size, std::vector<uint8_t>& out) {
  struct Collect {
    std::vector<uint8_t>* out;
    size_t wanted;
  } collect{&out, size};
  out.clear();
  auto put = [](void* context, const uint8_t* bytes, size_t count) {
    auto* c = static_cast<Collect*>(context);
    // Never wraps, because no more than `room` bytes are ever added; a match running past the
    // wanted size is cut here.
    const size_t room = c->wanted - c->out->size();
    c->out->insert(c->out->end(), bytes, bytes + std::min(count, room));
  };
  // The sink keeps a pointer to `collect`, which is declared earlier and so outlives the decoder.
  std::unique_ptr<LzhDecoder> d = lzh_create(ChunkSink{put, &collect});
  if (!d) return false;
  // Fed in blocks so decoding stops soon after the announced size.
  constexpr size_t kBlock = 4096;
  for (size_t pos = 0; pos < stream.size() && out.size() < size; pos += kBlock)
    lzh_decode(*d, stream.data() + pos, std::min(kBlock, stream.size() - pos));
  return out.size() == size;
}

}  // namespace zeti
