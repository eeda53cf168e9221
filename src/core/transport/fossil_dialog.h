// The FOSSIL driver's settings dialog "Fossil-Treiber" (template 115): the port, rate,
// parity, data and stop bits as radio groups, what the driver on the chosen port tells
// about itself, and whether it is an ISDN driver.
#pragma once

#include "platform/dialog_host.h"

namespace zeti {

struct Transport;

constexpr int kFossilDialog = 115;
constexpr int kFossilDialogStandard = 11518;
constexpr int kFossilDialogIdentification = 11523;
constexpr int kFossilDialogIsdn = 11524;
constexpr int kFossilDialogRelease = 11525;
constexpr int kFossilDialogVersion = 11526;
constexpr int kFossilDialogReceive = 11531;
constexpr int kFossilDialogTransmit = 11535;
constexpr int kFossilDialogBaud = 11517;

// The dialog procedure over t.settings.fossil and the driver t.fossil. Opening it and
// each port click release the driver and search it again on the port shown; a port
// click stores PORT at once (even when the dialog is cancelled). "Datex-J Standard"
// checks 2400 baud (unless ISDN is set), N, 8 and 1; "Ok!" stores the groups and the
// ISDN box and ends with kIdOk; "Abbruch" ends with kIdCancel.
DialogProc fossil_dialog_proc(Transport& t);

}  // namespace zeti
