// The six lamps of the status line and the line status bits they follow. A lamp is
// lit while its bit is set, TXD and THR while theirs are clear (they light while
// data is being written).
#pragma once

#include <cstdint>
#include <vector>

namespace zeti {

struct LampState {
  int item;  // 12204 to 12209
  bool lit;
  bool operator==(const LampState&) const = default;
};

// The lamps whose bits are among `changed`, with their state for `status`, in the
// order DSR, RI, TXD, THR, RXD, DCD.
std::vector<LampState> lamp_changes(uint16_t changed, uint16_t status);

// Every lamp with its state for `status` (for a status line that was just opened).
std::vector<LampState> lamp_states(uint16_t status);

}  // namespace zeti
