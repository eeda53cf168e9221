// The page model: 25 row slots of 128 cells, their drawn copies and pixel rows, the
// row and screen backgrounds, the screen format and the colour tables.
//
// Rows are reached through a slot map so that scrolling rotates rows without copying:
// a row's cells, its drawn copy, its pixel row and its background move together.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "decoder/page_cell.h"

namespace zeti {

constexpr int kRowSlots = 25;  // 24 shown at most; the 25th is a guard row
constexpr int kColumns = 128;

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

enum class ScreenFormatName : uint8_t { A, B, C, D };

struct ScreenFormat {
  uint8_t last_column = 39;       // 39 or 79
  uint8_t last_row = 23;          // 23 or 19
  uint8_t horizontal_units = 12;  // 12 for 40 columns, 6 for 80
  uint8_t vertical_units = 10;    // 10 for 24 rows, 12 for 20
  bool rows24 = true;
  bool operator==(const ScreenFormat&) const = default;
};

ScreenFormat screen_format(ScreenFormatName name);

// Entries 0-15 fixed, 16-31 redefinable.
using ColourTable = std::array<Rgb, 32>;
ColourTable colour_table_reset_value();

// Colour indices of the pixel values 0-3 of four-colour DRCS characters.
using DrcsColourMap = std::array<uint8_t, 4>;
constexpr DrcsColourMap kDrcsColourMapReset = {0, 1, 2, 3};

// 0-31 the colour table, 32-56 the row backgrounds of slots 0-24, 57 the screen.
constexpr int kPaletteSize = 58;
constexpr int kPaletteRowBackground = 32;
constexpr int kPaletteScreenBackground = 57;
using DisplayPalette = std::array<Rgb, kPaletteSize>;

// redraw_by_colours: bit 8 stands for a changed row or screen background.
constexpr uint32_t kBackgroundChanged = 1u << 8;

// A background's colour index and the colour it shows (rebuild_palette keeps the copy
// equal to the colour table's entry).
struct Background {
  uint8_t index = 8;
  Rgb rgb{0, 0, 0};
};

struct Page {
  // Rows start on cache lines: every cell lies on a 16-byte boundary, which lets the
  // comparison with the drawn copy read it in one aligned load.
  alignas(64) std::array<std::array<PageCell, kColumns>, kRowSlots> cells;
  alignas(64) std::array<std::array<PageCell, kColumns>, kRowSlots> drawn;
  std::array<std::vector<uint8_t>, kRowSlots> pixels;  // 8-bit palette indices
  int pixel_stride = 0;                                // bytes per pixel line
  int cell_height = 0;                                 // pixel lines per row
  std::array<uint8_t, kRowSlots> slot;                 // row -> storage slot
  // Per slot: a cell was shown larger than normal, or at double height, since the slot
  // was last cleared. A row without sizes below a row without double heights needs none
  // of the size rules (commit_cell's fast path).
  std::array<bool, kRowSlots> slot_has_size{};
  std::array<bool, kRowSlots> slot_has_height{};
  // Per slot: a cell was committed or the cursor drawn since the slot was last
  // cleared. Clearing skips slots that are still clear.
  std::array<bool, kRowSlots> slot_used{};
  // Per slot: the cells and drawn copies from this column on are default cells.
  // Clearing resets only the columns before it.
  std::array<uint8_t, kRowSlots> slot_extent{};
  // Per slot: cells of a row without sizes that changed and are not drawn yet (bit x
  // of word x / 64); pending_slots has bit s when slot s has any (draw_pending).
  std::array<std::array<uint64_t, 2>, kRowSlots> pending{};
  uint32_t pending_slots = 0;
  // The row with sizes whose changed cells wait for the size rules (-1: none), those
  // cells and the cells whose requested size is to be shown (bit x of word x / 64). See
  // open_batch.
  int batch_row = -1;
  std::array<uint64_t, 2> batch{}, batch_show_size{};
  std::array<Background, kRowSlots> row_background;  // per slot
  Background screen_background;
  ScreenFormat format;
  ColourTable colours = colour_table_reset_value();
  DrcsColourMap drcs_colours = kDrcsColourMapReset;
  DisplayPalette palette{};

  Page();
  PageCell& cell(int column, int row) { return cells[slot[row]][column]; }
  const PageCell& cell(int column, int row) const { return cells[slot[row]][column]; }
  PageCell& drawn_cell(int column, int row) { return drawn[slot[row]][column]; }
  Background& row_background_of(int row) { return row_background[slot[row]]; }
  const Background& row_background_of(int row) const { return row_background[slot[row]]; }
  // A cell of `row` is drawn at `shown_size`: a double height paints the row below too.
  void mark_used(int row, uint8_t shown_size) {
    slot_used[slot[row]] = true;
    if ((shown_size & 1) && row + 1 < static_cast<int>(slot.size()))
      slot_used[slot[row + 1]] = true;
  }
  // Cells first .. end - 1 of a slot wait to be drawn (0 <= first < end <= 128).
  void mark_pending(uint8_t slot_index, int first, int end) {
    pending_slots |= 1u << slot_index;
    add_columns(pending[slot_index], first, end);
  }
  // Sets the bits of columns first .. end - 1 (0 <= first < end <= 128) in a pair of
  // column masks (bit x of word x / 64).
  static void add_columns(std::array<uint64_t, 2>& bits, int first, int end) {
    auto run = [](int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; };
    if (first < 64) bits[0] |= run(std::min(end, 64) - first) << first;
    if (end > 64) {
      const int from = std::max(first, 64);
      bits[1] |= run(end - from) << (from - 64);
    }
  }
  // Cell `column` of a slot no longer waits (its commit draws it).
  void unmark_pending(uint8_t slot_index, int column) {
    pending[slot_index][column >> 6] &= ~(uint64_t{1} << (column & 63));
  }
  // The cells of a slot before column `end` may have been written (the slot is used).
  void mark_written(uint8_t slot_index, int end) {
    slot_used[slot_index] = true;
    if (end > slot_extent[slot_index]) slot_extent[slot_index] = static_cast<uint8_t>(end);
  }
  std::vector<uint8_t>& pixel_row(int row) { return pixels[slot[row]]; }
};

// Fills the DisplayPalette from the model. Returns the redraw_by_colours mask of the
// entries that changed: bit i for colour-table entry i, kBackgroundChanged for any
// background.
uint32_t rebuild_palette(Page& page);

}  // namespace zeti
