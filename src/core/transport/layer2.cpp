#include "transport/layer2.h"

#include <algorithm>
#include <cstring>

#include "transport/transport.h"

namespace zeti {

namespace {

void nothing(Transport&) {}
void no_receive(Transport&, LineBlock&, LineBlock&) {}

constexpr Layer2Protocol kProtocols[] = {
    {"NONE", nothing, nothing, nothing, no_receive, no_receive},
    {"BIH", nothing, nothing, bih_reset, bih_receive_step, bih_transmit_step},
    {"LY2", nothing, nothing, ly2_reset, ly2_receive_step, ly2_transmit_step},
    {"NUL", nothing, nothing, nothing, plain_receive_copy, plain_transmit_copy},
};

constexpr uint16_t kPlainTransmitMax = 128;

}  // namespace

const Layer2Protocol& layer2_protocol(uint8_t number) {
  return kProtocols[number <= kLayer2Nul ? number : 0];
}

void plain_receive_copy(Transport& t, LineBlock& received, LineBlock& presentation) {
  const uint8_t* from = received.data() + received.position;
  uint16_t count = std::min<uint16_t>(
      received.remaining(), static_cast<uint16_t>(presentation.limit - presentation.position));
  // On a videotex line in VT100 mode, 0x04 and 0x1F lead back to CEPT: the copy ends
  // before them. The switch is asked for only once everything before the byte has
  // reached the decoder (the byte comes first and nothing waits in the presentation
  // queue), so those bytes are still shown in VT100 mode.
  if (t.decoder && line_datexj(t) && t.decoder->terminal_mode == TerminalMode::Vt100) {
    for (uint16_t i = 0; i < count; ++i) {
      if (from[i] == 0x04 || from[i] == 0x1F) {
        count = i;
        if (i == 0 && t.presentation.empty() && presentation.position == 0)
          t.decoder->requested_mode = TerminalMode::Cept;
        break;
      }
    }
  }
  std::memcpy(presentation.data() + presentation.position, from, count);
  received.position = static_cast<uint16_t>(received.position + count);
  presentation.position = static_cast<uint16_t>(presentation.position + count);
  presentation.type = received.type;
}

void plain_transmit_copy(Transport&, LineBlock& send, LineBlock& transmit) {
  uint16_t count = std::min({send.remaining(), kPlainTransmitMax,
                             static_cast<uint16_t>(transmit.limit - transmit.position)});
  std::memcpy(transmit.data() + transmit.position, send.data() + send.position, count);
  send.position = static_cast<uint16_t>(send.position + count);
  transmit.position = static_cast<uint16_t>(transmit.position + count);
  transmit.type = send.type;
}

}  // namespace zeti
