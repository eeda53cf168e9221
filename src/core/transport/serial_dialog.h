// The serial driver's settings dialog "Serielle Schnittstelle" (template 108): the
// port, rate, parity, data and stop bits as radio groups, and the device (10825) as a
// field with the serial devices present in its list; an empty device means the port.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_host.h"
#include "transport/transport_settings.h"

namespace zeti {

constexpr int kSerialDialog = 108;
constexpr int kSerialDialogStandard = 10813;
constexpr int kSerialDialogDevice = 10825;

// The dialog procedure: the groups and the field show `settings`, "Datex-J Standard"
// checks 2400 baud, N, 8 and 1; "Ok!" stores every group and the device (a device
// that is no absolute path is refused with a message box of `host`) and ends with
// kIdOk, "Abbruch" ends with kIdCancel and changes nothing. `devices` fill the list.
DialogProc serial_dialog_proc(DialogHost& host, SerialSettings& settings,
                              std::vector<std::string> devices);

}  // namespace zeti
