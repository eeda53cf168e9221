// Owner-drawn buttons say in their caption what to draw. The first matching rule of
// the (at most 31 examined) caption characters decides:
//   contains '%'      progress bar: the number at the start (up to 8 characters) is the
//                     percentage; the whole text is drawn centred on the bar
//   no '|'            plain text in colour 0 on grey
//   "B|" / "b|"       the bitmap registered for the button's item number
//   "C|text"          the text's bytes as glyphs (text_glyph_map)
//   "E|n" / "e|n"     the single glyph n, sunken and highlighted (E) or raised (e)
//   "F|"              a raised frame only
//   "fg[,bg]|text"    coloured text, palette indexes; no background index: grey
// Plain and coloured text are aligned left with style bit 0x0020, right with 0x0100,
// else centred, and split into lines at line feeds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/page_cell.h"

namespace zeti {

enum class ButtonFaceKind {
  Progress,
  PlainText,
  Bitmap,
  GlyphText,
  SingleGlyph,
  Frame,
  ColouredText
};
enum class ButtonAlign { Centre, Left, Right };

constexpr uint32_t kButtonAlignLeft = 0x0020;
constexpr uint32_t kButtonAlignRight = 0x0100;
constexpr size_t kButtonCodeChars = 31;

struct ButtonFace {
  ButtonFaceKind kind = ButtonFaceKind::PlainText;
  double percent = 0;              // Progress: 0 to 100 (clamped)
  std::string text;                // Progress: the caption; texts: the shown text
  std::vector<std::string> lines;  // PlainText, ColouredText: text split at "\n"
  int fg = 0;                      // palette index of the text
  int bg = 16;                     // palette index of the background; 16 = grey
  ButtonAlign align = ButtonAlign::Centre;
  std::vector<GlyphCode> glyphs;  // GlyphText
  GlyphCode glyph = 0;            // SingleGlyph
  bool sunken = false;            // SingleGlyph 'E'
};

ButtonFace button_face_parse(std::string_view caption, uint32_t style);

// Bitmap resource of a bitmap button with that item number, 0 when none is registered.
// Buttons 12204 to 12209 have no frame of their own.
int button_bitmap_for_item(int item);
bool button_bitmap_has_frame(int item);

}  // namespace zeti
