// The acceptance walk and the lookup of a resource file.
#include "download/resource_file.h"

#include <gtest/gtest.h>

#include "res_bytes.h"

namespace {

using namespace res_bytes;
using zeti::ResourceEntry;
using zeti::ResourceFile;

Bytes two_entries() {
  Bytes b;
  entry(b, 5, 7, {1, 2, 3});
  entry(b, 6, 1, {0, 0});
  return b;
}

struct WalkCase {
  const char* name;
  Bytes bytes;
  bool accepted;
  size_t entries;
};

std::vector<WalkCase> walk_cases() {
  Bytes good = two_entries();
  Bytes last_too_long;
  entry(last_too_long, 5, 7, {1, 2, 3});
  entry(last_too_long, 6, 1, {0, 0}, 3);  // the size runs one byte past the end
  Bytes truncated_header(good.begin(), good.begin() + 20);
  Bytes garbage_after = cat({good, {0x12, 0x34}});
  Bytes zero_after = cat({good, {0, 0}});
  Bytes named;
  named.push_back(0xFF);
  u16(named, 4);
  str(named, "HELLO");  // a named entry is walked over
  u16(named, 0x1030);
  u32(named, 2);
  named.insert(named.end(), {0xAB, 0xCD});
  entry(named, 5, 3, {9});
  Bytes unterminated_name = {0xFF, 0x04, 0x00, 'A', 'B'};
  // A size above 64 KiB: the walk steps over the whole data, not its low 16 bits.
  Bytes big;
  Bytes big_data(0x10004, 0);
  big_data[0] = 0xFF;  // would read as an entry if the step took only 4 bytes
  big_data[1] = 0x05;
  entry(big, 10, 1, big_data);
  entry(big, 5, 2, {1});
  Bytes win32_header(32, 0);  // begins with a zero double word: an empty file
  return {
      {"empty file", {}, true, 0},
      {"two entries", good, true, 2},
      {"last entry runs past the end", last_too_long, false, 0},
      {"header cut off", truncated_header, false, 0},
      {"non-zero bytes after the last entry", garbage_after, false, 0},
      {"zero bytes after the last entry", zero_after, true, 2},
      {"named type or name walked over", named, true, 2},
      {"name without its NUL", unterminated_name, false, 0},
      {"size above 64 KiB", big, true, 2},
      {"zero double word at the start", win32_header, true, 0},
  };
}

TEST(ResourceFile, AcceptanceWalk) {
  for (const WalkCase& c : walk_cases()) {
    ResourceFile file;
    EXPECT_EQ(zeti::res_load(file, c.bytes), c.accepted) << c.name;
    EXPECT_EQ(zeti::res_entries(file).size(), c.entries) << c.name;
    if (c.accepted) {
      ASSERT_EQ(file.image.size(), c.bytes.size() + 13) << c.name;
      for (size_t i = c.bytes.size(); i < file.image.size(); ++i) EXPECT_EQ(file.image[i], 0);
    } else {
      EXPECT_TRUE(file.image.empty()) << c.name;
    }
  }
}

TEST(ResourceFile, EveryTruncationIsRejected) {
  Bytes good = two_entries();
  for (size_t n = 1; n < good.size(); ++n) {
    ResourceFile file;
    if (n == 15) continue;  // exactly the first entry: a complete file
    EXPECT_FALSE(zeti::res_load(file, Bytes(good.begin(), good.begin() + long(n)))) << n;
  }
}

TEST(ResourceFile, FindByTypeAndNumber) {
  Bytes b;
  entry(b, 5, 7, {1});
  entry(b, 2, 7, {2});
  entry(b, 5, 9, {3});
  b.push_back(0xFF);  // dialog named "X": never found by number
  u16(b, 5);
  str(b, "X");
  u16(b, 0);
  u32(b, 1);
  b.push_back(4);
  ResourceFile file;
  ASSERT_TRUE(zeti::res_load(file, b));
  struct {
    unsigned type, number;
    bool found;
    uint8_t data;
  } cases[] = {{5, 7, true, 1}, {2, 7, true, 2},  {5, 9, true, 3}, {5, 0, true, 1},
               {2, 0, true, 2}, {5, 8, false, 0}, {6, 0, false, 0}};
  for (const auto& c : cases) {
    ResourceEntry e;
    ASSERT_EQ(zeti::find_resource(file, uint16_t(c.type), uint16_t(c.number), e), c.found)
        << c.type << "/" << c.number;
    if (c.found) {
      ASSERT_EQ(e.size, 1u);
      EXPECT_EQ(zeti::res_data(file, e)[0], c.data);
    }
  }
}

}  // namespace
