// The picture on a key cap of the keyboard dialog: one glyph of the page fonts for
// what the key does in the shown modifier state.
#pragma once

#include "decoder/page_cell.h"
#include "ui/key_table.h"

namespace zeti {

// A diacritic followed by a letter shows the composed letter; control codes show
// the videotex key symbols; commands and modifiers show symbols of their own.
GlyphCode key_cap_glyph(const KeyRecord& record, const KeyAction& action);

}  // namespace zeti
