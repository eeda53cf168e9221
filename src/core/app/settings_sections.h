// The one list of the program's settings sections: every module with settings
// registers its table here, and both the program and `zeti-tool ini` call it, so a
// new section shows up in both at once.
#pragma once

#include "config/settings_registry.h"
#include "transport/transport_settings.h"

namespace zeti {

// The records the sections are bound to. The program points them into its root
// record; `zeti-tool ini` leaves the defaults, which then hold the built-in values.
struct SectionOwners {
  SectionOwners() = default;
  SectionOwners(const SectionOwners&) = delete;
  SectionOwners& operator=(const SectionOwners&) = delete;

  TransportSettings default_transport;
  TransportSettings* transport = &default_transport;  // LAYER1, LOGFILE, TCP
};

// The records must outlive the registry.
void register_all_sections(SettingsRegistry& registry, SectionOwners& owners);

}  // namespace zeti
