/*
 * Edits the tariff table in place and shows the cost meter's figures. The tariff manager copies
 * the table at Init and then writes each change straight into the live one, so showing another
 * tariff needs no saving step, and leaving without "Ok!" means copying back. Init therefore has to
 * come before the other events. Each dialog is split into an event function, which handles one
 * event, and a run function, which binds it to its data and its template.
 */
#include "ui/tariff_dialogs.h"

#include <cstdlib>
#include <string>

#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

// The items of a day row.
enum RowItem { kActive = 0, kFrom = 1, kTo = 2, kUnit = 3, kFee = 4 };

// The unit length of day 2 is item 13304 + 5 * 2 + 3 = 13317; read_field divides by 5 to get day
// and field back.
int row_item(int day, RowItem field) {
  return kTariffFirstRow + 5 * day + field;
}

// Decimal, as far as the text has digits; what is no number reads as 0, what does
// not fit 16 bits as the largest.
uint16_t read_number(const std::string& text) {
  // strtoul gives its largest value on overflow, so a very long number also ends at 65535; an
  // empty text gives 0.
  const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
  return static_cast<uint16_t>(value > 0xFFFF ? 0xFFFF : value);
}

TimeOfDay read_time(const std::string& text) {
  const DateTime t = parse_time(text);
  return {t.hour, t.minute, t.second};
}

void show_time(Dialog& dlg, int item, const TimeOfDay& t) {
  set_item_text(dlg, item, "%02d:%02d:%02d", t.hour, t.minute, t.second);
}

// Relies on v.shown being in range, which tariff_dialog_event checks before it stores a selection.
Tariff& shown_tariff(TariffView& v) {
  return (*v.table)[size_t(v.shown)];
}

void show_row(TariffView& v, Dialog& dlg, int day) {
  const TariffRow& row = shown_tariff(v).rows[size_t(day)];
  set_check(dlg, row_item(day, kActive), row.active ? 1 : 0);
  // An inactive row keeps its values, only disabled, and has them again when it is switched on.
  for (RowItem field : {kFrom, kTo, kUnit, kFee}) dlg.enable(row_item(day, field), row.active);
  show_time(dlg, row_item(day, kFrom), row.from);
  show_time(dlg, row_item(day, kTo), row.to);
  set_item_text(dlg, row_item(day, kUnit), "%u", unsigned(row.unit_duration));
  set_item_text(dlg, row_item(day, kFee), "%u", unsigned(row.service_fee));
}

void show_tariff(TariffView& v, Dialog& dlg) {
  const Tariff& t = shown_tariff(v);
  set_item_text(dlg, kTariffUnitPrice, "%u", unsigned(t.unit_price));
  set_item_text(dlg, kTariffServiceUnit, "%u", unsigned(t.service_unit));
  for (int day = 0; day < kDayTypes; ++day) show_row(v, dlg, day);
}

// A row field's text into the table; with `normalise` shown again in its normal form.
void read_field(TariffView& v, Dialog& dlg, int item, bool normalise) {
  const int day = (item - kTariffFirstRow) / 5;
  TariffRow& row = shown_tariff(v).rows[size_t(day)];
  const std::string text = dlg.item_text(item);
  switch ((item - kTariffFirstRow) % 5) {
    case kFrom: row.from = read_time(text); break;
    case kTo: row.to = read_time(text); break;
    case kUnit: row.unit_duration = read_number(text); break;
    case kFee: row.service_fee = read_number(text); break;
    default: return;
  }
  // Rewrites the whole row from the table, so a fee typed as 70000 comes back as 65535.
  if (normalise) show_row(v, dlg, day);
}

bool is_row_field(int item) {
  return item > kTariffFirstRow && item < kTariffFirstRow + 5 * kDayTypes &&
         (item - kTariffFirstRow) % 5 != kActive;
}

// "Ok!": what is typed in the shown tariff counts even where the focus has not left it.
void ok(TariffView& v, DialogHost& host, Dialog& dlg) {
  // Prices and check boxes are not read here, since their own events have already stored them.
  for (int day = 0; day < kDayTypes; ++day)
    for (RowItem field : {kFrom, kTo, kUnit, kFee}) read_field(v, dlg, row_item(day, field), false);
  // The whole table is passed, not just the shown tariff. On a problem the edits stay in it, and
  // "Abbruch" can still take them back.
  const std::string problem = tariff_table_check(*v.table);
  if (!problem.empty()) {
    host.message_box(problem, "Tarifmanager", {MessageBoxButtons::Ok, MessageBoxIcon::Warning, 0});
    return;  // the dialog stays open to mend it
  }
  dlg.end(kIdOk);
}

}  // namespace

bool tariff_dialog_event(TariffView& v, DialogHost& host, Dialog& dlg, const DialogEvent& e) {
  switch (e.kind) {
    case DialogEvent::Init:
      v.copy = *v.table;
      dlg.list_clear(kTariffList);
      for (int t = 1; t <= kTariffCount; ++t)
        dlg.list_add(kTariffList, "Tarif " + std::to_string(t));
      v.shown = 0;
      dlg.list_select(kTariffList, 0);
      show_tariff(v, dlg);
      return true;
    case DialogEvent::Close:
      *v.table = v.copy;
      dlg.end(kIdCancel);
      return true;
    case DialogEvent::Command: break;
    default: return false;
  }
  const int item = e.item;
  if (item == kTariffList && e.notification == kNotifyListSelChange) {
    const int selected = dlg.list_selection(kTariffList);
    if (selected >= 0 && selected < kTariffCount && selected != v.shown) {
      v.shown = selected;
      show_tariff(v, dlg);
    }
  } else if (item == kTariffUnitPrice && e.notification == kNotifyEditChange) {
    shown_tariff(v).unit_price = read_number(dlg.item_text(item));
  } else if (item == kTariffServiceUnit && e.notification == kNotifyEditChange) {
    shown_tariff(v).service_unit = read_number(dlg.item_text(item));
  } else if (is_row_field(item) &&
             (e.notification == kNotifyEditChange || e.notification == kNotifyKillFocus)) {
    // While the user types, the value is stored but the field is not rewritten, which would
    // replace a half-typed time; that waits until the focus leaves.
    read_field(v, dlg, item, e.notification == kNotifyKillFocus);
  } else if (item >= kTariffFirstRow && item < kTariffFirstRow + 5 * kDayTypes &&
             (item - kTariffFirstRow) % 5 == kActive && e.notification == kNotifyClicked) {
    const int day = (item - kTariffFirstRow) / 5;
    shown_tariff(v).rows[size_t(day)].active = dlg.check_state(item) != 0;
    show_row(v, dlg, day);
  } else if (item == kIdOk) {
    ok(v, host, dlg);
  } else if (item == kIdCancel) {
    *v.table = v.copy;
    dlg.end(kIdCancel);
  } else {
    // Also reached by known items with another notification, such as a list event that is no
    // selection change.
    return false;
  }
  return true;
}

int tariff_dialog_run(DialogHost& host, const ResourceFile& resources, TariffTable& table) {
  TariffView view;
  view.table = &table;
  // The procedure has its own TariffView, which changes from event to event, while view.table
  // still points at the caller's table; that table and the host have to outlive the dialog.
  return dialog_run(host, resources, kTariffDialog,
                    [view, &host](Dialog& dlg, const DialogEvent& e) mutable {
                      return tariff_dialog_event(view, host, dlg, e);
                    });
}

// Fills the fields once, at Init, so they keep the figures of that moment even if the meter runs
// on.
bool cost_dialog_event(const CostMeter& meter, Dialog& dlg, const DialogEvent& e) {
  if (e.kind == DialogEvent::Init) {
    const CostState& s = meter.state;
    const Tariff& tariff = cost_tariff(meter);
    const TariffRow& row = cost_row(meter);
    // Tariffs count from 0 in the state and from 1 on the screen.
    set_item_text(dlg, 13701, "%u", unsigned(s.tariff + 1));
    set_item_text(dlg, 13702, "%s", day_type_name(s.day_type));
    set_item_text(dlg, 13703, "%s", money_text(tariff.unit_price).c_str());
    set_item_text(dlg, 13707, "%s", money_text(row.service_fee).c_str());
    set_item_text(dlg, 13704, "%u s", unsigned(row.unit_duration));
    set_item_text(dlg, 13708, "%u s", unsigned(tariff.service_unit));
    set_item_text(dlg, 13705, "%u", s.phone_units);
    set_item_text(dlg, 13709, "%u", s.service_units);
    set_item_text(dlg, 13706, "%s", money_text(s.phone_cost).c_str());
    set_item_text(dlg, 13710, "%s", money_text(s.service_cost).c_str());
    return true;
  }
  // Nothing can be changed here, so Abbruch and the close box give the same result as "Ok!".
  if ((e.kind == DialogEvent::Command && (e.item == kIdOk || e.item == kIdCancel)) ||
      e.kind == DialogEvent::Close) {
    dlg.end(kIdOk);
    return true;
  }
  return false;
}

int cost_dialog_run(DialogHost& host, const ResourceFile& resources, const CostMeter& meter) {
  return dialog_run(host, resources, kCostDialog, [&meter](Dialog& dlg, const DialogEvent& e) {
    return cost_dialog_event(meter, dlg, e);
  });
}

}  // namespace zeti
