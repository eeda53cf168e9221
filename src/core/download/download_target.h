// Where the next downloaded file goes instead of the configured directory: a
// provider's resource directory, named by a provider-resource command. Telesoftware
// clears it when its file is closed; FIF leaves it set.
#pragma once

#include <string>

namespace zeti {

struct DownloadTarget {
  bool active = false;
  std::string directory;  // checked to lie inside the resource root
};

}  // namespace zeti
