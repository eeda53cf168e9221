/*
 * Binds the DECODER section to live variables: one table of descriptors points into the options
 * and the size record, and both the read and the write callback work through it.
 */
#include "display/display_settings.h"

#include <array>

#include "config/ini_engine.h"

namespace zeti {

bool decoder_settings_register(SettingsRegistry& registry, DisplayOptions& options,
                               FontSizeSetting& size, const FontState* fonts) {
  constexpr uint32_t kAll = 0xFFFFFFFF;
  const std::array<SettingDescriptor, 7> table = {{
      {"DECODER", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"ATTRIBUTES", kSettingUnsigned, 1, 0, 1, kAll, &options.attributes, nullptr},
      {"CONCEALED", kSettingUnsigned, 1, 0, 1, kAll, &options.concealed, nullptr},
      {"BOXED", kSettingUnsigned, 1, 0, 1, kAll, &options.boxed, nullptr},
      {"OPTIMIZE", kSettingUnsigned, 1, 0, 1, kAll, &options.optimize, nullptr},
      {"FONTWIDTH", kSettingUnsigned, 2, 1, 64, kAll, &size.width, nullptr},
      {"FONTHEIGHT", kSettingUnsigned, 2, 1, 64, kAll, &size.height, nullptr},
  }};
  // The callbacks copy the table because the local array ends with this call. Its pointers still
  // lead to options and size, which must outlive the registration, as must fonts when it is given.
  return settings_register(
      registry, "DECODER", [table](IniFile* file) { read_section(table, file); },
      [table, &size, fonts](IniOutput& out) {
        // The index is -1 until a font is loaded; the size read or defaulted is then written back
        // unchanged.
        if (fonts && fonts->font.index >= 0) {
          size.width = static_cast<uint16_t>(fonts->font.width);
          size.height = static_cast<uint16_t>(fonts->font.height);
        }
        write_section(table, &out);
      });
}

}  // namespace zeti
