// Flashing: the selector table that picks, per flash phase, which of three colours a
// flashing pixel class shows, and the list of colour combinations drawn flashing.
//
// Six phases of 168 ms make one cycle. Normal flash shows the own colour in phases
// 0-2 and the background in 3-5; the three fast-flash phases light up in successive
// thirds; inverted flash swaps the two halves; reduced-intensity flash alternates
// with the colour of the other fixed table (colour XOR 8) instead of the background.
#pragma once

#include <cstdint>
#include <vector>

namespace zeti {

constexpr int kFlashPhases = 6;
constexpr int kFlashListCapacity = 512;

// What a flashing class shows in a phase.
enum FlashChoice : uint8_t { kShowOwn = 0, kShowBackground = 1, kShowOtherTable = 2 };

// The selector S (0-15) of a cell's flash byte and the phases in which the cell must
// be repainted (bit p for phase p).
struct FlashSelector {
  uint8_t selector;
  uint8_t repaint_phases;
};
FlashSelector flash_selector(uint8_t flash);

FlashChoice flash_choice(int selector, int phase);

struct FlashEntry {
  uint8_t colour, background, other_table, selector;
  bool operator==(const FlashEntry&) const = default;
};

// Every distinct combination drawn flashing since the page was last cleared; the
// blink tick repaints flashing cells only while it is not empty.
struct FlashList {
  std::vector<FlashEntry> entries;
};

// Adds the entry unless it is there or the list is full.
void flash_list_add(FlashList& list, const FlashEntry& entry);

}  // namespace zeti
