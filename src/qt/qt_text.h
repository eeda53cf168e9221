// Texts cross between the core (cp1252 bytes) and Qt (Unicode) only here.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "ui/cp1252.h"

namespace zeti_qt {

inline QString from_cp1252(std::string_view text) {
  return QString::fromStdString(zeti::cp1252_to_utf8(text));
}

// Characters cp1252 lacks become '?'.
inline std::string to_cp1252(const QString& text) {
  std::string out;
  for (char32_t cp : text.toUcs4()) {
    const int b = zeti::cp1252_from_code_point(cp);
    out.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return out;
}

}  // namespace zeti_qt
