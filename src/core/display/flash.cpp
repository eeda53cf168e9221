/*
 * Turns a cell's flash bits into a row of a phase table and reads from that row what to show in a
 * given phase. flash_selector also returns the phases in which that row changes, so a caller can
 * skip the others. flash_list_add keeps a bounded set of the combinations in use.
 */
#include "display/flash.h"

#include <algorithm>

#include "decoder/page_cell.h"

namespace zeti {

namespace {

// Rows: selector; columns: phase 0-5.
constexpr uint8_t kSelectorTable[16][kFlashPhases] = {
    {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1, 1, 1}, {1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 0, 0},
    {1, 1, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 1, 1},
    {0, 0, 0, 2, 2, 2}, {0, 0, 2, 2, 2, 2}, {2, 2, 0, 0, 2, 2}, {2, 2, 2, 2, 0, 0},
    {2, 2, 2, 0, 0, 0}, {2, 2, 0, 0, 0, 0}, {0, 0, 2, 2, 0, 0}, {0, 0, 0, 0, 2, 2},
};

}  // namespace

FlashSelector flash_selector(uint8_t flash) {
  uint8_t s = 0;
  // Rows 8-15 repeat rows 0-7 with 2 in place of 1, and rows 4-7 change in the same phases as 0-3,
  // so neither offset affects the repaint masks.
  if (flash & kFlashReduced) s += 8;
  if (flash & kFlashInverted) s += 4;
  // The repaint phases are where the selector's row changes its value.
  if (flash & kFlashPhase1) return {static_cast<uint8_t>(s + 1), 0x05};
  // Row 2 is 1 1 0 0 1 1: it changes at phases 2 and 4, hence bits 2 and 4, 0x14.
  if (flash & kFlashPhase2) return {static_cast<uint8_t>(s + 2), 0x14};
  if (flash & kFlashPhase3) return {static_cast<uint8_t>(s + 3), 0x11};
  return {s, 0x09};
}

FlashChoice flash_choice(int selector, int phase) {
  return static_cast<FlashChoice>(kSelectorTable[selector & 15][phase % kFlashPhases]);
}

void flash_list_add(FlashList& list, const FlashEntry& entry) {
  if (static_cast<int>(list.entries.size()) >= kFlashListCapacity) return;
  if (std::find(list.entries.begin(), list.entries.end(), entry) != list.entries.end()) return;
  list.entries.push_back(entry);
}

}  // namespace zeti
