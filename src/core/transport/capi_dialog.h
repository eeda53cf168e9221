// The ISDN driver's settings dialog "COMMON-ISDN-API" (template 106): what the
// installed CAPI reports (manufacturer, version, serial number, or that there is
// none), section ISDNCAPI as fields, lists and the info-mask check boxes, and
// "&Datex-J Standard" for the values the videotex service needs.
#pragma once

#include <string>

#include "platform/dialog_host.h"
#include "transport/isdn_capi_driver.h"
#include "transport/isdn_capi_settings.h"

namespace zeti {

constexpr int kCapiDialog = 106;
constexpr int kCapiDialogB2 = 10601;
constexpr int kCapiDialogConnections = 10602;
constexpr int kCapiDialogBlocks = 10603;
constexpr int kCapiDialogLength = 10604;
constexpr int kCapiDialogB3 = 10605;
constexpr int kCapiDialogBChannel = 10606;
constexpr int kCapiDialogController = 10607;
constexpr int kCapiDialogStandard = 10608;
constexpr int kCapiDialogCause = 10609;
constexpr int kCapiDialogCharging = 10610;
constexpr int kCapiDialogDate = 10611;
constexpr int kCapiDialogDisplay = 10612;
constexpr int kCapiDialogState = 10613;
constexpr int kCapiDialogUserToUser = 10614;
constexpr int kCapiDialogManufacturer = 10615;
constexpr int kCapiDialogMessages = 10616;
constexpr int kCapiDialogSerial = 10617;
constexpr int kCapiDialogService = 10618;
constexpr int kCapiDialogServiceAdd = 10619;
constexpr int kCapiDialogEaz = 10620;
constexpr int kCapiDialogVersion = 10621;

// What the dialog shows of the CAPI.
struct CapiIdentity {
  bool installed = false;
  std::string manufacturer, version, serial_number;
};

// What the driver's binding reports now.
CapiIdentity capi_identity(IsdnCapi& driver);

// The dialog procedure: "Ok!" checks every number (a message box of `host` names the
// range of a bad one and the field gets the focus), stores all fields and ends with
// kIdOk; "Abbruch" ends with kIdCancel and changes nothing.
DialogProc capi_dialog_proc(DialogHost& host, IsdnCapiSettings& settings, CapiIdentity identity);

}  // namespace zeti
