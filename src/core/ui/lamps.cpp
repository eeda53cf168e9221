/*
 * Turns line status bits into lamp states by walking one table, whose row order is the order of
 * the result.
 */
#include "ui/lamps.h"

#include "transport/line_status.h"

namespace zeti {

namespace {

struct Lamp {
  int item;
  uint16_t bit;
  bool lit_when_set;
};
constexpr Lamp kLamps[] = {
    {12204, kStatusDsr, true},
    {12206, kStatusRing, true},
    {12207, kStatusTransmitterEmpty, false},
    {12208, kStatusHoldingEmpty, false},
    {12209, kStatusDataReady, true},
    {12205, kStatusDcd, true},
};

}  // namespace

std::vector<LampState> lamp_changes(uint16_t changed, uint16_t status) {
  std::vector<LampState> out;
  // With kStatusTransmitterEmpty clear the comparison is false == false, so TXD is lit; with it
  // set, TXD is dark.
  for (const Lamp& l : kLamps)
    if (changed & l.bit) out.push_back({l.item, ((status & l.bit) != 0) == l.lit_when_set});
  return out;
}

std::vector<LampState> lamp_states(uint16_t status) {
  return lamp_changes(0xFFFF, status);
}

}  // namespace zeti
