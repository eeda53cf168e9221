#include "app/settings_sections.h"

namespace zeti {

void register_all_sections(SettingsRegistry& registry, SectionOwners& owners) {
  transport_settings_register(registry, *owners.transport);
}

}  // namespace zeti
