// The calendar, the tariff manager and the cost details on the test host, with the
// program's own templates.
#include <gtest/gtest.h>

#include <string>

#include "support/test_dialog_host.h"
#include "ui/calendar_dialog.h"
#include "ui/tariff_dialogs.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// A clock that stands still at a date set by the test, so "today" does not depend on the day the
// tests run.
struct FixedClock final : zeti::Clock {
  zeti::DateTime now;
  uint32_t milliseconds() override { return 0; }
  zeti::DateTime local_time() override { return now; }
};

struct CalendarDialogs : ::testing::Test {
  zeti::ResourceFile res;
  TestDialogHost host;
  zeti::DayTable days;
  FixedClock clock;
  void SetUp() override { ASSERT_TRUE(zeti_test::load_program_resources(res)); }
  // Runs the calendar on `today`, lets `script` work it and closes it with "Ok!".
  void calendar(zeti::DateTime today, std::function<void(TestDialog&)> script) {
    clock.now = today;
    // The script is captured by value, so the stored handler holds its own copy.
    host.on_modal([script](TestDialog& d) {
      script(d);
      d.click(zeti::kIdOk);
    });
    EXPECT_EQ(zeti::calendar_dialog_run(host, res, days, clock), zeti::kIdOk);
  }
};

// The raw caption of a grid cell, "text colour,background|day". Cells count from 0 to 41, six
// weeks beginning on a Monday. In these tests background 16 is the shown month, 7 a neighbouring
// one and 14 the selected today; text 15 marks a non-working day and 12 a named working day.
std::string day(TestDialog& d, int index) {
  return d.item_text(zeti::kCalendarFirstDay + index);
}

TEST_F(CalendarDialogs, AJanuaryBeginsWithDaysOfDecemberInTheirOwnColours) {
  calendar({18, 1, 1994, 9, 30, 0}, [](TestDialog& d) {
    // 1 January 1994 is a Saturday: the grid begins on Monday 27 December 1993.
    EXPECT_EQ(day(d, 0), "0,7|27");  // a working day of another month
    EXPECT_EQ(day(d, 5), "15,16|1") << "Neujahr";
    EXPECT_EQ(day(d, 6), "15,16|2") << "a Sunday";
    EXPECT_EQ(day(d, 7), "0,16|3");
    // 1 January is a Saturday and has cell 5, so the 18th has cell 5 + 17 = 22.
    EXPECT_EQ(day(d, 22), "0,14|18") << "today, selected";
    EXPECT_EQ(d.focused_item(), zeti::kCalendarFirstDay + 22);
    // The last cell is 36 days after 1 January, which is 6 February.
    EXPECT_EQ(day(d, 41), "15,7|6") << "Sunday 6 February";
    EXPECT_EQ(d.item_text(zeti::kCalendarPreviousMonth), "12.1993");
    EXPECT_EQ(d.item_text(zeti::kCalendarNextMonth), "02.1994");
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 18.01.1994 ");
  });
  calendar({10, 1, 1995}, [](TestDialog& d) {
    // 1 January 1995 is a Sunday; the grid starts with 26 December, non-working.
    EXPECT_EQ(day(d, 0), "15,7|26");
  });
  calendar({10, 5, 1993}, [](TestDialog& d) {
    // 1 May 1993 is a Saturday; the 15 July of that year a Thursday, named only.
    d.click(zeti::kCalendarNextMonth);
    d.click(zeti::kCalendarNextMonth);
    // 1 July 1993 is a Thursday and has cell 3, so the 15th has cell 3 + 14 = 17. It has a name
    // but stays a working day, hence colour 12 and not 15.
    EXPECT_EQ(day(d, 17), "12,16|15");
    d.click(zeti::kCalendarFirstDay + 17);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription),
              "Donnerstag, 15.07.1993 Konrad's Geburtstag");
  });
}

TEST_F(CalendarDialogs, DaysMonthsAndTodayByClicks) {
  calendar({31, 3, 1995}, [](TestDialog& d) {
    // Clicking a day of a neighbouring month selects it and turns the grid to that month, as the
    // label of the button for the month before shows.
    d.click(zeti::kCalendarFirstDay + 1);  // Tuesday 28 February, in the month before
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 28.02.1995 ");
    EXPECT_EQ(d.item_text(zeti::kCalendarPreviousMonth), "01.1995");
    d.click(zeti::kCalendarNextMonth);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 28.03.1995 ");
    d.click(zeti::kCalendarNextMonth);  // the 28th is kept
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Freitag, 28.04.1995 ");
    d.click(zeti::kCalendarToday);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Freitag, 31.03.1995 ");
    // Stepping from the 31st to a shorter month takes that month's last day, here the 28th.
    d.click(zeti::kCalendarPreviousMonth);  // no 31 February: its last day
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 28.02.1995 ");
    // The 28th stays from here on: the 31st that was cut is not remembered, although January and
    // December would have it.
    for (int i = 0; i < 2; ++i) d.click(zeti::kCalendarPreviousMonth);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Mittwoch, 28.12.1994 ");
    for (int i = 0; i < 12; ++i) d.click(zeti::kCalendarNextMonth);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Donnerstag, 28.12.1995 ");
    // 1 December 1995 is a Friday in cell 4, so the last cell is 37 days later, 7 January.
    d.click(zeti::kCalendarFirstDay + 41);  // 7 January 1996, the month after
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Sonntag, 07.01.1996 ");
  });
}

TEST_F(CalendarDialogs, TheRangeEndsInJanuary1980AndDecember2115) {
  calendar({15, 1, 1980}, [](TestDialog& d) {
    // At the end of the range the button does nothing, although it still shows the label 12.1979.
    d.click(zeti::kCalendarPreviousMonth);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 15.01.1980 ");
    EXPECT_EQ(day(d, 0), "0,7|31") << "31 December 1979, outside the range";
    // 1 January 1980 is a Tuesday, so one cell of 1979 comes before it. That cell is drawn but
    // cannot be selected.
    EXPECT_EQ(day(d, 1), "15,16|1");
    EXPECT_EQ(d.item_text(zeti::kCalendarPreviousMonth), "12.1979");
    d.click(zeti::kCalendarFirstDay);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 15.01.1980 ") << "not selectable";
  });
  calendar({24, 12, 2115}, [](TestDialog& d) {
    d.click(zeti::kCalendarNextMonth);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 24.12.2115 Heiligabend");
    // 1 December 2115 is a Sunday: the grid ends on Sunday 5 January 2116.
    EXPECT_EQ(day(d, 36), "12,16|31") << "Silvester, a Tuesday";
    // Days outside the range get the plain colours: neither New Year's Day nor Sunday 5 January is
    // marked as non-working here, unlike the same kinds of day inside the range.
    EXPECT_EQ(day(d, 37), "0,7|1");
    EXPECT_EQ(day(d, 41), "0,7|5");
    EXPECT_EQ(d.item_text(zeti::kCalendarNextMonth), "01.2116");
    d.click(zeti::kCalendarFirstDay + 41);
    EXPECT_EQ(d.item_text(zeti::kCalendarDescription), "Dienstag, 24.12.2115 Heiligabend");
  });
}

// The table is a member with an initializer, and the framework builds a new fixture for each test,
// so edits made in one test do not reach the next.
struct TariffDialogs : CalendarDialogs {
  zeti::TariffTable table = zeti::tariff_builtin();
};

// Control number of a field in a tariff row. A row has five controls: 0 is the check box, 1 the
// start, 2 the end, 3 the unit duration and 4 the service fee. Days count from 0 for Monday, so
// Tuesday's start is row(1, 1) = kTariffFirstRow + 6.
int row(int day, int field) {
  return zeti::kTariffFirstRow + 5 * day + field;
}

TEST_F(TariffDialogs, ShowsTheTariffsAndKeepsEditsOnOk) {
  host.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.list_count(zeti::kTariffList), 8);
    EXPECT_EQ(d.list_text(zeti::kTariffList, 7), "Tarif 8");
    EXPECT_EQ(d.item_text(zeti::kTariffUnitPrice), "23");
    EXPECT_EQ(d.item_text(zeti::kTariffServiceUnit), "60");
    EXPECT_EQ(d.check_state(row(0, 0)), 1);
    EXPECT_EQ(d.item_text(row(0, 1)), "08:00:00");
    EXPECT_EQ(d.item_text(row(0, 2)), "17:59:59");
    EXPECT_EQ(d.item_text(row(0, 3)), "360");
    EXPECT_EQ(d.item_text(row(7, 4)), "2");
    // Without this the Ok! below would be refused, because tariff 3 is given the time from 08:00
    // to 08:30 on the same day.
    d.click(row(1, 0));  // tariff 1 no longer on Tuesdays, which leaves 08:00 to 17:59 free
    EXPECT_FALSE(d.enabled(row(1, 1)));
    // Changing the selection must keep the edit just made to tariff 1, which is checked in the
    // table after the run.
    d.select(zeti::kTariffList, 2);  // tariff 3: all rows inactive, their fields greyed
    EXPECT_EQ(d.item_text(zeti::kTariffUnitPrice), "0");
    EXPECT_FALSE(d.enabled(row(1, 1)));
    d.click(row(1, 0));  // Tuesday on
    EXPECT_TRUE(d.enabled(row(1, 1)));
    // Typing alone does not reformat the field. The notification that the focus has left it does,
    // and a lone 8 is read as the hour.
    d.type(row(1, 1), "8");
    EXPECT_EQ(d.item_text(row(1, 1)), "8") << "shown as typed while the focus stays";
    d.send_command(row(1, 1), zeti::kNotifyKillFocus);
    EXPECT_EQ(d.item_text(row(1, 1)), "08:00:00");
    // Four digits are read as hours and minutes, so 0830 becomes 08:30:00.
    d.type(row(1, 2), "0830");
    d.send_command(row(1, 2), zeti::kNotifyKillFocus);
    EXPECT_EQ(d.item_text(row(1, 2)), "08:30:00");
    d.type(row(1, 3), "abc");
    d.send_command(row(1, 3), zeti::kNotifyKillFocus);
    EXPECT_EQ(d.item_text(row(1, 3)), "0") << "no number reads as 0";
    d.type(row(1, 3), "90");
    // No focus notification follows these last edits, so Ok! itself has to read the fields. 99999
    // does not fit 16 bits and is stored as 65535.
    d.type(row(1, 4), "99999");  // typed, then Ok! at once: it counts too
    d.type(zeti::kTariffServiceUnit, "30");
    d.type(zeti::kTariffUnitPrice, "12");
    d.click(zeti::kIdOk);
  });
  ASSERT_EQ(zeti::tariff_dialog_run(host, res, table), zeti::kIdOk);
  EXPECT_FALSE(table[0].rows[1].active);
  const zeti::TariffRow& r = table[2].rows[1];
  EXPECT_TRUE(r.active);
  EXPECT_EQ(r.from.hour, 8);
  EXPECT_EQ(r.to.minute, 30);
  EXPECT_EQ(r.unit_duration, 90);
  EXPECT_EQ(r.service_fee, 65535);
  EXPECT_EQ(table[2].service_unit, 30);
  EXPECT_EQ(table[2].unit_price, 12);
}

TEST_F(TariffDialogs, OkRefusesOverlapsAndCancelRestoresTheTable) {
  host.on_modal([](TestDialog& d) {
    d.select(zeti::kTariffList, 2);
    d.type(zeti::kTariffServiceUnit, "60");
    d.click(row(0, 0));
    // Tariff 1 runs until 17:59:59 on Mondays, so the time from 17 to 19 meets it. The first
    // second they share, 17:00:00, is the one named in the message.
    d.type(row(0, 1), "17");
    d.type(row(0, 2), "19");
    d.type(row(0, 3), "60");
    d.click(zeti::kIdOk);
    EXPECT_FALSE(d.ended()) << "the overlap is to be mended first";
    // By now the refused values stand in the fields, and Cancel has to bring back the table as it
    // was when the dialog opened.
    d.click(zeti::kIdCancel);
  });
  EXPECT_EQ(zeti::tariff_dialog_run(host, res, table), zeti::kIdCancel);
  ASSERT_EQ(host.boxes.size(), 1u);
  // The literal is split after \xfc because the b that follows is a hex digit and would be taken
  // into the escape.
  EXPECT_EQ(host.boxes[0].text,
            "Tarif 1 und Tarif 3 \xfc"
            "berschneiden sich am Montag um 17:00:00.");
  EXPECT_EQ(host.boxes[0].caption, "Tarifmanager");
  // Row and service unit are back at their values from before the run: inactive and 0.
  EXPECT_FALSE(table[2].rows[0].active);
  EXPECT_EQ(table[2].service_unit, 0);
  // Edits given up with the close box are restored too.
  host.on_modal([](TestDialog& d) {
    d.type(zeti::kTariffUnitPrice, "99");
    d.close();
  });
  zeti::tariff_dialog_run(host, res, table);
  EXPECT_EQ(table[0].unit_price, 23);
}

TEST_F(CalendarDialogs, TheCostDetailsShowTheState) {
  zeti::CostMeter meter;
  zeti::cost_start(meter, zeti::timestamp_of({16, 12, 2026, 20, 0, 0}));
  // 61 seconds begin the first unit of 480 s and the second service unit of 60 s. A begun unit
  // counts in full, so the fields show 1 unit for 0,23 and 2 service units at 0,02, together 0,04.
  zeti::cost_seconds(meter, meter.state.start + 61);
  host.on_modal([](TestDialog& d) {
    const std::pair<int, const char*> fields[] = {
        {13701, "2"},    {13702, "Mittwoch"}, {13703, "0,23"}, {13707, "0,02"}, {13704, "480 s"},
        {13708, "60 s"}, {13705, "1"},        {13709, "2"},    {13706, "0,23"}, {13710, "0,04"},
    };
    // The control number is added to the message, since the loop would otherwise not tell which
    // field differs.
    for (const auto& [item, text] : fields) EXPECT_EQ(d.item_text(item), text) << item;
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(zeti::cost_dialog_run(host, res, meter), zeti::kIdOk);
}

}  // namespace
