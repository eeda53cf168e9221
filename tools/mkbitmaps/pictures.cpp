/*
 * Draws the resource pictures on small canvases from character art, font glyphs and rectangles,
 * then encodes them as BMP or ICO bytes paired with a file name. For buttons, lamps and toolbar
 * images the path is the same: an off and an on picture are drawn, greyed copies are derived from
 * them, and the four are joined into one sheet. Check boxes and radio buttons use the same sheet
 * layout with focus in place of the enabled state. Pixels that are not drawn keep the canvas
 * background, and later drawing covers earlier drawing, so the order of calls matters.
 */
#include "pictures.h"

#include <algorithm>
#include <initializer_list>

namespace mkbitmaps {
namespace {

// Pixel art: one character per pixel. 'x' takes the colour given when drawing; '.'
// leaves the canvas as it is; the others are toolkit colours.
int art_colour(char ch, uint8_t key) {
  switch (ch) {
    case 'x': return key;
    case '#': return 0;
    case 'R': return 1;
    case 'G': return 2;
    case 'O': return 3;
    case 'B': return 4;
    case 'T': return 6;
    case 'l': return 7;
    case 'g': return 8;
    case 'r': return 9;
    case 'v': return 10;
    case 'y': return 11;
    case 'b': return 12;
    case 'c': return 14;
    case 'w': return 15;
    // A negative result means "do not draw"; it covers '.' and also characters without a case
    // above.
    default: return -1;
  }
}

using Art = std::initializer_list<const char*>;

// Passing Art by value copies only a handle to the rows, not the rows themselves. The arrays stay
// alive because the art constants are at namespace scope; an Art returned from a function's local
// list would dangle.
void draw_art(Canvas& c, Art rows, int x, int y, uint8_t key = 0) {
  int j = 0;
  for (const char* row : rows) {
    // Each row is read up to its terminating zero, so rows may differ in length.
    for (int i = 0; row[i]; ++i) {
      int colour = art_colour(row[i], key);
      if (colour >= 0) c.set(x + i, y + j, uint8_t(colour));
    }
    ++j;
  }
}

// The disabled look: everything drawn becomes grey.
Canvas greyed(const Canvas& c) {
  Canvas g = c;
  // Background pixels must stay kGrey. The rest collapses to one colour, so pictures that differ
  // only in colour look the same when disabled, and only their shape remains.
  for (uint8_t& p : g.pixels)
    if (p != kGrey) p = 8;
  return g;
}

// A 2 x 2 sheet: columns are the off and on states, rows the given pair.
Canvas sheet(const Canvas& r0c0, const Canvas& r0c1, const Canvas& r1c0, const Canvas& r1c1) {
  // The size of the first picture fixes the grid for the other three, so they must share it: four
  // 12 x 15 lamps make a 24 x 30 sheet.
  Canvas s(r0c0.width * 2, r0c0.height * 2);
  s.blit(r0c0, 0, 0);
  s.blit(r0c1, r0c0.width, 0);
  s.blit(r1c0, 0, r0c0.height);
  s.blit(r1c1, r0c0.width, r0c0.height);
  return s;
}

// Buttons, lamps and toolbar images: row 0 disabled, row 1 enabled.
Canvas enabled_sheet(const Canvas& off, const Canvas& on) {
  return sheet(greyed(off), greyed(on), off, on);
}

// The number only forms the file name, as in 4025 giving B4025.BMP.
Picture bmp(int number, const Canvas& c) {
  return {"B" + std::to_string(number) + ".BMP", bmp_indexed(c)};
}

// ---- glyph atlas ----

Canvas glyph_atlas(const PageFont& font) {
  // 32 columns of 12 pixels make 384, and 640 / 32 = 20 rows of 12 make 240. Glyph 376 lands in
  // column 24 of row 11, at (288, 132). Only the values 0 and 1 occur, as the one-bit format
  // needs.
  Canvas atlas(384, 240, 0);
  for (int n = 0; n < 640; ++n) draw_glyph(atlas, font, n, (n % 32) * 12, (n / 32) * 12, 1);
  return atlas;
}

// ---- push button icons (OK, Abbruch): column 1 focused ----

const Art kOkMark = {
    "............", "..........xx", ".........xxx", "........xxx.", ".......xxx..", "xx....xxx...",
    "xxx..xxx....", ".xxxxxx.....", "..xxxx......", "...xx.......", "............", "............",
};
const Art kCancelMark = {
    "............", ".xx......xx.", ".xxx....xxx.", "..xxx..xxx..", "...xxxxxx...", "....xxxx....",
    "....xxxx....", "...xxxxxx...", "..xxx..xxx..", ".xxx....xxx.", ".xx......xx.", "............",
};

// The marks consist of 'x' pixels alone, so the key colours the whole mark. The shape is the same
// in both columns, and the focus shows only in the colour.
Canvas button_icon(const Art& mark, uint8_t normal, uint8_t focused) {
  Canvas off(12, 12), on(12, 12);
  draw_art(off, mark, 0, 0, normal);
  draw_art(on, mark, 0, 0, focused);
  return enabled_sheet(off, on);
}

// ---- check box and radio button: column 1 checked, row 1 focused ----

const Art kBox = {
    "############", "#wwwwwwwwww#", "#wwwwwwwwww#", "#wwwwwwwwww#", "#wwwwwwwwww#", "#wwwwwwwwww#",
    "#wwwwwwwwww#", "#wwwwwwwwww#", "#wwwwwwwwww#", "#wwwwwwwwww#", "#wwwwwwwwww#", "############",
};
// Laid over kBox, whose size it shares; the dots let the frame and the white field show through.
const Art kBoxCheck = {
    "............", "............", ".........x..", "........xx..", ".......xxx..", "..x...xxx...",
    "..xx.xxx....", "..xxxxx.....", "...xxx......", "....x.......", "............", "............",
};
const Art kRing = {
    "....####....", "..##wwww##..", ".#wwwwwwww#.", ".#wwwwwwww#.", "#wwwwwwwwww#", "#wwwwwwwwww#",
    "#wwwwwwwwww#", "#wwwwwwwwww#", ".#wwwwwwww#.", ".#wwwwwwww#.", "..##wwww##..", "....####....",
};
// Drawn over kRing in the same 12 x 12 grid, so the dot sits centred in the ring.
const Art kRingDot = {
    "............", "............", "............", "............", ".....xx.....", "....xxxx....",
    "....xxxx....", ".....xx.....", "............", "............", "............", "............",
};

// The focus look draws the outline in dark blue.
Canvas focused(const Canvas& c) {
  Canvas f = c;
  // The test goes by colour and not by place: a check mark or dot drawn in 0 turns blue together
  // with the outline.
  for (uint8_t& p : f.pixels)
    if (p == 0) p = 4;
  return f;
}

// Calls sheet directly because its rows mean unfocused and focused, not disabled and enabled. The
// mark must follow the frame, whose white field would otherwise paint over it.
Canvas choice_images(const Art& frame, const Art& mark) {
  Canvas off(12, 12), on(12, 12);
  draw_art(off, frame, 0, 0);
  draw_art(on, frame, 0, 0);
  draw_art(on, mark, 0, 0, 0);
  return sheet(off, on, focused(off), focused(on));
}

// ---- status lamps (12 x 15): a light above a three-letter name ----

// Capital letters 3 pixels wide and 5 high, enough for the line signal names.
const char* micro_letter(char ch) {
  // Each string holds five rows of three pixels, top row first: the T is "###" and then four times
  // ".#.". A letter without a pattern comes out blank but still takes its space.
  switch (ch) {
    case 'C': return "####..#..#..###";
    case 'D': return "##.#.##.##.###.";
    case 'H': return "#.##.#####.##.#";
    case 'I': return "###.#..#..#.###";
    case 'R': return "##.#.###.#.##.#";
    case 'S': return "####..###..####";
    case 'T': return "###.#..#..#..#.";
    case 'X': return "#.##.#.#.#.##.#";
    default: return "...............";
  }
}

void draw_micro_text(Canvas& c, const std::string& text, int x, int y, uint8_t colour) {
  for (size_t n = 0; n < text.size(); ++n) {
    const char* bits = micro_letter(text[n]);
    // Index 7 falls on column 7 % 3 = 1 and row 7 / 3 = 2. The step of 4 leaves one empty column
    // after each 3-pixel letter.
    for (int i = 0; i < 15 && bits[i]; ++i)
      if (bits[i] == '#') c.set(x + int(n) * 4 + i % 3, y + i / 3, colour);
  }
}

// The 'w' pixels are a fixed highlight and stay white in the dark lamp as well; only the 'x' area
// takes the lamp's colour.
const Art kLight = {
    "...####...", "..#xxxx#..", ".#xxwxxx#.", "#xxwxxxxx#", "#xxxxxxxx#",
    "#xxxxxxxx#", ".#xxxxxx#.", "..#xxxx#..", "...####...",
};

// The light fills rows 0 to 8, row 9 stays empty, and the name takes rows 10 to 14, which uses up
// the height of 15.
Canvas lamp(const std::string& name, uint8_t dark, uint8_t lit) {
  Canvas off(12, 15), on(12, 15);
  draw_art(off, kLight, 1, 0, dark);
  draw_art(on, kLight, 1, 0, lit);
  // Three letters give (12 - 12 + 1) / 2 = 0 and "RI" gives (12 - 8 + 1) / 2 = 2.
  int x = (12 - int(name.size()) * 4 + 1) / 2;
  draw_micro_text(off, name, x, 10, 0);
  draw_micro_text(on, name, x, 10, 0);
  return enabled_sheet(off, on);
}

// ---- toolbar buttons (40 x 40: four 20 x 20 images; column 1 checked) ----

const Art kHandset = {
    ".##############.", "#xxxxxxxxxxxxxx#", "#xxxxxxxxxxxxxx#",
    "#xxx########xxx#", "#xxx#......#xxx#", ".###........###.",
};
const Art kEyeOpen = {
    ".....######.....", "...##wwwwww##...", "..#wwww##wwww#..", ".#wwww#bb#wwww#.",
    ".#wwww#bb#wwww#.", "..#wwww##wwww#..", "...##wwwwww##...", ".....######.....",
};
// The blank rows are part of the picture: with the same 16 x 8 size as kEyeOpen, centring puts
// both at the same place and the eye does not jump when toggled.
const Art kEyeShut = {
    "................", "................", "................", ".#............#.",
    "..##........##..", "....########....", "...#..#..#..#...", "................",
};
const Art kKeyboard = {
    "################", "#wwwwwwwwwwwwww#", "#w#w#w#w#w#w#ww#",
    "#wwwwwwwwwwwwww#", "#ww#w#w#w#w#w#w#", "#wwwwwwwwwwwwww#",
    "#www########www#", "#wwwwwwwwwwwwww#", "################",
};
const Art kCamera = {
    ".....####.......", "..###gggg####...", ".#gggggggggggg#.", ".#ggg######ggg#.",
    ".#gg#bbbbbb#gg#.", ".#g#bbwbbbbb#g#.", ".#g#bbbbbbbb#g#.", ".#g#bbbbbbbb#g#.",
    ".#gg#bbbbbb#gg#.", ".#ggg######ggg#.", ".#gggggggggggg#.", "..############..",
};
const Art kFolder = {
    ".#####..........", "#yyyyy#.........", "#yyyyyy#######..", "#yyyyyyyyyyyyy#.",
    "#yyyyyyyyyyyyy#.", "#yyyyyyyyyyyyy#.", "#yyyyyyyyyyyyy#.", "#yyyyyyyyyyyyy#.",
    "#yyyyyyyyyyyyy#.", "###############.",
};
const Art kDisk = {
    "##############", "#B#wwwwwwww#B#", "#B#wwwwwwww#B#", "#B#wwwwwwww#B#",
    "#B#wwwwwwww#B#", "#BB########BB#", "#BBBBBBBBBBBB#", "#BBB######BBB#",
    "#BBB#g#gg#BBB#", "#BBB#g#gg#BBB#", "#BBB######BBB#", "##############",
};
const Art kDoor = {
    "##########......", "#OOOOOOOO#......", "#OOOOOOOO#......", "#OOOOOOOO#...#..",
    "#OOOOOOOO#...##.", "#OOOOOyOO######.", "#OOOOOyOO#######", "#OOOOOOOO######.",
    "#OOOOOOOO#...##.", "#OOOOOOOO#...#..", "#OOOOOOOO#......", "##########......",
};
const Art kDocument = {
    "#########....", "#wwwwwww##...", "#wwwwwww#w#..", "#w#####w####.",
    "#wwwwwwwwww#.", "#w########w#.", "#wwwwwwwwww#.", "#w########w#.",
    "#wwwwwwwwww#.", "#w#####wwww#.", "#wwwwwwwwww#.", "############.",
};

// The longest row counts, which keeps centring right even if a row is shorter than the others.
int art_width(const Art& a) {
  int w = 0;
  for (const char* row : a) w = std::max(w, int(std::string(row).size()));
  return w;
}

Canvas centred_art(const Art& a, uint8_t key = 0) {
  Canvas c(20, 20);
  // Halves are rounded down, so an odd remainder goes to the right or bottom: kDocument, 13 x 12,
  // starts at (3, 4).
  draw_art(c, a, (20 - art_width(a)) / 2, (20 - int(a.size())) / 2, key);
  return c;
}

Canvas centred_text(const PageFont& f, const std::string& text, uint8_t colour) {
  Canvas c(20, 20);
  // "CEPT" in the 5-pixel font is exactly 20 wide and starts at 0; "1:1" in the 6-pixel font is 18
  // wide and starts at 1. Longer labels would start left of the image.
  draw_text(c, f, text, (20 - int(text.size()) * f.width) / 2, (20 - f.height) / 2, colour);
  return c;
}

// Takes the glyph by number because draw_text passes one byte per character and cannot reach
// glyphs above 255, such as 374 to 376.
Canvas centred_glyph(const PageFont& f, int glyph) {
  Canvas c(20, 20);
  draw_glyph(c, f, glyph, (20 - f.width) / 2, (20 - f.height) / 2, 0);
  return c;
}

Canvas toolbar(const Canvas& normal, const Canvas& checked) {
  return enabled_sheet(normal, checked);
}
// For buttons whose checked column looks like the normal one.
Canvas toolbar(const Canvas& both) {
  return enabled_sheet(both, both);
}

// Two letters side by side, in colours 1 and 4 or both in 0. With the 8 x 8 font the pair starts
// at (2, 6).
Canvas attributes_image(const PageFont& f, bool coloured) {
  Canvas c(20, 20);
  int x = (20 - 2 * f.width) / 2, y = (20 - f.height) / 2;
  draw_glyph(c, f, 'A', x, y, coloured ? 1 : 0);
  draw_glyph(c, f, 'a', x + f.width, y, coloured ? 4 : 0);
  return c;
}

// ---- window icons (32 x 32) ----

Canvas transfer_icon(const PageFont& f8, const std::string& label, uint8_t colour) {
  Canvas c(32, 32);
  c.fill_rect(4, 1, 24, 30, 0);
  // The white area is one pixel smaller on each side than the black one beneath it, which leaves
  // the outline of the sheet.
  c.fill_rect(5, 2, 22, 28, 15);
  // A label of three 8-pixel letters starts at 16 - 12 = 4, the left edge of the sheet.
  draw_text(c, f8, label, 16 - int(label.size()) * f8.width / 2, 5, colour);
  // Draws four grey text lines, at y = 16, 19, 22 and 25.
  for (int y = 16; y < 28; y += 3) c.fill_rect(8, y, 16, 1, 8);
  return c;
}

Picture ico(int number, const Canvas& c) {
  return {"I" + std::to_string(number) + ".ICO", ico_16_colours(c)};
}

}  // namespace

// Shared by the ICO file and the PNG files, so a change here alters both.
Canvas program_icon(const PageFont& f24) {
  Canvas c(32, 32);
  c.fill_rect(1, 2, 30, 23, 0);
  c.fill_rect(3, 4, 26, 19, 4);
  // The 24 x 24 cell reaches from row 2 to row 25, beyond the blue area of rows 4 to 22. This
  // works on top of the picture because only set pixels are drawn.
  draw_glyph(c, f24, 'Z', 4, 2, 11);
  c.fill_rect(12, 25, 8, 2, 8);
  c.fill_rect(7, 27, 18, 3, 0);
  // One pixel shorter at both ends and one row high, so the black base stays visible around it as
  // an outline.
  c.fill_rect(8, 28, 16, 1, 8);
  return c;
}

// The caller writes the entries one by one under their own names, so the order in the list carries
// no meaning, but each number must be unique or a later file replaces an earlier one.
std::vector<Picture> make_pictures(const Fonts& fonts) {
  const PageFont &f12 = fonts.cell12, &f6 = fonts.cell6, &f5 = fonts.cell5, &f8 = fonts.cell8;
  std::vector<Picture> out;
  // Named by hand because the atlas is the one bitmap in the one-bit format, while bmp() encodes
  // indexed colours.
  out.push_back({"B4005.BMP", bmp_mono(glyph_atlas(f12))});
  // In the button and lamp pairs the second colour is the first plus 8, as in 2 and 10 or 1 and 9.
  out.push_back(bmp(4025, button_icon(kOkMark, 2, 10)));
  out.push_back(bmp(4003, button_icon(kCancelMark, 1, 9)));
  out.push_back(bmp(4006, choice_images(kBox, kBoxCheck)));
  out.push_back(bmp(4027, choice_images(kRing, kRingDot)));
  // Lamps of the items 12204 to 12209: DSR, DCD, RI, TXD, THR, RXD.
  out.push_back(bmp(4018, lamp("DSR", 2, 10)));
  out.push_back(bmp(4017, lamp("DCD", 1, 9)));
  out.push_back(bmp(4019, lamp("RI", 3, 11)));
  out.push_back(bmp(4022, lamp("TXD", 2, 10)));
  out.push_back(bmp(4021, lamp("THR", 3, 11)));
  out.push_back(bmp(4020, lamp("RXD", 2, 10)));
  // Toolbar: the checked column shows the other state of a toggle.
  out.push_back(bmp(4010, toolbar(centred_art(kHandset, 10), centred_art(kHandset, 9))));  // 20013
  // Normal shows the coloured letters and checked the plain ones; in the disabled row both are the
  // same grey.
  out.push_back(bmp(4001, toolbar(attributes_image(f8, true), attributes_image(f8, false))));
  out.push_back(bmp(4009, toolbar(centred_art(kEyeShut), centred_art(kEyeOpen))));  // 20010
  out.push_back(bmp(4011, toolbar(centred_glyph(f12, 376))));                       // DCT
  out.push_back(bmp(4015, toolbar(centred_glyph(f12, 374))));                       // INI
  out.push_back(bmp(4030, toolbar(centred_glyph(f12, 375))));                       // TER
  out.push_back(bmp(4036, toolbar(centred_text(f5, "CEPT", 4), centred_text(f5, "ANSI", 1))));
  out.push_back(bmp(4014, toolbar(centred_text(f6, "40", 0), centred_text(f6, "80", 0))));
  out.push_back(bmp(4033, toolbar(centred_text(f6, "1:1", 0))));
  out.push_back(bmp(4031, toolbar(centred_art(kKeyboard))));
  out.push_back(bmp(4029, toolbar(centred_art(kCamera))));
  out.push_back(bmp(4023, toolbar(centred_art(kFolder))));
  out.push_back(bmp(4028, toolbar(centred_art(kDisk))));
  out.push_back(bmp(4035, toolbar(centred_text(f5, "ZRIP", 4))));
  out.push_back(bmp(4034, toolbar(centred_art(kDoor))));
  out.push_back(bmp(4024, toolbar(centred_art(kDocument))));
  out.push_back(ico(5001, program_icon(fonts.cell24)));
  out.push_back(ico(5002, transfer_icon(f8, "FIF", 4)));
  out.push_back(ico(5004, transfer_icon(f8, "TSW", 1)));
  return out;
}

}  // namespace mkbitmaps
