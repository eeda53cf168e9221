// The style and identifier names a resource script may use, with their values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zeti_rc16 {

std::optional<int64_t> rc_constant(std::string_view name);

}  // namespace zeti_rc16
