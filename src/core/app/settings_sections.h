// The one list of the program's settings sections: every module with settings
// registers its table here, and both the program and `zeti-tool ini` call it, so a
// new section shows up in both at once.
#pragma once

#include "config/settings_registry.h"
#include "decoder/decoder.h"
#include "display/display_settings.h"
#include "display/font_state.h"

namespace zeti {

// The records the sections are bound to; they must outlive the registry. A null
// record leaves its section out.
struct SettingsRecords {
  DisplayOptions* display_options = nullptr;  // DECODER
  FontSizeSetting* font_size = nullptr;       // DECODER
  const FontState* fonts = nullptr;           // DECODER: the size written at exit
};

void register_all_sections(SettingsRegistry& registry, const SettingsRecords& records);

}  // namespace zeti
