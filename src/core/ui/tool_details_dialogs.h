// The details dialogs of the tool windows: which toolbar buttons appear and which
// have a gap after them (120), which status fields appear (119), and the dial
// board's number block and sequence buttons with their bytes (118). Each applies its
// changes on "Ok!" (result 1); "Abbruch" (result 0) changes nothing.
#pragma once

#include <array>

#include "download/resource_file.h"
#include "platform/dialog_host.h"
#include "ui/tool_window_settings.h"

namespace zeti {

constexpr int kToolbarDetailsDialog = 120;
constexpr int kStatusDetailsDialog = 119;
constexpr int kDialDetailsDialog = 118;

// The check box of each toolbar button (the gap's box is 20 higher), in table order.
extern const std::array<int, kToolbarButtons> kToolbarDetailItems;
constexpr int kToolbarGapOffset = 20;
// 119: one check box per status field, 11901 to 11914.
constexpr int kStatusDetailFirst = 11901;
// 118: the number block, then per sequence button its check box and entry field.
constexpr int kDialDetailNumblock = 11801;
constexpr int dial_detail_check(int sequence) {
  return 11802 + 2 * sequence;
}
constexpr int dial_detail_entry(int sequence) {
  return 11803 + 2 * sequence;
}
constexpr int kDialDetailEntryMax = 31;

int toolbar_details_run(DialogHost& host, const ResourceFile& resources, ToolbarSettings& s);
int status_details_run(DialogHost& host, const ResourceFile& resources, StatusLineSettings& s);
int dial_details_run(DialogHost& host, const ResourceFile& resources, DialBoardSettings& s);

}  // namespace zeti
