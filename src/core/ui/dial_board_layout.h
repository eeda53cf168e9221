// The dial board's buttons inside its window. Upright (narrower than high): one row
// of three number keys per keypad row, then one sequence button per row. Wide: the
// number block fills the first column as a 3 x 4 block, the sequence buttons fill the
// next columns from top to bottom. Every placed button gets the caption "c|" and its
// bytes, which the toolkit draws as videotex glyphs.
//
// A click makes the bytes after the first "|" of the button's caption (at most 31
// characters) the dial-board text, which the next idle macro tick sends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/tool_layout.h"

namespace zeti {

std::vector<ToolItemPlacement> dial_board_layout(const DialBoardSettings& s, int width, int height);

// The bytes of a key's sequence: up to its first zero byte, at most 5.
std::string dial_key_sequence(const DialKey& key);

// The dial-board text a click on a button with this caption sets.
std::string dial_board_click_text(std::string_view caption);

}  // namespace zeti
