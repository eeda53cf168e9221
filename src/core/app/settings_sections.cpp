#include "app/settings_sections.h"

namespace zeti {

void register_all_sections(SettingsRegistry& registry, const SettingsRecords& records) {
  if (records.display_options && records.font_size)
    decoder_settings_register(registry, *records.display_options, *records.font_size,
                              records.fonts);
}

}  // namespace zeti
