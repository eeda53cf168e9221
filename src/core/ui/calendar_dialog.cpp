#include "ui/calendar_dialog.h"

#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

constexpr int kGridDays = 42;

// Owner-drawn day buttons: "foreground,background|day" in palette indexes.
constexpr int kOtherMonthBackground = 7, kSelectedBackground = 14, kMonthBackground = 16;
constexpr int kNonWorkingText = 15, kNamedText = 12, kPlainText = 0;

// Today as the calendar can show it: the date alone, a year outside the range taken
// as the calendar takes it.
DateTime date_only(const DateTime& d) {
  return date_from_day_number(day_number(d));
}

// The same day of another month, the last day of that month where it is shorter.
DateTime in_month(const DateTime& d, int month, int year) {
  const int last = days_in_month(month, year);
  return {static_cast<uint8_t>(d.day > last ? last : d.day), static_cast<uint8_t>(month),
          static_cast<uint16_t>(year)};
}

// The date of a grid cell. Outside the calendar's range lie only 31 December 1979
// (before January 1980) and the first days of January 2116 (after December 2115):
// they are shown without flags and cannot be selected.
bool grid_date(const CalendarView& v, int cell, DateTime& d) {
  const int64_t number = v.grid_first + cell;
  const int64_t last = day_number({31, 12, kLastYear});
  if (number < 0) {
    d = {static_cast<uint8_t>(32 + number), 12, kFirstYear - 1};
    return false;
  }
  if (number > last) {
    d = {static_cast<uint8_t>(number - last), 1, kLastYear + 1};
    return false;
  }
  d = date_from_day_number(static_cast<uint32_t>(number));
  return true;
}

void show(CalendarView& v, Dialog& dlg) {
  const DateTime first{1, v.selected.month, v.selected.year};
  const int weekday = weekday_of(first);
  v.grid_first = int64_t{day_number(first)} - (weekday == 0 ? 7 : weekday);
  set_item_text(dlg, kCalendarDescription, "%s", day_description(*v.days, v.selected).c_str());
  DateTime d;
  grid_date(v, 0, d);
  set_item_text(dlg, kCalendarPreviousMonth, "%02d.%04d", d.month, d.year);
  grid_date(v, kGridDays, d);  // the day after the grid
  set_item_text(dlg, kCalendarNextMonth, "%02d.%04d", d.month, d.year);
  const uint32_t selected = day_number(v.selected);
  for (int i = 0; i < kGridDays; ++i) {
    const bool in_range = grid_date(v, i, d);
    const uint8_t flags = in_range ? day_flags(*v.days, d) : 0;
    const int fg = flags & kDayNonWorking ? kNonWorkingText
                   : flags & kDayNamed    ? kNamedText
                                          : kPlainText;
    const bool is_selected = in_range && day_number(d) == selected;
    const int bg = is_selected                               ? kSelectedBackground
                   : in_range && d.month == v.selected.month ? kMonthBackground
                                                             : kOtherMonthBackground;
    set_item_text(dlg, kCalendarFirstDay + i, "%d,%d|%d", fg, bg, d.day);
    if (is_selected) dlg.focus(kCalendarFirstDay + i);
  }
}

void turn_month(CalendarView& v, int step) {
  int month = v.selected.month + step, year = v.selected.year;
  if (month < 1) month = 12, --year;
  if (month > 12) month = 1, ++year;
  if (year < kFirstYear || year > kLastYear) return;
  v.selected = in_month(v.selected, month, year);
}

}  // namespace

bool calendar_dialog_event(CalendarView& v, Dialog& dlg, const DialogEvent& e) {
  if (e.kind == DialogEvent::Init) {
    v.selected = date_only(v.clock->local_time());
    show(v, dlg);
    return true;
  }
  if (e.kind == DialogEvent::Close) {
    dlg.end(kIdOk);
    return true;
  }
  if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
  DateTime d;
  if (e.item >= kCalendarFirstDay && e.item < kCalendarFirstDay + kGridDays) {
    if (grid_date(v, e.item - kCalendarFirstDay, d)) v.selected = d;
  } else if (e.item == kCalendarToday) {
    v.selected = date_only(v.clock->local_time());
  } else if (e.item == kCalendarPreviousMonth) {
    turn_month(v, -1);
  } else if (e.item == kCalendarNextMonth) {
    turn_month(v, 1);
  } else if (e.item == kIdOk || e.item == kIdCancel) {
    dlg.end(kIdOk);
    return true;
  } else {
    return false;
  }
  show(v, dlg);
  return true;
}

DialogProc calendar_dialog_proc(DayTable& days, Clock& clock) {
  CalendarView view;
  view.days = &days;
  view.clock = &clock;
  return [view](Dialog& dlg, const DialogEvent& e) mutable {
    return calendar_dialog_event(view, dlg, e);
  };
}

int calendar_dialog_run(DialogHost& host, const ResourceFile& resources, DayTable& days,
                        Clock& clock) {
  return dialog_run(host, resources, kCalendarDialog, calendar_dialog_proc(days, clock));
}

}  // namespace zeti
