// .lzh archives made by other programs: their member headers (levels 0 and 1, several
// members) and their members decoded to the published sums; broken headers refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "download/lzh_files.h"
#include "support/lzhuf_encoder.h"
#include "support/md5.h"
#include "transport/crc16.h"

namespace {

// Walks .lzh archives member by member and expands what the headers point to. Each header gives
// the place and size of its packed data and the offset of the next header; the expanded bytes are
// checked against a known MD5 and against the CRC in the header. Archives from other programs
// cover levels 0 and 1. Level 2 and the broken headers are built here from the test encoder's
// streams, the broken ones by changing one byte or cutting a good archive.
const std::string kData = ZETI_SOURCE_DIR "/tests/data/lzh/";

// A file that cannot be opened gives an empty vector, not an error, so the archive test asserts
// that there are bytes before it reads a header.
std::vector<uint8_t> load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// packed is the length of the stream in the archive, size and md5 belong to the expanded bytes.
struct Expected {
  const char* name;
  uint8_t level;
  size_t packed;
  uint32_t size;
  const char* md5;
};

// Four archives hold this same text; the packed sizes differ (7518, 7201, 7199, 7201), the result
// may not.
const char kGplMd5[] = "b234ee4d69f5fce4486a80fdaf4a4263";

const struct {
  const char* file;
  std::vector<Expected> members;
} kArchives[] = {
    {"lharc113c_lh1.lzh", {{"GPL-2", 0, 7518, 18092, kGplMd5}}},
    {"lha_amiga122_lh1.lzh", {{"gpl-2", 0, 7201, 18092, kGplMd5}}},
    {"lhmelt_h1_lh1.lzh", {{"GPL-2", 1, 7199, 18092, kGplMd5}}},
    {"lh1-64k.lzh", {{"65536.BIN", 0, 1408, 65536, "fcd6bcb56c1689fcef28b57c22475bad"}}},
    {"jlha_lh1_l0.lzh",
     {{"gpl-2.txt", 0, 7201, 18092, kGplMd5},
      {"test_data.ref", 0, 886, 1673, "357bd2118fd846fadc95a3c278b649e6"},
      {"true.bin", 0, 14582, 35664, "7a52c94ace40d9c052cf40f3541637c3"}}},
};

TEST(LzhArchives, MembersOfOtherProgramsDecodeToTheirSumsAndCrc) {
  for (const auto& a : kArchives) {
    const std::vector<uint8_t> archive = load(kData + a.file);
    ASSERT_FALSE(archive.empty()) << a.file;
    size_t offset = 0;
    for (const Expected& e : a.members) {
      zeti::LzhMember m;
      std::string error;
      ASSERT_EQ(zeti::lzh_member_at(archive, offset, m, &error), zeti::LzhHeader::kMember)
          << a.file << ": " << error;
      EXPECT_EQ(m.method, "-lh1-");
      EXPECT_EQ(m.level, e.level) << a.file;
      EXPECT_EQ(m.data_size, e.packed) << a.file;
      EXPECT_EQ(m.original_size, e.size) << a.file;
      // The names differ in case between the listings; compare without it.
      std::string lower = m.name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
      std::string wanted = e.name;
      for (char& ch : wanted) ch = static_cast<char>(std::tolower(ch));
      EXPECT_EQ(lower, wanted) << a.file;
      std::vector<uint8_t> out;
      // The span ends with the member's own data, so the decoder cannot run on into the next
      // header.
      ASSERT_TRUE(zeti::lzh_expand({archive.data() + m.data_offset, m.data_size}, e.size, out));
      EXPECT_EQ(zeti_test::md5_hex(out.data(), out.size()), e.md5) << a.file << " " << e.name;
      EXPECT_TRUE(m.has_crc);
      // The header's CRC covers the expanded bytes and starts from 0, not from all ones.
      EXPECT_EQ(zeti::crc16_update(0, out.data(), out.size()), m.crc) << a.file;
      offset = m.next_offset;
    }
    zeti::LzhMember m;
    // The offset after the last listed member must be the archive's end, so a member missing from
    // the table is noticed. The error text may be left out with nullptr.
    EXPECT_EQ(zeti::lzh_member_at(archive, offset, m, nullptr), zeti::LzhHeader::kEnd) << a.file;
  }
}

TEST(LzhArchives, ExpandStopsAtTheSizeAndReportsAShortStream) {
  const std::vector<uint8_t> data(5000, 'z');
  const std::vector<uint8_t> stream = zeti_test::lzhuf_encode(data);
  std::vector<uint8_t> out;
  // One byte less than the stream holds: the output has to be cut at exactly 4999.
  EXPECT_TRUE(zeti::lzh_expand(stream, 4999, out));
  EXPECT_EQ(out.size(), 4999u);
  EXPECT_FALSE(zeti::lzh_expand({stream.data(), stream.size() / 2}, 5000, out));
  EXPECT_LT(out.size(), 5000u);
}

// A level-2 header made here: total size, method, sizes, time, level, CRC, system,
// then the file name as an extended header and the end of the extensions.
std::vector<uint8_t> level2_archive(const std::vector<uint8_t>& data,
                                    const std::vector<uint8_t>& stream) {
  const std::string name = "two.txt";
  const uint16_t crc = zeti::crc16_update(0, data.data(), data.size());
  // 26 fixed bytes, including the size of the first extension, then its type, the name and a
  // closing size: 26 + 3 + 7 = 36 for "two.txt".
  const size_t total = 26 + 3 + name.size();
  std::vector<uint8_t> a = {uint8_t(total), uint8_t(total >> 8), '-', 'l', 'h', '1', '-'};
  // Packed size, original size and time, each as four bytes with the lowest first.
  for (uint32_t v : {uint32_t(stream.size()), uint32_t(data.size()), uint32_t(0)})
    for (int i = 0; i < 4; ++i) a.push_back(uint8_t(v >> (8 * i)));
  a.insert(a.end(), {0x20, 2, uint8_t(crc), uint8_t(crc >> 8), 'U'});
  // An extension's size counts its type byte, the name and the two-byte size of the next one: 1 +
  // 7 + 2 = 10. That next size is 0 below and ends the chain.
  a.insert(a.end(), {uint8_t(3 + name.size()), 0, 0x01});
  a.insert(a.end(), name.begin(), name.end());
  a.insert(a.end(), {0, 0});
  a.insert(a.end(), stream.begin(), stream.end());
  // A zero where the next header would start marks the end of the archive.
  a.push_back(0);
  return a;
}

TEST(LzhArchives, HeaderLevelTwoAndBrokenHeaders) {
  const std::vector<uint8_t> data = {'h', 'a', 'l', 'l', 'o', ' ', 'h', 'a', 'l', 'l', 'o'};
  const std::vector<uint8_t> stream = zeti_test::lzhuf_encode(data);
  {
    const std::vector<uint8_t> a = level2_archive(data, stream);
    zeti::LzhMember m;
    std::string error;
    ASSERT_EQ(zeti::lzh_member_at(a, 0, m, &error), zeti::LzhHeader::kMember) << error;
    EXPECT_EQ(m.level, 2);
    EXPECT_EQ(m.name, "two.txt");
    EXPECT_EQ(m.data_size, stream.size());
    std::vector<uint8_t> out;
    ASSERT_TRUE(zeti::lzh_expand({a.data() + m.data_offset, m.data_size}, 11, out));
    EXPECT_EQ(out, data);
    EXPECT_EQ(zeti::lzh_member_at(a, m.next_offset, m, &error), zeti::LzhHeader::kEnd);
    // Cut inside its fixed 26 bytes: nothing is read beyond the cut (the bytes there
    // would make a whole header with the name).
    for (size_t cut : {22, 23, 25}) {
      error.clear();
      EXPECT_EQ(zeti::lzh_member_at({a.data(), cut}, 0, m, &error), zeti::LzhHeader::kBad);
      EXPECT_EQ(error, "Archivkopf unvollständig") << cut;
      EXPECT_EQ(m.name, "") << cut;
    }
  }
  const std::vector<uint8_t> good = zeti_test::lzh_archive("x.txt", data, stream);
  // The offsets are those of the basic header: 1 the sum, 2 the start of the method, 20 the level,
  // 21 the length of the name. Cuts at 10 and 25 fall inside the header, 30 falls behind it in the
  // data, so the name can already be reported.
  const struct {
    size_t at;  // the byte changed, or the length cut to
    int value;  // -1: cut there
    const char* error;
  } kBroken[] = {
      {10, -1, "Archivkopf unvollständig"},
      {25, -1, "Archivkopf unvollständig"},
      {30, -1, "Archiv endet vor den Daten von \"x.txt\""},
      {1, 0x55, "Kopfprüfsumme falsch"},
      {21, 40, "Name zu lang"},
      {20, 3, "Kopfstufe 3 wird nicht unterstützt"},
      {2, 'x', "keine Methode"},
  };
  for (const auto& b : kBroken) {
    std::vector<uint8_t> a = good;
    if (b.value < 0) {
      a.resize(b.at);
    } else {
      // Every change but that of the sum itself keeps the sum right.
      if (b.at != 1) a[1] = static_cast<uint8_t>(a[1] + b.value - a[b.at]);
      a[b.at] = static_cast<uint8_t>(b.value);
    }
    zeti::LzhMember m;
    std::string error;
    EXPECT_EQ(zeti::lzh_member_at(a, 0, m, &error), zeti::LzhHeader::kBad) << b.error;
    EXPECT_NE(error.find(b.error), std::string::npos) << error;
  }
}

}  // namespace
