/*
 * Collects a reader and a writer for each settings section and runs them over a whole file.
 * Modules register first, by table or with their own functions, and the name's index in
 * kSettingsSections picks the slot. Loading and saving then walk the slots in that fixed order, so
 * the written file does not depend on the order of registration.
 */
#include "config/settings_registry.h"

#include <memory>
#include <vector>

#include "config/ini_engine.h"
#include "platform/atomic_file.h"

namespace zeti {

int settings_section_index(std::string_view name) {
  for (size_t i = 0; i < kSettingsSections.size(); ++i)
    if (name == kSettingsSections[i]) return static_cast<int>(i);
  return -1;
}

bool settings_register(SettingsRegistry& registry, SettingTable table) {
  if (table.empty() || !table[0].name || table[0].kind != kSettingSection) return false;
  size_t end = 0;
  while (end < table.size() && table[end].name) ++end;
  // Both functions share this copy, so the caller's table may go away after the call. The bound
  // variables and the names are only pointed to and must outlive the registry.
  auto copy =
      std::make_shared<const std::vector<SettingDescriptor>>(table.begin(), table.begin() + end);
  return settings_register(
      registry, table[0].name, [copy](IniFile* file) { read_section(*copy, file); },
      [copy](IniOutput& out) { write_section(*copy, &out); });
}

bool settings_register(SettingsRegistry& registry, std::string_view name, SettingsReader read,
                       SettingsWriter write) {
  int index = settings_section_index(name);
  if (index < 0 || !read || !write) return false;
  SettingsSection& section = registry.sections[static_cast<size_t>(index)];
  // The first registration of a section stays; a second one is refused.
  if (section.read) return false;
  section.read = std::move(read);
  section.write = std::move(write);
  return true;
}

void settings_read(const SettingsRegistry& registry, IniFile* file) {
  for (const SettingsSection& section : registry.sections)
    if (section.read) section.read(file);
}

std::string settings_write(const SettingsRegistry& registry) {
  IniOutput out;
  for (const SettingsSection& section : registry.sections)
    if (section.write) section.write(out);
  return std::move(out.text);
}

bool settings_load(const SettingsRegistry& registry, const std::string& path, IniStatus* status) {
  IniFile file;
  IniStatus result = ini_load(path, file);
  if (result == IniStatus::Read && !ini_looks_like_settings(file.data)) result = IniStatus::Junk;
  if (status) *status = result;
  const bool read = result == IniStatus::Read;
  // The readers run even without a usable file; read_section then gets null and leaves its
  // variables unchanged.
  settings_read(registry, read ? &file : nullptr);
  return read;
}

bool settings_save(const SettingsRegistry& registry, const std::string& path) {
  return file_replace_atomically(path, settings_write(registry), 0600);
}

std::string settings_rewrite(const SettingsRegistry& registry, std::string_view file_bytes) {
  IniFile file = ini_from_bytes(file_bytes);
  // This reads into the bound variables themselves, so the values in use change as well.
  settings_read(registry, &file);
  return settings_write(registry);
}

}  // namespace zeti
