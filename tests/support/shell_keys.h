// A key pressed and released on the main window, with Shift held around it if asked.
#pragma once

#include "app/zeti.h"

namespace zeti_test {

inline void press_key(zeti::Zeti& z, int virtual_key, bool shift = false) {
  if (shift) zeti::zeti_key(z, 16, 0);
  zeti::zeti_key(z, virtual_key, 0);
  zeti::zeti_key(z, virtual_key, zeti::kKeyDataReleased);
  if (shift) zeti::zeti_key(z, 16, zeti::kKeyDataReleased);
}

}  // namespace zeti_test
