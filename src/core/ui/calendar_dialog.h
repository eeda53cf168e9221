// The dialog "Kalender" (template 105): a month as a grid of six weeks, Monday
// first, that always begins with some days of the month before. Each day is an
// owner-drawn button coloured by its own date's flags (non-working, named); the
// selected day is highlighted and described below the grid. The two buttons above
// the grid name the months before and after and turn to them; "&Heute" comes back to
// today. Nothing is stored.
#pragma once

#include <cstdint>

#include "calendar/holidays.h"
#include "download/resource_file.h"
#include "platform/clock.h"
#include "platform/dialog_host.h"

namespace zeti {

enum : int {
  kCalendarDialog = 105,
  kCalendarFirstDay = 10501,  // to 10542, six rows of seven days
  kCalendarToday = 10543,     // "&Heute"
  kCalendarDescription = 10544,
  kCalendarNextMonth = 10545,
  kCalendarPreviousMonth = 10546,
};

struct CalendarView {
  DayTable* days = nullptr;
  Clock* clock = nullptr;  // today
  DateTime selected;
  int64_t grid_first = 0;  // the day number of the Monday the grid begins with
};

bool calendar_dialog_event(CalendarView& view, Dialog& dlg, const DialogEvent& event);
DialogProc calendar_dialog_proc(DayTable& days, Clock& clock);
int calendar_dialog_run(DialogHost& host, const ResourceFile& resources, DayTable& days,
                        Clock& clock);

}  // namespace zeti
