// Starting, loading and stopping the page fonts.
//
// A missing or short font file is a failure: the entry still becomes the current
// font (its missing glyphs are blank, the layout goes on with its cell size) and
// FontState::message holds the German text to show. Where a fallback directory is
// set, its file of the same size is taken instead, and the message says so.
#pragma once

#include <string>

#include "display/font_state.h"

namespace zeti {

// Takes the font directory, empties the cache and loads the entry `selected`.
bool fonts_start(FontState& state, const std::string& font_dir);

// Empties the whole cache and frees the font.
void fonts_stop(FontState& state);

// Makes font_entry(index) the current font: cell size, the file's glyphs, an empty
// cache of that image size and the pattern maps of that cell size.
bool load_font(FontState& state, int index);

// The path of a font file in the font directory.
std::string font_path(const FontState& state, const char* file);

}  // namespace zeti
