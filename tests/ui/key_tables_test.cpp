// The built-in key tables and the key cap glyphs.
#include "ui/key_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/key_caps.h"
#include "ui/key_layout.h"

namespace {

using zeti::KeyAction;
using zeti::KeyTable;

// Both tables are filled afresh for each test, and a table that cannot be filled ends the test in
// SetUp.
struct Tables : ::testing::Test {
  KeyTable cept, ansi;
  void SetUp() override {
    ASSERT_TRUE(zeti::key_table_fill_cept(cept));
    ASSERT_TRUE(zeti::key_table_fill_ansi(ansi));
  }
};

// Packs the first character into the low byte and the second into the high byte: chars(0xCA, 0x41)
// holds 0x41CA. A zero high byte means a single character.
KeyAction chars(uint8_t first, uint8_t second = 0) {
  return {zeti::kKeyChars, uint16_t(first | second << 8)};
}
KeyAction cmd(uint16_t n) {
  return {zeti::kKeyCommand, n};
}

TEST_F(Tables, AnsiDiffersFromCeptInExactlyItsOwnRecords) {
  const std::vector<int> ansi_codes = {49,  50,  51,  52,  53,  54,  55,  56,  65,  66,  67,  68,
                                       69,  70,  72,  73,  74,  76,  77,  78,  79,  80,  81,  82,
                                       83,  84,  88,  89,  98,  100, 102, 104, 111, 112, 123, 186,
                                       187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 226};
  std::vector<int> differing;
  // Walking all codes finds missing differences as well as unwanted ones. The codes are collected
  // in ascending order, so the expected list has to be sorted.
  for (int code = 0; code < zeti::kKeyCodeCount; ++code)
    if (!(cept[size_t(code)] == ansi[size_t(code)])) differing.push_back(code);
  EXPECT_EQ(differing, ansi_codes);
}

TEST_F(Tables, RecordsCarryTheirCodeLocksAndStates) {
  // The index into actions is the state number: 0 plain, 1 Shift, 2 Ctrl, 4 AltGr, 8 Alt, and sums
  // for combinations. Entry 4 is AltGr+A and entry 5 AltGr+Shift+A.
  const zeti::KeyRecord& a = cept[65];
  EXPECT_EQ(a.code, 65);
  EXPECT_TRUE(a.caps);
  EXPECT_FALSE(a.num);
  EXPECT_EQ(a.actions[0], chars(0x61));
  EXPECT_EQ(a.actions[4], chars(0xE3));
  EXPECT_EQ(a.actions[5], KeyAction{});

  EXPECT_TRUE(cept[104].num);
  EXPECT_FALSE(cept[104].caps);
  EXPECT_FALSE(cept[106].num);

  EXPECT_EQ(cept[49].actions[8], cmd(20059));
  EXPECT_EQ(cept[49].actions[9], KeyAction{});
  EXPECT_EQ(cept[113].actions[1], cmd(20016));
  EXPECT_EQ(cept[222].actions[7], chars(0xCA, 0x41));
  EXPECT_EQ(ansi[192].actions[8], KeyAction{});
  // States 10 and 11 are Alt+Ctrl without and with Shift; Alt alone, state 8, holds nothing.
  EXPECT_EQ(ansi[192].actions[10], chars(0x1B));
  EXPECT_EQ(ansi[192].actions[11], chars(0x1B));
  // Comparing with a record that has only its code also proves the lock flags and all actions
  // empty.
  EXPECT_EQ(ansi[123], zeti::KeyRecord{.code = 123});
  EXPECT_EQ(cept[259].actions[7], chars(0x0D));
}

TEST_F(Tables, ModifierRecordsHoldTheirKeyInEveryState) {
  // Each pair is the record's code and the key its action names. The codes 256 to 258 are the
  // second Shift, Alt and Ctrl keys and name 16, 18 and 17, so both keys of a kind act alike.
  const int modifiers[][2] = {{16, 16},   {17, 17},  {18, 18},  {20, 20}, {144, 144},
                              {145, 145}, {256, 16}, {257, 18}, {258, 17}};
  for (const auto& m : modifiers) {
    SCOPED_TRACE(m[0]);
    for (const KeyTable* t : {&cept, &ansi}) {
      const zeti::KeyRecord& rec = (*t)[size_t(m[0])];
      EXPECT_EQ(rec.code, m[0]);
      for (const KeyAction& a : rec.actions)
        EXPECT_EQ(a, (KeyAction{zeti::kKeyModifier, uint16_t(m[1])}));
    }
  }
}

TEST_F(Tables, KeysWithoutActionsCarryOnlyTheirCode) {
  // These codes have a record, with the code filled in and all else at its default. The second
  // list below holds codes without any record, whose code field stays 0 as well.
  for (int code : {1,   4,   12,  19,  41,  45,  47,  108, 114, 116,
                   122, 124, 135, 223, 225, 227, 228, 230, 233, 245}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(cept[size_t(code)], zeti::KeyRecord{.code = uint16_t(code)});
  }
  for (int code : {0, 5, 11, 14, 58, 91, 136, 146, 229, 231, 246, 255})
    EXPECT_EQ(cept[size_t(code)], zeti::KeyRecord{}) << code;
}

TEST_F(Tables, EveryKeyOfThePictureHasARecord) {
  // A key in the picture whose record was left empty would show up here with code 0.
  for (const zeti::KeyPlace& key : zeti::key_layout())
    EXPECT_EQ(cept[key.code].code, key.code) << key.code;
}

// Only the # key reaches into the tall Return key, as on the keyboard where Return
// is wider above than below.
TEST(KeyLayout, KeysDoNotOverlap) {
  auto keys = zeti::key_layout();
  ASSERT_EQ(keys.size(), 103u);
  // Each pair is compared once, with the earlier key of the layout as i.
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j) {
      zeti::ItemRect a = zeti::key_button_rect(keys[i]), b = zeti::key_button_rect(keys[j]);
      // Rectangles that merely touch count as apart: the right edge of one may equal the left edge
      // of the other.
      bool apart = a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y;
      // The exception is recognised only with Return as the earlier of the two, so it depends on
      // the order of the layout, where Return is entry 2. That pair must overlap, not just be
      // allowed to.
      bool return_and_hash = keys[i].code == 13 && keys[j].code == 191;
      EXPECT_EQ(apart, !return_and_hash) << keys[i].code << " and " << keys[j].code;
      EXPECT_NE(keys[i].code, keys[j].code);
    }
  zeti::ItemRect enter = zeti::key_button_rect(keys[2]);
  EXPECT_EQ(keys[2].code, 13);
  // The rectangle scales the layout's units by 5 and adds a margin, giving x 286 and y 70.
  EXPECT_EQ(enter.x, 54 * 5 + 16);
  EXPECT_EQ(enter.y, 12 * 5 + 10);
  EXPECT_EQ(enter.cx, 29);
  EXPECT_EQ(enter.cy, 39);
}

// Glyph numbers of the page fonts.
struct CapCase {
  int code;
  int state;
  int glyph;
};

TEST_F(Tables, KeyCapsShowGlyphsOfTheirAction) {
  // The state selects the action whose glyph is looked up, so {186, 1} is Shift+Ü. The record is
  // passed as well because the glyph of a modifier depends on it: 18 shows 399 and 257 shows 415,
  // though both actions name key 18.
  const CapCase cases[] = {
      {65, 0, 97},    // 'a'
      {65, 1, 65},    // 'A'
      {186, 0, 125},  // diaeresis + u: composed ü
      {186, 1, 93},   // Ü
      {187, 2, 324},  // tilde + blank: the tilde alone
      {51, 1, 295},   // §
      {49, 2, 64},    // 0x80, a C1 colour code
      {65, 2, 287},   // Ctrl+A, another control code
      {33, 0, 374},   // INI
      {34, 0, 375},   // TER
      {35, 0, 376},   // DCT
      {36, 0, 373},   // APH
      {8, 0, 368},   {9, 0, 369},   {40, 0, 370},  {38, 0, 371},  {13, 0, 372},
      {96, 0, 32},    // nothing
      {112, 0, 414},  // a command
      {16, 0, 378},  {256, 5, 378}, {17, 0, 398},  {258, 0, 398}, {18, 0, 399},
      {257, 0, 415}, {20, 0, 377},  {144, 0, 377}, {145, 0, 377},
  };
  for (const CapCase& c : cases) {
    const zeti::KeyRecord& rec = cept[size_t(c.code)];
    EXPECT_EQ(zeti::key_cap_glyph(rec, rec.actions[size_t(c.state)]), c.glyph)
        << c.code << " in state " << c.state;
  }
  // ANSI holds the single code 81 here, so the cap differs from the 125 that CEPT's two-character
  // sequence gives for the same key.
  EXPECT_EQ(zeti::key_cap_glyph(ansi[186], ansi[186].actions[0]), 64);  // 0x81
  // Two characters without a diacritic show the second.
  EXPECT_EQ(zeti::key_cap_glyph(zeti::KeyRecord{}, chars('a', 'b')), 98);
  // A modifier action on a record of another code.
  EXPECT_EQ(zeti::key_cap_glyph(zeti::KeyRecord{.code = 99}, {zeti::kKeyModifier, 16}), 383);
}

}  // namespace
