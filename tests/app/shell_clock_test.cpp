// The shell's seconds clock: taken from the local date and time at the first tick,
// advanced by the timer, taken again after a change of the system time.
#include <gtest/gtest.h>

#include "app/zeti.h"
#include "support/build_start_options.h"
#include "support/recording_main_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "ui/tariff_dialogs.h"

namespace {

struct FakeClock final : zeti::Clock {
  uint32_t ms = 5000;
  zeti::DateTime now{18, 12, 2026, 10, 0, 0};
  uint32_t milliseconds() override { return ms; }
  zeti::DateTime local_time() override { return now; }
};

struct ClockRig : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  FakeClock clock;
  zeti::Zeti z;
  void SetUp() override {
    z.window = &window;
    z.clock = &clock;
    zeti::StartOptions o = zeti_test::build_start_options(home.path());
    ASSERT_TRUE(zeti::zeti_start(z, o)) << z.message;
  }
  void TearDown() override { zeti::zeti_stop(z); }
  // Ticks of 42 ms; the local time moves on with the timer.
  void run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock.ms += 42;
      zeti::zeti_tick(z);
    }
  }
};

TEST_F(ClockRig, TheClockFollowsTheTimerAndShowsDateAndTime) {
  run(1);  // the clock is taken; its first second counts at the next tick
  EXPECT_EQ(window.texts_of(zeti::StatusField::Time), "");
  run(1);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Date), "18.12.2026");
  EXPECT_EQ(window.texts_of(zeti::StatusField::Time), "10:00:01");
  clock.now.second = 2;  // the system agrees with the timer
  run(24);               // 1008 ms
  EXPECT_EQ(window.texts_of(zeti::StatusField::Time), "10:00:02");
}

TEST_F(ClockRig, AChangedSystemTimeIsTakenAgain) {
  run(1);
  clock.now = {18, 12, 2026, 12, 30, 0};  // the user set the clock
  run(25);  // past the next second: the drift is seen, the clock taken again
  run(25);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Time).substr(0, 5), "12:30");
}

// The demo recording played from the first tick on; its first page waits for TER,
// so the line stays up. The system's time moves on with the timer.
struct DemoRig : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  FakeClock clock;
  zeti::Zeti z;
  uint32_t start = zeti::timestamp_of(clock.now);
  int32_t set_by = 0;                             // how far the user has set the system's clock
  virtual std::string ini() const { return ""; }  // a settings file to start with
  void SetUp() override {
    if (!ini().empty()) {
      ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini()));
    }
    z.window = &window;
    z.clock = &clock;
    z.dialogs = &dialogs;
    zeti::StartOptions o = zeti_test::build_start_options(home.path());
    o.play = ZETI_BUILD_DIR "/demo/ZETI0001.LOG";
    o.step_pages = true;
    ASSERT_TRUE(zeti::zeti_start(z, o)) << z.message;
  }
  void TearDown() override { zeti::zeti_stop(z); }
  void run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock.ms += 42;
      clock.now = zeti::datetime_from_timestamp(start + set_by + (clock.ms - 5000) / 1000);
      zeti::zeti_tick(z);
    }
  }
};

// The demo is online from the first tick on: its online time starts at zero, it is no
// copy of the clock.
TEST_F(DemoRig, TheOnlineTimeCountsFromTheConnection) {
  run(50);  // 2.1 s, three seconds counted
  ASSERT_TRUE(z.shell.online);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Time), "10:00:03");
  EXPECT_EQ(window.texts_of(zeti::StatusField::OnlineTime), "00:00:03");
}

// While the line is up the cost field shows the running total: a Friday morning
// charges 23 Pf a telephone unit of 6 minutes and 6 Pf a service minute.
TEST_F(DemoRig, TheCostRunsWhileOnline) {
  run(50);
  ASSERT_TRUE(z.shell.online);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Costs), "0.29");
  run(60 * 1000 / 42);
  EXPECT_EQ(window.texts_of(zeti::StatusField::OnlineTime), "00:01:03");
  EXPECT_EQ(window.texts_of(zeti::StatusField::Costs), "0.35");
  EXPECT_EQ(z.costs.state.service_units, 2u);
  // The cost field clicked: the details of the running call.
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    EXPECT_EQ(d.item_text(13702), "Freitag");
    EXPECT_EQ(d.item_text(13709), "2");
    EXPECT_EQ(d.item_text(13710), "0,12");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 12210);
  ASSERT_EQ(dialogs.dialogs.size(), 1u);
  EXPECT_EQ(dialogs.last_dialog()->template_number(), 137);
}

// A clock set back or forward during a call (as when summer time begins or ends)
// leaves the call's length and units as counted.
TEST_F(DemoRig, AClockSetDuringACallLeavesItsLengthAndCost) {
  run(50);
  ASSERT_TRUE(z.shell.online);
  for (int32_t step : {-3600, 7200}) {
    set_by += step;
    run(2 * 1000 / 42);
  }
  run(5 * 1000 / 42);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Time).substr(0, 5), "11:00");
  EXPECT_EQ(window.texts_of(zeti::StatusField::OnlineTime).substr(0, 7), "00:00:1");
  EXPECT_EQ(z.costs.state.service_units, 1u);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Costs), "0.29");
}

// The date field clicked: today's description in the message field.
TEST_F(DemoRig, TheDateFieldNamesTheDay) {
  clock.now = {24, 12, 2026, 10, 0, 0};
  zeti::zeti_command(z, 12211);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Message), "Donnerstag, 24.12.2026 Heiligabend");
}

// Tariffs written into the settings file by hand: one flat rate of 12 Pf a unit of
// 90 s and 3 Pf a service minute.
struct FlatTariff : DemoRig {
  std::string ini() const override {
    std::string text = "[TARIFE]\r\nTARIF1=12,60\r\n";
    for (const char* day : {"MO", "DI", "MI", "DO", "FR", "SA", "SO", "FT"})
      text += std::string("TARIF1.") + day + "=1,00:00:00,23:59:59,90,3\r\n";
    return text;
  }
};

TEST_F(FlatTariff, IsWhatTheCallCostsAndStaysInTheFileAsWritten) {
  run(50);
  ASSERT_TRUE(z.shell.online);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Costs), "0.15");
  // Changed in the tariff manager: for this run only.
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    d.type(zeti::kTariffUnitPrice, "50");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20077);
  EXPECT_EQ(z.costs.table[0].unit_price, 50);
  ASSERT_TRUE(zeti::zeti_save_settings(z));
  EXPECT_NE(zeti_test::read_file(home.file("ZETI.INI")).find("[TARIFE]\r\nTARIF1=12,60\r\n"),
            std::string::npos);
}

struct BrokenTariff : DemoRig {
  std::string ini() const override {
    return "[TARIFE]\r\nTARIF1=12,60\r\nTARIF1.MO=1,00:00:00,11:59:59,90,3\r\n";
  }
};

TEST_F(BrokenTariff, LeavesTheBuiltInTariffsWithANote) {
  bool told = false;
  for (const std::string& text : window.messages)
    told = told || text ==
                       "Tarife in ZETI.INI nicht verwendbar: Am Montag gilt um 12:00:00 kein "
                       "Tarif. Es gelten die eingebauten.";
  EXPECT_TRUE(told);
  run(50);
  EXPECT_EQ(window.texts_of(zeti::StatusField::Costs), "0.29") << "the built-in tariff 1";
  ASSERT_TRUE(zeti::zeti_save_settings(z));
  EXPECT_NE(zeti_test::read_file(home.file("ZETI.INI")).find(ini()), std::string::npos)
      << "kept for the user to mend";
}

}  // namespace
