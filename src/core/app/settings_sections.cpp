#include "app/settings_sections.h"

#include "session/account_settings.h"
#include "session/macro_files.h"
#include "session/modem_settings.h"
#include "session/session.h"

namespace zeti {

void register_all_sections(SettingsRegistry& registry, const SettingsRecords& records) {
  if (Session* s = records.session) {
    settings_register(registry, modem_settings_table(s->modem));
    settings_register(registry, macro_settings_table(s->makro));
    settings_register(registry, account_settings_table(s->account));
  }
}

}  // namespace zeti
