#include "app/settings_sections.h"

namespace zeti {

void register_all_sections(SettingsRegistry& registry, SectionOwners& owners) {
  decoder_settings_register(registry, *owners.display_options, *owners.font_size, owners.fonts);
  transport_settings_register(registry, *owners.transport);
  tool_window_settings_register(registry, *owners.tools);
}

}  // namespace zeti
