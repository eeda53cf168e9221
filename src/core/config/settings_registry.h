// The settings fan-out: the one place that knows the order of the sections in the
// settings file. Each module registers its section once; at start every registered
// reader gets the open file, at exit every registered writer appends its section in
// the fixed order of kSettingsSections. Sections that nobody registered are skipped.
//
//   settings_register(registry, my_module_settings_table(my_record));   // one line
//
// The registry copies the descriptors; the variables they point to must outlive it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "config/ini_file.h"
#include "config/setting_table.h"

namespace zeti {

// The sections in the order in which they are written.
constexpr std::array<const char*, 24> kSettingsSections = {
    "WINDOW",   "TOOLBAR",  "STATUSLINE", "DIALBOARD", "DECODER", "LAYER1", "COMM",
    "FOSSIL",   "ISDNCAPI", "LOGFILE",    "TCP",       "MODEM",   "MAKRO",  "ACCOUNT",
    "ADRESSEN", "KURZWAHL", "FIF",        "TSW",       "ZRIP",    "ZVIEW",  "DJPG",
    "KEYBOARD",  // our own: the key mapping's changes to the built-in tables
    "TARIFE",    // our own: tariffs written by hand to start with
    "PFADE",     // our own: the folders of saved pages, texts and recordings
};

// The settings file in the Zeti home, to be resolved with program_path.
constexpr const char* kSettingsFileName = ".\\ZETI.INI";

// A module's own reader and writer, for sections that do more than the engine (for
// example derive values after reading). The reader gets null when no file could be
// opened; the writer appends to the output.
using SettingsReader = std::function<void(IniFile* file)>;
using SettingsWriter = std::function<void(IniOutput& out)>;

struct SettingsSection {
  SettingsReader read;  // empty: not registered
  SettingsWriter write;
};

struct SettingsRegistry {
  std::array<SettingsSection, kSettingsSections.size()> sections;
};

// The position of a section name in kSettingsSections, or -1.
int settings_section_index(std::string_view name);

// Registers a table read and written by the engine, under the section named by its
// first record. False when that is no known section or it is already registered.
bool settings_register(SettingsRegistry& registry, SettingTable table);

// Registers a module's own reader and writer for section `name`.
bool settings_register(SettingsRegistry& registry, std::string_view name, SettingsReader read,
                       SettingsWriter write);

// Calls every registered reader with the file, or with null (defaults stay).
void settings_read(const SettingsRegistry& registry, IniFile* file);

// The whole file as the program writes it: every registered section in order.
std::string settings_write(const SettingsRegistry& registry);

// Start: reads the file at `path` (a missing or unreadable file leaves every
// default). True when the file was read; `status` tells what became of it, Junk for
// a file read that is no settings file (nothing of it is taken then).
bool settings_load(const SettingsRegistry& registry, const std::string& path,
                   IniStatus* status = nullptr);

// Exit: replaces the file at `path` atomically with mode 0600. False when it could
// not be written; the old file then stays as it was.
bool settings_save(const SettingsRegistry& registry, const std::string& path);

// What the program makes of a settings file: read it, then write it anew.
std::string settings_rewrite(const SettingsRegistry& registry, std::string_view file_bytes);

}  // namespace zeti
