// Dialog templates, string tables, bitmaps and menus read from hand-made bytes.
#include <gtest/gtest.h>

#include "download/bitmap.h"
#include "download/dialog_template.h"
#include "download/menu_template.h"
#include "download/resource_file.h"
#include "download/string_table.h"
#include "res_bytes.h"

namespace {

using namespace res_bytes;

// A dialog with a font, a predefined and a named class, and an item with extra data.
Bytes dialog_fixture() {
  Bytes d;
  u32(d, 0x80C80040);  // popup, caption, system menu, set font
  // The item count, which has to agree with the three items appended below.
  d.push_back(3);
  u16(d, 10), u16(d, 20), u16(d, 200), u16(d, 0xFFF6);  // cy -10 reads signed
  // Menu, class and caption in this order; an empty string is a single NUL, which here means no
  // menu and no class name.
  str(d, ""), str(d, ""), str(d, "Einstellungen \xe4ndern");
  // The font size and name are present because the style has the set font bit 0x40;
  // NumberedMenuAndNoFont leaves out both.
  u16(d, 8), str(d, "Sans Serif");
  // Each item is four 16-bit coordinates, the id and the 32-bit style, followed by the class, the
  // text and a length byte for the extra data.
  u16(d, 4), u16(d, 5), u16(d, 40), u16(d, 14), u16(d, 1), u32(d, 0x50010001);
  d.push_back(0x80), str(d, "Ok!"), d.push_back(0);
  u16(d, 4), u16(d, 25), u16(d, 100), u16(d, 12), u16(d, 0xFFFF), u32(d, 0x50000000);
  // The class is spelled out as a string where the other items have one code byte, so the parser
  // reports class_code 0 and dialog_item_class gives the name.
  str(d, "Meter"), str(d, "12 %"), d.push_back(0);
  u16(d, 0), u16(d, 0), u16(d, 1), u16(d, 1), u16(d, 9), u32(d, 0x50000000);
  // The length byte 2 announces the two extra bytes. They end the template, so even a cut of one
  // byte leaves it incomplete, which EveryTruncationFails relies on.
  d.push_back(0x81), str(d, ""), d.push_back(2), d.push_back(0xAA), d.push_back(0xBB);
  return d;
}

TEST(DialogTemplate, ReadsHandMadeBytes) {
  Bytes d = dialog_fixture();
  zeti::DialogTemplate t;
  ASSERT_TRUE(zeti::dialog_template_parse(d, t));
  // The parser has to report the whole fixture as used; a misread field length would shift the
  // end.
  EXPECT_EQ(t.parsed_size, d.size());
  EXPECT_EQ(t.style, 0x80C80040u);
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, 20);
  EXPECT_EQ(t.cx, 200);
  EXPECT_EQ(t.cy, -10);
  EXPECT_EQ(t.caption, "Einstellungen \xe4ndern");
  EXPECT_EQ(t.font_size, 8);
  EXPECT_EQ(t.font_name, "Sans Serif");
  ASSERT_EQ(t.items.size(), 3u);
  EXPECT_EQ(t.items[0].class_code, zeti::kClassButton);
  EXPECT_EQ(t.items[0].text, "Ok!");
  EXPECT_EQ(t.items[0].style, 0x50010001u);
  EXPECT_EQ(t.items[1].id, 0xFFFF);
  EXPECT_EQ(t.items[1].class_code, 0);
  EXPECT_EQ(zeti::dialog_item_class(t.items[1]), "Meter");
  EXPECT_EQ(t.items[1].text, "12 %");
  EXPECT_EQ(t.items[2].class_code, zeti::kClassEdit);
  EXPECT_EQ(t.items[2].extra, (std::vector<uint8_t>{0xAA, 0xBB}));
  // Written back, the template has the same bytes.
  std::vector<uint8_t> again;
  ASSERT_TRUE(zeti::dialog_template_write(t, again));
  EXPECT_EQ(again, d);
}

TEST(DialogTemplate, EveryTruncationFails) {
  Bytes d = dialog_fixture();
  for (size_t n = 0; n < d.size(); ++n) {
    zeti::DialogTemplate t;
    EXPECT_FALSE(zeti::dialog_template_parse(std::span(d.data(), n), t)) << n;
  }
}

TEST(DialogTemplate, NumberedMenuAndNoFont) {
  Bytes d;
  u32(d, 0x80000000);
  d.push_back(0);
  u16(d, 1), u16(d, 2), u16(d, 3), u16(d, 4);
  // The byte 0xFF in place of the menu string announces a 16-bit number, so menu_number is set and
  // the menu name stays empty.
  d.push_back(0xFF), u16(d, 201);  // menu by number
  str(d, "ZETI"), str(d, "T");
  zeti::DialogTemplate t;
  ASSERT_TRUE(zeti::dialog_template_parse(d, t));
  EXPECT_EQ(t.menu_number, 201);
  EXPECT_EQ(t.menu, "");
  EXPECT_EQ(t.class_name, "ZETI");
  EXPECT_EQ(t.caption, "T");
  EXPECT_TRUE(t.items.empty());
}

// Blocks: string 17 lies in block 2 at index 1; block 1 holds strings 0 to 15.
TEST(StringTable, LookupRule) {
  Bytes block1, block2;
  // A block is a run of strings, each a length byte and its characters without a NUL: "drei" takes
  // five bytes, an empty string one zero byte.
  for (int i = 0; i < 16; ++i) {
    std::string s = i == 3 ? "drei" : i == 5 ? "f\xfcnf" : "";
    block1.push_back(uint8_t(s.size()));
    block1.insert(block1.end(), s.begin(), s.end());
  }
  // Index 0 of this block is string 16, which is empty; the four characters after it are string
  // 17.
  block2.push_back(0);
  block2.push_back(4);
  block2.insert(block2.end(), {'1', '7', '!', '!'});  // the rest of the block is missing: empty
  Bytes b;
  // Block 2 is stored ahead of block 1 on purpose: number 0 must go by the order in the file, so
  // it finds "17!!" and not "drei".
  entry(b, 6, 2, block2);
  entry(b, 6, 1, block1);
  zeti::ResourceFile file;
  ASSERT_TRUE(zeti::res_load(file, b));
  struct {
    uint16_t n;
    const char* text;
  } cases[] = {
      {3, "drei"}, {5, "f\xfcnf"}, {4, ""},    {17, "17!!"}, {16, ""},
      {18, ""},    {40, ""},       {0, "17!!"}};  // number 0: first non-empty of the first table
  for (const auto& c : cases) {
    std::string s;
    // An empty string counts as not found, whether its entry is empty (4), lies past the end of
    // the block (18) or belongs to a block that does not exist (40, in block 3).
    EXPECT_EQ(zeti::res_string(file, c.n, s), *c.text != 0) << c.n;
    EXPECT_EQ(s, c.text) << c.n;
  }
}

TEST(StringTable, LengthPastTheDataIsRejected) {
  zeti::StringBlock block;
  // The length promises three characters and two follow. This differs from a block that ends
  // between two strings, whose remaining strings are read as empty.
  Bytes bad = {3, 'a', 'b'};
  EXPECT_FALSE(zeti::string_block_parse(bad, block));
}

// The colours and pixel bytes really appended are given apart from what the header claims, so a
// case can cut either of them short.
Bytes dib(int bits, uint32_t clr_used, int colours_present, size_t pixel_bytes, int w = 2,
          int h = 2) {
  Bytes b;
  u32(b, 40), u32(b, uint32_t(w)), u32(b, uint32_t(h)), u16(b, 1), u16(b, unsigned(bits));
  u32(b, 0), u32(b, 0), u32(b, 0), u32(b, 0), u32(b, clr_used), u32(b, 0);
  // Each colour entry takes four bytes and differs from its neighbours by its index, so a lookup
  // at the wrong position gives a wrong value.
  for (int i = 0; i < colours_present; ++i) u32(b, 0x00102030u + uint32_t(i));
  b.insert(b.end(), pixel_bytes, 0x11);
  return b;
}

TEST(Bitmap, ColourTableRules) {
  // The pixels start at 40 plus 4 bytes for each colour: three colours give 52. With two rows of
  // two pixels, 8 bits need 4 bytes a row and 8 in total, so 7 are too few; 24 bits need 8 a row
  // and 16 in total.
  struct {
    const char* name;
    Bytes data;
    bool ok;
    uint32_t colours;
    size_t pixels_offset;
  } cases[] = {
      {"24 bits: no table", dib(24, 0, 0, 16), true, 0, 40},
      {"24 bits ignores biClrUsed", dib(24, 5, 0, 16), true, 0, 40},
      {"8 bits, biClrUsed 0: 256 entries", dib(8, 0, 256, 8), true, 256, 40 + 1024},
      {"8 bits, biClrUsed 3", dib(8, 3, 3, 8), true, 3, 52},
      {"4 bits, 16 entries", dib(4, 0, 16, 8), true, 16, 104},
      {"1 bit, 2 entries", dib(1, 0, 2, 8), true, 2, 48},
      {"table cut short", dib(8, 0, 100, 0), false, 0, 0},
      {"pixels cut short", dib(8, 2, 2, 7), false, 0, 0},
      {"biClrUsed above the bit count", dib(1, 3, 3, 8), false, 0, 0},
      {"16 bits unsupported", dib(16, 0, 0, 8), false, 0, 0},
      {"zero width", dib(8, 1, 1, 8, 0, 2), false, 0, 0},
  };
  for (const auto& c : cases) {
    zeti::DibInfo info;
    ASSERT_EQ(zeti::dib_parse(c.data, info), c.ok) << c.name;
    // For a rejected bitmap the expected colours and offset are mere fillers and are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(info.colour_count, c.colours) << c.name;
    EXPECT_EQ(info.pixels_offset, c.pixels_offset) << c.name;
    // Rows are padded to whole 32-bit units: at 24 bits two pixels take 48 bits, rounded up to 64,
    // which is 8 bytes.
    EXPECT_EQ(info.stride, (2u * info.bit_count + 31) / 32 * 4) << c.name;  // two pixels a row
  }
  zeti::DibInfo info;
  Bytes d = dib(8, 2, 2, 8);
  ASSERT_TRUE(zeti::dib_parse(d, info));
  EXPECT_EQ(zeti::dib_colour(d, info, 1), 0x102031u);
}

TEST(MenuTemplate, NestedPopupsRoundTrip) {
  Bytes m;
  u16(m, 0), u16(m, 0);
  // Flag 0x10 marks a popup, which has no id: its text follows the flags directly, and its
  // children come next.
  u16(m, 0x10), str(m, "&Datei");
  u16(m, 0x01), u16(m, 20049), str(m, "&CEPT Datei\tF3");
  u16(m, 0), u16(m, 0), str(m, "");  // separator
  // 0x90 joins the popup flag 0x10 with the end mark 0x80. Its children still follow; once
  // "Protokoll" ends their level, the level of "&Datei" ends as well, and "&Hilfe" is back at the
  // top.
  u16(m, 0x90), str(m, "&Ausgabe");  // a popup that is the last item of its level
  u16(m, 0x88), u16(m, 20051), str(m, "Protokoll");
  u16(m, 0x90), str(m, "&Hilfe");
  u16(m, 0x80), u16(m, 20001),
      str(m,
          "\xdc"
          "ber &Zeti");
  zeti::MenuTemplate menu;
  ASSERT_TRUE(zeti::menu_template_parse(m, menu));
  ASSERT_EQ(menu.items.size(), 2u);
  const zeti::MenuItem& file = menu.items[0];
  EXPECT_EQ(file.text, "&Datei");
  ASSERT_EQ(file.children.size(), 3u);
  EXPECT_EQ(file.children[0].id, 20049);
  EXPECT_EQ(file.children[0].flags, zeti::kMenuGrayed);
  EXPECT_TRUE(file.children[1].text.empty());
  ASSERT_EQ(file.children[2].children.size(), 1u);
  EXPECT_EQ(file.children[2].children[0].flags, zeti::kMenuChecked);
  EXPECT_EQ(menu.items[1].children[0].text,
            "\xdc"
            "ber &Zeti");
  std::vector<uint8_t> again;
  ASSERT_TRUE(zeti::menu_template_write(menu, again));
  // Equal bytes mean that the writer has put the end mark back on the last item of each level.
  EXPECT_EQ(again, m);
  for (size_t n = 0; n < m.size(); ++n)
    EXPECT_FALSE(zeti::menu_template_parse(std::span(m.data(), n), menu)) << n;
}

TEST(MenuTemplate, DeepNestingIsRejected) {
  Bytes m;
  u16(m, 0), u16(m, 0);
  // Each popup is the last item of its level, so the single item below would properly end all 100
  // levels; the depth is what is left to reject.
  for (int i = 0; i < 100; ++i) u16(m, 0x90), str(m, "P");
  u16(m, 0x80), u16(m, 1), str(m, "x");
  zeti::MenuTemplate menu;
  EXPECT_FALSE(zeti::menu_template_parse(m, menu));
}

}  // namespace
