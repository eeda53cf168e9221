// Section DECODER of the settings file, owned by the window output: the display
// options the decoder and the renderer obey, and the cell size of the loaded font.
//
//   ATTRIBUTES  0 attribute display on (default), 1 off
//   CONCEALED   0 concealed text hidden (default), 1 revealed
//   BOXED       1 boxed cells as sent (default), 0 boxed cells on black
//   OPTIMIZE    1 output collected until a flush (default), 0 every operation flushes
//   FONTWIDTH, FONTHEIGHT  the loaded font's cell size, written at exit; what is
//               read is only informative, the layout chooses the font by window size
#pragma once

#include <cstdint>

#include "config/settings_registry.h"
#include "decoder/decoder.h"
#include "display/font_state.h"

namespace zeti {

struct FontSizeSetting {
  uint16_t width = 12;
  uint16_t height = 10;
};

// Registers DECODER bound to the options and the size record; at writing time the
// size is taken from `fonts` when a font is loaded (fonts may be null).
bool decoder_settings_register(SettingsRegistry& registry, DisplayOptions& options,
                               FontSizeSetting& size, const FontState* fonts);

}  // namespace zeti
