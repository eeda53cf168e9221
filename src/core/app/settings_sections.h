// The one list of the program's settings sections: every module with settings
// registers its table here, and both the program and `zeti-tool ini` call it, so a
// new section shows up in both at once.
#pragma once

#include "app/keep.h"
#include "app/window_settings.h"
#include "calendar/tariff_settings.h"
#include "config/settings_registry.h"
#include "decoder/decoder.h"
#include "display/display_settings.h"
#include "display/font_state.h"
#include "download/download_settings.h"
#include "picture/viewer_settings.h"
#include "session/session.h"
#include "transport/transport_settings.h"
#include "ui/key_mapping.h"
#include "ui/tool_window_settings.h"

namespace zeti {

// The records the sections are bound to. The program points them into its root
// record; `zeti-tool ini` leaves the defaults, which then hold the built-in values.
// The records must outlive the registry.
struct SectionOwners {
  SectionOwners() = default;
  SectionOwners(const SectionOwners&) = delete;
  SectionOwners& operator=(const SectionOwners&) = delete;

  WindowSettings default_window;
  WindowSettings* window = &default_window;  // WINDOW
  DisplayOptions default_display;
  FontSizeSetting default_font_size;
  TransportSettings default_transport;
  DisplayOptions* display_options = &default_display;  // DECODER
  FontSizeSetting* font_size = &default_font_size;     // DECODER
  const FontState* fonts = nullptr;                    // DECODER: the size written at exit
  TransportSettings* transport = &default_transport;   // LAYER1, LOGFILE, TCP
  Session default_session;
  Session* session = &default_session;  // MODEM, MAKRO, ACCOUNT, KURZWAHL, ADRESSEN
  ToolWindowSettings default_tools = tool_window_defaults();
  ToolWindowSettings* tools = &default_tools;  // TOOLBAR, STATUSLINE, DIALBOARD
  KeySettings default_keys;
  KeySettings* keys = &default_keys;  // KEYBOARD
  TariffSettings default_tariffs;
  TariffSettings* tariffs = &default_tariffs;  // TARIFE
  ViewerSettings default_viewer;
  ViewerSettings* viewer = &default_viewer;  // ZVIEW
  JpegSettings default_jpeg;
  JpegSettings* jpeg = &default_jpeg;  // DJPG
  FifSettings default_fif;
  FifSettings* fif = &default_fif;  // FIF
  TswSettings default_tsw;
  TswSettings* tsw = &default_tsw;  // TSW
  KeepPaths default_keep_paths;
  KeepPaths* keep_paths = &default_keep_paths;  // PFADE
  ZripSettings default_zrip;
  ZripSettings* zrip = &default_zrip;  // ZRIP
};

void register_all_sections(SettingsRegistry& registry, SectionOwners& owners);

}  // namespace zeti
