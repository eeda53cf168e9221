/*
 * Rewrites backslashes in the path only, not in the home put before a path beginning with ".\"; an
 * empty home gives "/".
 */
#include "config/program_path.h"

namespace zeti {

std::string program_path(std::string_view home, std::string_view path) {
  std::string out;
  if (path.size() >= 2 && path[0] == '.' && path[1] == '\\') {
    out.assign(home);
    if (out.empty() || out.back() != '/') out += '/';
    path.remove_prefix(2);
  }
  for (char c : path) out += c == '\\' ? '/' : c;
  return out;
}

}  // namespace zeti
