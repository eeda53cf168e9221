/*
 * Chooses the one glyph that stands for a key's action. The action's kind decides first: commands
 * share a symbol, modifiers go by key code, and characters go by their one or two bytes, which end
 * in the font's tables or in the symbols listed below.
 */
#include "ui/key_caps.h"

#include <cstring>

#include "decoder/glyph_tables.h"

namespace zeti {
namespace {

// Key symbols and other glyphs of the font's drawn range.
enum : GlyphCode {
  kGlyphCursorLeft = 368,   // APB 08
  kGlyphCursorRight = 369,  // APF 09
  kGlyphCursorDown = 370,   // APD 0A
  kGlyphCursorUp = 371,     // APU 0B
  kGlyphReturn = 372,       // APR 0D
  kGlyphHome = 373,         // APH 1E
  kGlyphIni = 374,          // INI 13
  kGlyphTer = 375,          // TER 1C
  kGlyphDct = 376,          // DCT 1A
  kGlyphLock = 377,
  kGlyphShift = 378,
  kGlyphOtherModifier = 383,
  kGlyphOtherControl = 287,
  kGlyphCtrl = 398,
  kGlyphAlt = 399,
  kGlyphCommand = 414,
  kGlyphAltGr = 415,
};

GlyphCode byte_glyph(uint8_t b) {
  switch (b) {
    case 0x00: return kBlankGlyph;
    case 0x08: return kGlyphCursorLeft;
    case 0x09: return kGlyphCursorRight;
    case 0x0A: return kGlyphCursorDown;
    case 0x0B: return kGlyphCursorUp;
    case 0x0D: return kGlyphReturn;
    case 0x13: return kGlyphIni;
    case 0x1A: return kGlyphDct;
    case 0x1C: return kGlyphTer;
    case 0x1E: return kGlyphHome;
    default: break;
  }
  // Code 0x00 was taken in the switch, so a key that sends nothing gets a blank cap instead of
  // this glyph.
  if (b < 0x20) return kGlyphOtherControl;
  if (b < 0x80) return kGlyphTablePrimary[b - 0x20];
  if (b < 0xA0) return kSubstituteGlyph;
  return kGlyphTableSupplementary[b - 0xA0];
}

GlyphCode modifier_glyph(uint16_t code) {
  switch (code) {
    case kVkShift:
    case kKeyRightShift: return kGlyphShift;
    case kVkControl:
    case kKeyRightControl: return kGlyphCtrl;
    case kVkMenu: return kGlyphAlt;
    case kKeyAltGr: return kGlyphAltGr;
    case kVkCapital:
    case kVkNumLock:
    case kVkScroll: return kGlyphLock;
    default: return kGlyphOtherModifier;
  }
}

bool is_composition_letter(uint8_t b) {
  // The table's first row is the blank; the letters follow.
  return b != 0 && b != ' ' && std::strchr(kCompositionLetters, b) != nullptr;
}

}  // namespace

GlyphCode key_cap_glyph(const KeyRecord& record, const KeyAction& action) {
  if (action.kind == kKeyCommand) return kGlyphCommand;
  // The record's code decides, not the action's value: Alt and AltGr both carry kVkMenu there.
  if (action.kind == kKeyModifier) return modifier_glyph(record.code);
  uint8_t first = action.first(), second = action.second();
  if (second && first >= 0xC0 && first <= 0xCF) {
    // C8 75 composes 'u' with 0xC8 & 15 = 8. In C4 20 the second byte is a blank, so the diacritic
    // itself is shown, entry 0xC4 - 0xA0 = 36 of the supplementary table.
    if (is_composition_letter(second)) return compose_glyph(second, first & 15);
    return byte_glyph(first);
  }
  return byte_glyph(second ? second : first);
}

}  // namespace zeti
