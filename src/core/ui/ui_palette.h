// The toolkit's 16 colours. For index i: bit 0 red, bit 1 green, bit 2 blue, bit 3
// bright; a component that is on is 255 when bright, else 128; one that is off is 64
// when bright, else 0. Index 7 is (240, 240, 240) and index 8 (160, 160, 160).
#pragma once

#include <array>
#include <cstdint>

namespace zeti {

struct UiColour {
  uint8_t r, g, b;
  friend bool operator==(const UiColour&, const UiColour&) = default;
};

constexpr UiColour ui_palette_colour(int i) {
  if (i == 7) return {240, 240, 240};
  if (i == 8) return {160, 160, 160};
  bool bright = i & 8;
  auto level = [bright](bool on) -> uint8_t {
    return on ? (bright ? 255 : 128) : (bright ? 64 : 0);
  };
  return {level(i & 1), level(i & 2), level(i & 4)};
}

constexpr std::array<UiColour, 16> make_ui_palette() {
  std::array<UiColour, 16> p{};
  for (int i = 0; i < 16; ++i) p[size_t(i)] = ui_palette_colour(i);
  return p;
}

inline constexpr std::array<UiColour, 16> ui_palette = make_ui_palette();

// Palette index meaning the dialog's own grey background.
constexpr int kUiGrey = 16;

}  // namespace zeti
