// The tariff manager "Tarifmanager" (template 133), which edits the tariffs for the
// rest of the program run, and the cost details "Kosteninformation" (template 137)
// of the connection running or last ended.
//
// Tariff manager items: the list of the eight tariffs, the tariff's unit price and
// service unit, and for each day type k (0 Monday to 7 holiday) a check box
// (13304 + 5k) with the window's start and end, the unit length and the service fee
// (13305 to 13308 + 5k). Fields are read back when they change and shown in their
// normal form when they lose the focus; "Ok!" keeps the table unless it has
// overlapping windows or units of no time (a message box says which), "Abbruch"
// and the close box restore it as it was.
#pragma once

#include "calendar/tariffs.h"
#include "download/resource_file.h"
#include "platform/dialog_host.h"

namespace zeti {

enum : int {
  kTariffDialog = 133,
  kTariffList = 13301,
  kTariffServiceUnit = 13302,
  kTariffUnitPrice = 13303,
  kTariffFirstRow = 13304,  // the check box of Monday; a row has five items
  kCostDialog = 137,
};

struct TariffView {
  TariffTable* table = nullptr;
  TariffTable copy;  // the table as it was when the dialog opened
  int shown = 0;     // the tariff shown, 0 to 7
};

bool tariff_dialog_event(TariffView& view, DialogHost& host, Dialog& dlg, const DialogEvent& event);
int tariff_dialog_run(DialogHost& host, const ResourceFile& resources, TariffTable& table);

// Shows the cost state through its fields; "Ok!" closes it.
bool cost_dialog_event(const CostMeter& meter, Dialog& dlg, const DialogEvent& event);
int cost_dialog_run(DialogHost& host, const ResourceFile& resources, const CostMeter& meter);

}  // namespace zeti
