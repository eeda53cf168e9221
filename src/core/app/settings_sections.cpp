/*
 * Binds each settings section to the record that holds its values by registering tables and, for
 * the tariffs, a pair of read and write functions. The records come through the pointers in
 * SectionOwners, which are followed once, during this call, so a caller with its own records must
 * set them beforehand.
 */
#include "app/settings_sections.h"

#include "session/account_settings.h"
#include "session/address_book_settings.h"
#include "session/macro_files.h"
#include "session/modem_settings.h"
#include "session/speed_dial_settings.h"

namespace zeti {

void register_all_sections(SettingsRegistry& registry, SectionOwners& owners) {
  window_settings_register(registry, *owners.window);
  // fonts is passed on as a pointer and may be null, its default; the other pointers are
  // dereferenced here and must not be.
  decoder_settings_register(registry, *owners.display_options, *owners.font_size, owners.fonts);
  transport_settings_register(registry, *owners.transport);
  settings_register(registry, modem_settings_table(owners.session->modem));
  settings_register(registry, macro_settings_table(owners.session->makro));
  settings_register(registry, account_settings_table(owners.session->account));
  settings_register(registry, speed_dial_settings_table(owners.session->speed_dial));
  settings_register(registry, address_book_settings_table(owners.session->addresses));
  tool_window_settings_register(registry, *owners.tools);
  settings_register(registry, key_settings_table(*owners.keys));
  settings_register(registry, viewer_settings_table(*owners.viewer));
  settings_register(registry, jpeg_settings_table(*owners.jpeg));
  settings_register(registry, fif_settings_table(*owners.fif));
  settings_register(registry, tsw_settings_table(*owners.tsw));
  settings_register(registry, keep_paths_table(*owners.keep_paths));
  settings_register(registry, zrip_settings_table(*owners.zrip));
  // The two functions refer to the record itself, so pointing owners.tariffs elsewhere later does
  // not redirect them.
  TariffSettings& tariffs = *owners.tariffs;
  settings_register(
      registry, "TARIFE", [&tariffs](IniFile* file) { tariff_settings_read(tariffs, file); },
      [&tariffs](IniOutput& out) { tariff_settings_write(tariffs, out); });
}

}  // namespace zeti
