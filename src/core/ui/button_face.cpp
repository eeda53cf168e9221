/*
 * Turns a button's caption and style bits into a description of what to draw, and finds the bitmap
 * for bitmap buttons by item number. button_face_parse tests for a percent sign first, then for a
 * bar, then for the letter before the bar; whatever is left counts as coloured text. It sets just
 * the fields its kind needs and leaves the rest at the defaults of ButtonFace. For a bitmap face
 * the caption carries no number, so button_bitmap_for_item has to be asked separately.
 */
#include "ui/button_face.h"

#include <cstdlib>

#include "ui/text_glyph_map.h"
#include "ui/ui_palette.h"

namespace zeti {
namespace {

// Digits at the start as a decimal number; none gives 0.
int leading_number(std::string_view s) {
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    // Stops long digit runs before the int can overflow; the result is at most 1000009, still far
    // outside the palette.
    if (v > 100000) break;
  }
  return v;
}

// Gives at least one line: empty text yields one empty line, and "a\n" yields "a" and an empty
// one.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    lines.emplace_back(text.substr(start, nl == std::string_view::npos ? nl : nl - start));
    if (nl == std::string_view::npos) return lines;
    start = nl + 1;
  }
}

// Left wins when both bits are set.
ButtonAlign alignment(uint32_t style) {
  if (style & kButtonAlignLeft) return ButtonAlign::Left;
  if (style & kButtonAlignRight) return ButtonAlign::Right;
  return ButtonAlign::Centre;
}

struct BitmapButton {
  int item, bitmap;
};
// Bitmap 4012 is not among the resources; its button draws nothing.
constexpr BitmapButton kBitmapButtons[] = {
    {12204, 4018}, {12205, 4017}, {12206, 4019}, {12207, 4022}, {12208, 4021}, {12209, 4020},
    {20013, 4010}, {20016, 4012}, {20004, 4001}, {20010, 4009}, {20014, 4011}, {20020, 4015},
    {20056, 4030}, {20044, 4036}, {20060, 4014}, {20059, 4033}, {20058, 4031}, {20054, 4029},
    {20027, 4023}, {20049, 4028}, {20078, 4035}, {20076, 4034}, {20030, 4024},
};

}  // namespace

ButtonFace button_face_parse(std::string_view caption, uint32_t style) {
  ButtonFace face;
  std::string_view code = caption.substr(0, kButtonCodeChars);
  // Comes before the bar test, so a percent sign among the examined characters makes a progress
  // bar even if a bar is there too.
  if (code.find('%') != std::string_view::npos) {
    face.kind = ButtonFaceKind::Progress;
    face.text = std::string(caption);
    std::string number(caption.substr(0, 8));
    double p = std::strtod(number.c_str(), nullptr);
    face.percent = p < 0 ? 0 : p > 100 ? 100 : p;  // a bar never runs outside the button
    face.fg = 11;
    return face;
  }
  size_t bar = code.find('|');
  face.align = alignment(style);
  if (bar == std::string_view::npos) {
    face.kind = ButtonFaceKind::PlainText;
    face.text = std::string(caption);
    face.lines = split_lines(face.text);
    face.fg = 0;
    face.bg = kUiGrey;
    return face;
  }
  std::string_view after = caption.substr(bar + 1);
  // The letter alone decides, whatever stands between it and the bar.
  switch (code.empty() ? 0 : code[0]) {
    case 'B':
    case 'b': face.kind = ButtonFaceKind::Bitmap; return face;
    case 'C':
    case 'c':
      face.kind = ButtonFaceKind::GlyphText;
      face.text = std::string(after);
      for (char ch : after) face.glyphs.push_back(text_glyph_map(uint8_t(ch)));
      return face;
    case 'E':
    case 'e':
      face.kind = ButtonFaceKind::SingleGlyph;
      face.glyph = GlyphCode(leading_number(after));
      face.sunken = code[0] == 'E';
      return face;
    case 'F':
    case 'f': face.kind = ButtonFaceKind::Frame; return face;
    default: break;
  }
  face.kind = ButtonFaceKind::ColouredText;
  // "15,14|7" gives foreground 15, background 14 and text "7". With "12|Text" or "12,|Text" the
  // background stays grey.
  std::string_view colours = code.substr(0, bar);
  size_t comma = colours.find(',');
  // Indexes outside the palette fall back to black text and the grey background.
  int fg = leading_number(colours);
  face.fg = fg <= 15 ? fg : 0;
  face.bg = kUiGrey;
  if (comma != std::string_view::npos && comma + 1 < colours.size()) {
    int bg = leading_number(colours.substr(comma + 1));
    // An index of 16 is not taken over but leaves kUiGrey in place, so the calendar's "0,16|5" is
    // drawn on grey.
    if (bg <= 15) face.bg = bg;
  }
  face.text = std::string(after);
  face.lines = split_lines(face.text);
  return face;
}

int button_bitmap_for_item(int item) {
  for (const BitmapButton& b : kBitmapButtons)
    if (b.item == item) return b.bitmap;
  return 0;
}

bool button_bitmap_has_frame(int item) {
  return item < 12204 || item > 12209;
}

}  // namespace zeti
