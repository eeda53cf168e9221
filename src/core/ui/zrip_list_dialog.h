// The dialog "ZRIP Resourcen" (134): the providers that have resources, the provider
// chosen opened, a provider's resources deleted, and the recognition switched on and off.
#pragma once

#include <string>
#include <vector>

#include "download/download_settings.h"
#include "download/resource_file.h"
#include "download/zrip_provider.h"
#include "platform/dialog_host.h"

namespace zeti {

constexpr int kZripListDialog = 134;
constexpr int kZripListDelete = 13401, kZripListEnabled = 13402, kZripListProviders = 13403;

// The providers below the root: its real sub-directories with a provider's name, sorted.
std::vector<std::string> zrip_providers(const std::string& root);

// Deletes a provider's directory: every file not beginning with '.', then the
// directory; links are removed, never followed. A failure is shown in a box.
bool zrip_delete_provider(DialogHost& host, const std::string& root, const std::string& name);

// Runs the dialog; on "Ok!" ENABLED is taken from the check box (into `settings` and
// the parser) and a selected provider is opened. The dialog's result.
int zrip_list_dialog_run(DialogHost& host, const ResourceFile& resources, ZripState& zrip,
                         ZripSettings& settings);

}  // namespace zeti
