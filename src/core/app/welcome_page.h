// The page the program shows itself when it starts without a recording to play: how
// to reach a centre over TCP/IP, dial, type INI and TER, and find the help.
#pragma once

#include <string>

#include "transport/transport_settings.h"

namespace zeti {

// The page as a CEPT stream (German, 40 columns, parallel attributes), naming the
// configured server. It ends with the cursor hidden at the start of row 21, so the
// modem's answers that follow (echo, "OK") land in the empty rows above the footer.
std::string welcome_page(const TcpSettings& tcp);

}  // namespace zeti
