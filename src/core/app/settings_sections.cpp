#include "app/settings_sections.h"

namespace zeti {

void register_all_sections(SettingsRegistry& registry) {
  // No module keeps settings yet. Each one adds a line here, e.g.
  //   settings_register(registry, decoder_settings_table(root.decoder));
  // and this function then takes the program's root record that owns those records.
  (void)registry;
}

}  // namespace zeti
