// The resource compiler: scripts compiled and read back with the resource reader.
#include "rc_compiler.h"

#include <gtest/gtest.h>

#include <map>

#include "download/bitmap.h"
#include "download/dialog_template.h"
#include "download/menu_template.h"
#include "download/resource_file.h"
#include "download/string_table.h"

namespace {

using zeti::DialogTemplate;

// What one compilation left behind: `ok` and `error` as the compiler reported them, and `file`,
// which is filled only when `ok` is true, so a test asserts `ok` before it reads resources.
struct Compiled {
  bool ok = false;
  std::string error;
  zeti::ResourceFile file;
};

// Runs a script held in memory through the compiler under the name test.rc, the name error
// messages then start with. `files` stands in for the disk and maps a file name to its bytes.
Compiled compile(const std::string& source,
                 const std::map<std::string, std::vector<uint8_t>>& files = {}) {
  Compiled c;
  zeti_rc16::RcInput in;
  in.source = source;
  in.file_name = "test.rc";
  // A name not in the map makes the callback return false, which is how a test plays a missing
  // file. It captures `files` by reference, which is enough because the compiler runs before this
  // function returns.
  in.read_file = [&](const std::string& name, std::vector<uint8_t>& out) {
    auto it = files.find(name);
    if (it == files.end()) return false;
    out = it->second;
    return true;
  };
  std::vector<uint8_t> res;
  c.ok = zeti_rc16::rc_compile(in, res, c.error);
  // A result the reader rejects fails the test here but leaves `ok` true, so `ok` speaks for the
  // compiler alone.
  if (c.ok) {
    EXPECT_TRUE(zeti::res_load(c.file, res)) << "the reader rejects rc16's output";
  }
  return c;
}

// Finds dialog `number` and parses it. The checks are EXPECT because gtest's ASSERT macros need a
// function returning void, so after a failure the caller still gets a template, perhaps an empty
// one.
DialogTemplate dialog(const Compiled& c, uint16_t number) {
  zeti::ResourceEntry e;
  DialogTemplate t;
  EXPECT_TRUE(zeti::find_resource(c.file, zeti::kResDialog, number, e));
  EXPECT_TRUE(zeti::dialog_template_parse(zeti::res_data(c.file, e), t));
  // The parser must use up the whole entry: a smaller count means stray bytes after the last item.
  EXPECT_EQ(t.parsed_size, e.size);
  return t;
}

// One statement of each control kind, in the order of the `want` table below, which is compared by
// index. The raw string hands backslashes on untouched, so the compiler itself has to turn `\n`
// into a line feed. The source is UTF-8 while the resource holds cp1252, hence the umlauts and the
// euro sign.
const char kEveryControl[] = R"(
#define IDD_TEST 300
#define ID_BASE 1000
IDD_TEST DIALOG 10, 20, 180, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Prüfung €"
FONT 8, "Sans Serif"
BEGIN
  CONTROL "2,0|Hallo", ID_BASE + 1, "Button", BS_OWNERDRAW | WS_TABSTOP, 1, 2, 3, 4
  PUSHBUTTON "Abbruch", IDCANCEL, 5, 6, 7, 8
  DEFPUSHBUTTON "Ok!", IDOK, 5, 6, 7, 8, NOT WS_TABSTOP
  LTEXT "links", -1, 0, 0, 10, 10
  CTEXT "mitte", 1002, 0, 0, 10, 10
  RTEXT "rechts\nzwei", 1003, 0, 0, 10, 10
  EDITTEXT 1004, 0, 0, 10, 10, ES_AUTOHSCROLL
  GROUPBOX "Gruppe", -1, 0, 0, 10, 10
  CHECKBOX "Prüfen", 1005, 0, 0, 10, 10
  AUTOCHECKBOX "Auto", 1006, 0, 0, 10, 10
  RADIOBUTTON "Eins", 1007, 0, 0, 10, 10, WS_GROUP
  AUTORADIOBUTTON "Zwei", 1008, 0, 0, 10, 10
  LISTBOX 1009, 0, 0, 10, 10, LBS_SORT
  COMBOBOX 1010, 0, 0, 10, 10, CBS_DROPDOWNLIST
  SCROLLBAR 1011, 0, 0, 10, 10, SBS_VERT
  CONTROL "", 1012, "ZetiPage", 0, -5, -6, 7, 8
  ICON "ZETI", -1, 4, 4
END
)";

TEST(Rc16, DialogItemsReadBack) {
  Compiled c = compile(kEveryControl);
  ASSERT_TRUE(c.ok) << c.error;
  DialogTemplate t = dialog(c, 300);
  // Popup 0x80000000, caption 0x00C00000, system menu 0x00080000 and modal frame 0x80 make
  // 0x80C80080; the set-font bit 0x40 completes the value.
  EXPECT_EQ(t.style, 0x80C800C0u);  // the font adds the set-font bit
  // The literal is split after \xfc because C++ would read the following "f" as one more hex
  // digit.
  EXPECT_EQ(t.caption,
            "Pr\xfc"
            "fung \x80");
  EXPECT_EQ(t.font_size, 8);
  EXPECT_EQ(t.font_name, "Sans Serif");
  EXPECT_EQ((std::array{t.x, t.y, t.cx, t.cy}), (std::array<int16_t, 4>{10, 20, 180, 120}));
  // Expected items. Every style includes child and visible (0x50000000); statements add their own
  // defaults, such as the tab stop 0x00010000 for PUSHBUTTON or the group bit 0x00020000 for
  // LTEXT. `NOT WS_TABSTOP` takes a default away again: "Ok!" ends as 0x50000001 instead of
  // 0x50010001. An id of -1 is stored as 0xFFFF.
  struct Expect {
    uint16_t id;
    uint8_t cls;
    uint32_t style;
    const char* text;
  } want[] = {
      {1001, zeti::kClassButton, 0x5001000B, "2,0|Hallo"},
      {2, zeti::kClassButton, 0x50010000, "Abbruch"},
      {1, zeti::kClassButton, 0x50000001, "Ok!"},
      {0xFFFF, zeti::kClassStatic, 0x50020000, "links"},
      {1002, zeti::kClassStatic, 0x50020001, "mitte"},
      {1003, zeti::kClassStatic, 0x50020002, "rechts\nzwei"},
      {1004, zeti::kClassEdit, 0x50810080, ""},
      {0xFFFF, zeti::kClassButton, 0x50000007, "Gruppe"},
      {1005, zeti::kClassButton, 0x50010002,
       "Pr\xfc"
       "fen"},
      {1006, zeti::kClassButton, 0x50010003, "Auto"},
      {1007, zeti::kClassButton, 0x50020004, "Eins"},
      {1008, zeti::kClassButton, 0x50000009, "Zwei"},
      {1009, zeti::kClassListBox, 0x50A00003, ""},
      {1010, zeti::kClassComboBox, 0x50010003, ""},
      {1011, zeti::kClassScrollBar, 0x50000001, ""},
      {1012, 0, 0x50000000, ""},
      {0xFFFF, zeti::kClassStatic, 0x50000003, "ZETI"},
  };
  // Must stop the test on a mismatch, since the loop indexes `want` by the item's position.
  ASSERT_EQ(t.items.size(), std::size(want));
  for (size_t i = 0; i < t.items.size(); ++i) {
    const zeti::DialogItem& item = t.items[i];
    EXPECT_EQ(item.id, want[i].id) << i;
    EXPECT_EQ(item.class_code, want[i].cls) << i;
    EXPECT_EQ(item.style, want[i].style) << i;
    EXPECT_EQ(item.text, want[i].text) << i;
  }
  // A class outside the predefined ones has class code 0 and is known by its name. The indexes
  // here are positions in the script, so a control inserted before them shifts them.
  EXPECT_EQ(t.items[15].class_name, "ZetiPage");
  EXPECT_EQ(t.items[15].x, -5);
  EXPECT_EQ(t.items[2].cy, 8);
}

// The default is popup 0x80000000, border 0x00800000 and system menu 0x00080000. Without a FONT
// statement the set-font bit 0x40 stays clear.
TEST(Rc16, DialogWithoutStyleGetsThePopupDefault) {
  Compiled c = compile("7 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n");
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_EQ(dialog(c, 7).style, 0x80880000u);
}

// A combo box's type is one value in the two low style bits: the type the style
// names replaces the statement's CBS_SIMPLE instead of joining it (CBS_SIMPLE |
// CBS_DROPDOWN would make a drop-down list without an edit field).
TEST(Rc16, ComboBoxTypeReplacesTheSimpleDefault) {
  Compiled c = compile(R"(
8 DIALOG 0, 0, 100, 100
BEGIN
  COMBOBOX 1, 0, 0, 10, 10
  COMBOBOX 2, 0, 0, 10, 10, CBS_DROPDOWN | CBS_OWNERDRAWFIXED | WS_VSCROLL
  COMBOBOX 3, 0, 0, 10, 10, CBS_DROPDOWNLIST | CBS_HASSTRINGS
  COMBOBOX 4, 0, 0, 10, 10, CBS_SORT
  COMBOBOX 5, 0, 0, 10, 10, CBS_DROPDOWN | NOT WS_TABSTOP
END
)");
  ASSERT_TRUE(c.ok) << c.error;
  const DialogTemplate t = dialog(c, 8);
  // The low two bits hold the type: 1 stays for the plain box and for CBS_SORT (0x100 + 1), which
  // names no type. Box 2 has type 2 with 0x10 for owner draw and 0x00200000 for the scroll bar;
  // box 5 loses only its tab stop.
  const uint32_t want[] = {0x50010001, 0x50210012, 0x50010203, 0x50010101, 0x50000002};
  ASSERT_EQ(t.items.size(), std::size(want));
  for (size_t i = 0; i < t.items.size(); ++i) EXPECT_EQ(t.items[i].style, want[i]) << i;
}

// String n lives in block n / 16 + 1, so 1 and 15 share block 1, 17 goes to block 2 and 32 to
// block 3. The script is out of order on purpose of the check, leaves out one comma, and mixes
// hex, octal and quote escapes with a hex number.
TEST(Rc16, StringTablesInBlocksOfSixteen) {
  Compiled c = compile(R"(
STRINGTABLE
BEGIN
  1, "eins"
  17 "siebzehn"
  15, "Gr\xfc\337e"
  0x20, "zweiunddrei\"\"ig"
END
)");
  ASSERT_TRUE(c.ok) << c.error;
  struct {
    uint16_t n;
    const char* text;
  } want[] = {{1, "eins"},
              {17, "siebzehn"},
              {15,
               "Gr\xfc\xdf"
               "e"},
              {32, "zweiunddrei\"\"ig"},
              {2, ""},
              {0, "eins"}};
  // Number 2 has no text in its existing block and reads as empty, while number 0 is expected to
  // give the text of string 1.
  for (const auto& w : want) {
    std::string s;
    zeti::res_string(c.file, w.n, s);
    EXPECT_EQ(s, w.text) << w.n;
  }
  zeti::ResourceEntry e;
  EXPECT_TRUE(zeti::find_resource(c.file, zeti::kResString, 1, e));
  EXPECT_TRUE(zeti::find_resource(c.file, zeti::kResString, 2, e));
  EXPECT_TRUE(zeti::find_resource(c.file, zeti::kResString, 3, e));
  // No string from 48 to 63 is defined, so block 4 must not be written at all.
  EXPECT_FALSE(zeti::find_resource(c.file, zeti::kResString, 4, e));
}

// Braces serve as BEGIN and END here. Only the two top-level entries count in `m.items`; the
// popup's entries hang below it as children, and the separator among them takes a place with id 0.
TEST(Rc16, MenuReadsBack) {
  Compiled c = compile(R"(
201 MENU
{
  POPUP "&Datei"
  {
    MENUITEM "&Öffnen\tF3", 20049, GRAYED
    MENUITEM SEPARATOR
    MENUITEM "&Ende\tAlt+X", 20076, CHECKED
  }
  MENUITEM "&Hilfe", 20085
}
)");
  ASSERT_TRUE(c.ok) << c.error;
  zeti::ResourceEntry e;
  ASSERT_TRUE(zeti::find_resource(c.file, zeti::kResMenu, 201, e));
  zeti::MenuTemplate m;
  ASSERT_TRUE(zeti::menu_template_parse(zeti::res_data(c.file, e), m));
  ASSERT_EQ(m.items.size(), 2u);
  ASSERT_EQ(m.items[0].children.size(), 3u);
  EXPECT_EQ(m.items[0].children[0].text,
            "&\xd6"
            "ffnen\tF3");
  EXPECT_EQ(m.items[0].children[0].flags, zeti::kMenuGrayed);
  EXPECT_EQ(m.items[0].children[1].id, 0);
  EXPECT_EQ(m.items[0].children[2].flags, zeti::kMenuChecked);
  EXPECT_EQ(m.items[1].id, 20085);
}

// Builds a BMP file: 14 bytes of file header, a 40-byte info header, a grey colour table, `gap`
// filler bytes and the pixels.
std::vector<uint8_t> bmp_file(int bits, int colours, int w, int h, int gap) {
  std::vector<uint8_t> b = {'B', 'M'};
  auto u16 = [&](unsigned v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  // Rows are padded to 4 bytes: 24 pixels of 4 bits are 96 bits or 12 bytes, and 3 pixels of 24
  // bits are 72 bits, padded from 9 to 12 bytes.
  size_t stride = (size_t(w) * unsigned(bits) + 31) / 32 * 4;
  uint32_t off = uint32_t(14 + 40 + colours * 4 + gap);
  u32(uint32_t(off + stride * size_t(h))), u32(0), u32(off);
  u32(40), u32(uint32_t(w)), u32(uint32_t(h)), u16(1), u16(unsigned(bits)), u32(0), u32(0);
  u32(0), u32(0), u32(uint32_t(bits == 24 ? 0 : colours)), u32(0);
  for (int i = 0; i < colours; ++i) u32(uint32_t(i * 0x010101));
  // The filler 0xEE differs from the first pixel bytes, which count up from 0, so a gap left in
  // the resource shows at once.
  b.insert(b.end(), size_t(gap), 0xEE);
  for (size_t i = 0; i < stride * size_t(h); ++i) b.push_back(uint8_t(i));
  return b;
}

TEST(Rc16, BitmapLosesItsFileHeader) {
  // A gap between the colour table and the pixels is dropped too.
  Compiled c =
      compile("4006 BITMAP \"check.bmp\"\n4005 BITMAP \"atlas.bmp\"\n",
              {{"check.bmp", bmp_file(4, 16, 24, 24, 6)}, {"atlas.bmp", bmp_file(24, 0, 3, 2, 0)}});
  ASSERT_TRUE(c.ok) << c.error;
  for (auto [number, colours, stride] : {std::tuple{4006, 16u, 12u}, std::tuple{4005, 0u, 12u}}) {
    zeti::ResourceEntry e;
    ASSERT_TRUE(zeti::find_resource(c.file, zeti::kResBitmap, uint16_t(number), e));
    zeti::DibInfo info;
    auto data = zeti::res_data(c.file, e);
    ASSERT_TRUE(zeti::dib_parse(data, info)) << number;
    EXPECT_EQ(info.colour_count, colours);
    EXPECT_EQ(info.stride, stride);
    // Nothing may follow the pixels, and the gap must not be counted in either.
    EXPECT_EQ(data.size(), info.pixels_offset + info.pixels_size);
    EXPECT_EQ(data[info.pixels_offset], 0);  // the first pixel byte, not the gap
    EXPECT_EQ(data[info.pixels_offset + 1], 1);
  }
}

// The file's 16-byte directory entry ends in a 4-byte offset; the group's entry has a 2-byte image
// number there, hence 6 + 14 bytes. The image becomes a resource of its own, numbered 1, with just
// its 4 data bytes.
TEST(Rc16, IconBecomesImagesAndAGroup) {
  std::vector<uint8_t> ico = {0,    0,    1,    0,   1,  0,        // one image
                              16,   16,   16,   0,   1,  0, 4, 0,  // 16 x 16, 16 colours
                              4,    0,    0,    0,   22, 0, 0, 0,  // 4 bytes at offset 22
                              0xDE, 0xAD, 0xBE, 0xEF};
  Compiled c = compile("5001 ICON \"zeti.ico\"\n", {{"zeti.ico", ico}});
  ASSERT_TRUE(c.ok) << c.error;
  zeti::ResourceEntry image, group;
  ASSERT_TRUE(zeti::find_resource(c.file, zeti::kResIcon, 1, image));
  EXPECT_EQ(image.size, 4u);
  ASSERT_TRUE(zeti::find_resource(c.file, zeti::kResGroupIcon, 5001, group));
  EXPECT_EQ(group.size, 6u + 14u);
}

TEST(Rc16, BadInputNamesFileAndLine) {
  struct {
    const char* source;
    const char* message_start;
  } cases[] = {
      {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"Ω\", -1, 0, 0, 1, 1\nEND\n", "test.rc:3: "},
      {"\n\n1 DIALOG 0, 0, 1\nBEGIN\nEND\n", "test.rc:4: "},  // the comma is missing before BEGIN
      {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n", "test.rc:3: "},
      {"1 DIALOG 0, 0, 1, 1\nBEGIN\n", "test.rc:3: "},
      {"1 DIALOG 0, 0, 1, 1\nSTYLE WS_NOSUCH\nBEGIN\nEND\n", "test.rc:2: "},
      {"1 DIALOG 0, 0, 99999, 1\nBEGIN\nEND\n", "test.rc:1: "},
      {"STRINGTABLE\nBEGIN\n 1, \"a\"\n 1, \"b\"\nEND\n", "test.rc:4: "},
      {"1 MENU\nBEGIN\nEND\n1 MENU\nBEGIN\nMENUITEM \"x\", 2\nEND\n", "test.rc:1: "},
      {"1 DIALOG 0,0,1,1\nBEGIN\nEND\n1 DIALOG 0,0,1,1\nBEGIN\nEND\n", "test.rc:4: "},
      {"ABOUT DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", "test.rc:1: "},
      {"1 BITMAP \"missing.bmp\"\n", "test.rc:1: "},
      {"1 DIALOG 0, 0, 1, 1\nCAPTION \"offen\nBEGIN\nEND\n", "test.rc:2: "},
      {"#include <x.h>\n", "test.rc:1: "},
      {"1 DIALOG 0, 0, 1, 1\nCAPTION \"\\x4\"\nBEGIN\nEND\n", "test.rc:2: "},
      {"STRINGTABLE\nBEGIN\n 1, \"\\0\"\nEND\n", "test.rc:3: "},
  };
  for (const auto& c : cases) {
    Compiled r = compile(c.source);
    EXPECT_FALSE(r.ok) << c.source;
    // rfind with position 0 tests for a prefix; the size check after it demands that some text
    // follows the position.
    EXPECT_EQ(r.error.rfind(c.message_start, 0), 0u) << c.source << " -> " << r.error;
    EXPECT_GT(r.error.size(), std::string(c.message_start).size()) << c.source;
  }
}

}  // namespace
