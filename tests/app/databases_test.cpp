// The databases through the shell: the page on screen registered for the speed dial
// (the database created on the first use), its sorted list, an entry found by typing
// its beginning and the macro written for it, a registered page called on a centre; the list edited
// and entries deleted
// ("Kurzwahl bearbeiten"), the deleted ones in no list; the address book from the
// menu, an entry added by another program found by its beginning, its sort field
// kept in the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/zeti.h"
#include "db/dbf.h"
#include "decoder/page_ops.h"
#include "session/address_book.h"
#include "session/macro_files.h"
#include "session/macro_tick.h"
#include "session/speed_dial.h"
#include "support/build_start_options.h"
#include "support/cept_bytes.h"
#include "support/loopback_session.h"
#include "support/recording_main_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

using zeti_test::TestDialog;

struct Databases : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  void SetUp() override {
    z.window = &window;
    z.dialogs = &dialogs;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
    settle();
  }
  void TearDown() override { zeti::zeti_stop(z); }
  void settle() {
    for (int i = 0; i < 400 && zeti::macro_running(z.session); ++i) zeti::zeti_tick(z);
    ASSERT_FALSE(zeti::macro_running(z.session));
  }
  void register_page(const char* name, const char* region, const char* page) {
    dialogs.on_modal([=](TestDialog& d) {
      d.type(zeti::kSpeedDialRegisterName, name);
      d.type(zeti::kSpeedDialRegisterRegion, region);
      d.type(zeti::kSpeedDialRegisterPage, page);
      d.click(zeti::kIdOk);
    });
    zeti::zeti_command(z, 20023);
  }
  std::string macro() const { return zeti_test::read_file(home.file("MAKRO/KURZWAHL.MAK")); }
  // The entries of a list as shown.
  static std::vector<std::string> entries(TestDialog& d, int list) {
    std::vector<std::string> out;
    for (int i = 0; i < d.list_count(list); ++i) out.push_back(d.list_text(list, i));
    return out;
  }
  using Texts = std::vector<std::string>;
};

TEST_F(Databases, APageRegisteredIsFoundInTheSortedListAndCalledByAMacro) {
  // The first use asks to create the database; the welcome page's title is proposed
  // without its blanks.
  dialogs.answer(zeti::kIdYes);
  std::string proposed;
  dialogs.on_modal([&](TestDialog& d) {
    proposed = d.item_text(zeti::kSpeedDialRegisterName);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialRegisterRegion), "00");
    d.type(zeti::kSpeedDialRegisterName, "Wetter f\xfcr heute");
    d.type(zeti::kSpeedDialRegisterPage, "20000");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20023);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Kurzwahldatenbank neu anlegen ?");
  EXPECT_EQ(dialogs.boxes[0].caption, "KURZWAHL");
  EXPECT_FALSE(proposed.empty());
  EXPECT_EQ(proposed.find(' '), std::string::npos) << proposed;
  EXPECT_EQ(proposed.rfind("Zeti", 0), 0u) << proposed;
  register_page("Bahnauskunft", "12", "1188#");
  register_page("Aktuelles", "00", "333");

  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_open(errors, home.file("KURZWAHL.DBF"), 1, zeti::DbfAccess::ReadOnly);
  ASSERT_TRUE(db) << errors.text;
  ASSERT_EQ(zeti::dbf_record_count(db), 3u);
  EXPECT_EQ(zeti::dbf_get_field(db, 0), "Wetter f\x81r heute") << "stored in the DOS set";
  zeti::dbf_close(db);

  dialogs.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kSpeedDialCount), "3 Eintr\xe4ge");
    ASSERT_EQ(d.list_count(zeti::kSpeedDialList), 3);
    EXPECT_EQ(d.list_text(zeti::kSpeedDialList, 0), "Aktuelles");
    EXPECT_EQ(d.list_text(zeti::kSpeedDialList, 1), "Bahnauskunft");
    EXPECT_EQ(d.list_text(zeti::kSpeedDialList, 2), "Wetter f\xfcr heute");
    d.select(zeti::kSpeedDialList, 1);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialRegion), "12");
    EXPECT_EQ(d.item_text(zeti::kSpeedDialPage), "1188#");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20022);
  EXPECT_EQ(macro(),
            "CONNECT\r\nWAIT LOG\r\nCLEAR DCT\r\nSEND INI,\"712\",TER\r\nWAIT DCT\r\n"
            "SEND \"19\"\r\nWAIT DCT\r\nSEND INI,\"1188#\",TER\r\n");
  EXPECT_TRUE(zeti::macro_running(z.session));
  EXPECT_STREQ(z.session.speed_dial.lastmarked, "Bahnauskunft");
  zeti::macro_close(z.session.macro);  // the call itself is not the subject here
  settle();

  // The next opening shows the entry again; sorted by page, it calls the page alone.
  dialogs.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.list_selection(zeti::kSpeedDialList), 1);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialName), "Bahnauskunft");
    d.select(zeti::kSpeedDialSortField, 2);
    EXPECT_EQ(d.list_text(zeti::kSpeedDialList, 0), "1188#");
    EXPECT_EQ(d.list_text(zeti::kSpeedDialList, 2), "333");
    d.select(zeti::kSpeedDialList, 1);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialName), "Wetter f\xfcr heute");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20022);
  EXPECT_TRUE(std::filesystem::exists(home.file("KURZWAHL.X02"))) << "the page's index saved";
  EXPECT_EQ(macro(), "CONNECT\r\nWAIT LOG\r\nCLEAR DCT\r\nSEND INI,\"20000\",TER\r\n");
  EXPECT_NE(zeti_test::read_file(home.file("ZETI.INI")).find("[KURZWAHL]"), std::string::npos);
  EXPECT_TRUE(window.enabled[20022]);
  EXPECT_TRUE(window.enabled[20023]);
}

// Typing into the list of "Kurzwahl ausführen" finds an entry by its beginning:
// each character extends the prefix, Backspace shortens it, and a selection makes
// the next character start a new one.
TEST_F(Databases, TypingIntoTheSpeedDialListFindsTheEntryByItsBeginning) {
  dialogs.answer(zeti::kIdYes);
  register_page("Wetter", "00", "20000");
  register_page("Berlin", "00", "3030");
  register_page("Bahnauskunft", "12", "1188#");
  register_page("Aktuelles", "00", "333");
  dialogs.on_modal([](TestDialog& d) {
    const int list = zeti::kSpeedDialList;
    auto shown = [&] { return d.item_text(zeti::kSpeedDialName); };
    struct Key {
      unsigned character;
      bool taken;
      int selected;
      const char* name;
    } keys[] = {
        {'b', true, 1, "Bahnauskunft"},
        {'E', true, 2, "Berlin"},
        {zeti::kCharBackspace, true, 1, "Bahnauskunft"},
        {zeti::kCharBackspace, true, 0, "Aktuelles"},   // the empty prefix: the first
        {zeti::kCharBackspace, false, 0, "Aktuelles"},  // nothing left to remove
        {0x20AC + 0x100, false, 0, "Aktuelles"},        // not a Windows character
        {'w', true, 3, "Wetter"},
    };
    for (const Key& k : keys) {
      SCOPED_TRACE(k.character);
      EXPECT_EQ(d.type_key(list, k.character), k.taken);
      EXPECT_EQ(d.list_selection(list), k.selected);
      EXPECT_EQ(shown(), k.name);
    }
    d.select(list, 1);
    EXPECT_EQ(shown(), "Bahnauskunft");
    EXPECT_TRUE(d.type_key(list, 'b')) << "a new prefix after the selection";
    EXPECT_EQ(shown(), "Bahnauskunft");
    EXPECT_TRUE(d.type_key(list, 'e'));
    EXPECT_EQ(shown(), "Berlin");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20022);
  EXPECT_EQ(macro(), "CONNECT\r\nWAIT LOG\r\nCLEAR DCT\r\nSEND INI,\"3030\",TER\r\n");
  EXPECT_STREQ(z.session.speed_dial.lastmarked, "Berlin");
}

// "Kurzwahl bearbeiten": an entry's texts changed in place and re-sorted, an entry
// deleted after the question, changed texts offered before another entry is shown,
// an empty name refused. The deleted entry is then in no list: not in the run
// dialog, not in the index of another field saved before the deletion.
TEST_F(Databases, SpeedDialEntriesAreEditedAndDeletedAndNoListShowsTheDeletedOnes) {
  EXPECT_TRUE(window.enabled[20021]);
  dialogs.answer(zeti::kIdYes);
  register_page("Wetter", "00", "20000");
  register_page("Bahnauskunft", "12", "1188#");
  register_page("Aktuelles", "00", "333");
  z.session.speed_dial.indexid = 2;  // the page's index saved before the changes
  dialogs.on_modal([](TestDialog& d) { d.click(zeti::kIdCancel); });
  zeti::zeti_command(z, 20022);
  ASSERT_TRUE(std::filesystem::exists(home.file("KURZWAHL.X02")));
  z.session.speed_dial.indexid = 0;

  const int list = zeti::kSpeedDialEditList;
  dialogs.on_modal([&](TestDialog& d) {
    EXPECT_EQ(d.template_number(), zeti::kSpeedDialEditDialog);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditSortField), "Name");
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditCount), "3 Eintr\xe4ge");
    EXPECT_EQ(entries(d, list), (Texts{"Aktuelles", "Bahnauskunft", "Wetter"}));
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditName), "Aktuelles");

    d.select(list, 2);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditPage), "20000");
    d.type(zeti::kSpeedDialEditName, "Abendwetter f\xfcr morgen");
    d.type(zeti::kSpeedDialEditPage, "20001");
    d.click(zeti::kSpeedDialEditChange);
    EXPECT_EQ(entries(d, list), (Texts{"Abendwetter f\xfcr morgen", "Aktuelles", "Bahnauskunft"}));
    EXPECT_EQ(d.list_selection(list), 0) << "the changed entry at its new place";

    d.select(list, 2);
    d.click(zeti::kSpeedDialEditDelete);
    EXPECT_EQ(dialogs.boxes.back().text,
              "Eintrag \x84"
              "Bahnauskunft\x93 l\xf6schen ?");
    EXPECT_EQ(entries(d, list), (Texts{"Abendwetter f\xfcr morgen", "Aktuelles"}));
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditCount), "2 Eintr\xe4ge");
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditName), "Aktuelles");

    // Changed texts and another entry chosen: asked, and kept on Yes.
    d.type(zeti::kSpeedDialEditName, "Zeitung");
    dialogs.answer(zeti::kIdYes);
    d.select(list, 0);
    EXPECT_EQ(dialogs.boxes.back().text,
              "\xc4nderungen an \x84"
              "Aktuelles\x93 \xfc"
              "bernehmen ?");
    EXPECT_EQ(entries(d, list), (Texts{"Abendwetter f\xfcr morgen", "Zeitung"}));
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditName), "Abendwetter f\xfcr morgen");

    // No name: refused, the dialog stays.
    d.type(zeti::kSpeedDialEditName, "  ");
    d.click(zeti::kIdOk);
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(dialogs.boxes.back().text, "Der Name darf nicht leer sein.");
    d.click(zeti::kIdCancel);
  });
  dialogs.answer(zeti::kIdYes);  // the deletion's question
  zeti::zeti_command(z, 20021);

  // Deleted, not removed: the record keeps its place with the mark.
  const std::string file = zeti_test::read_file(home.file("KURZWAHL.DBF"));
  ASSERT_GE(file.size(), 130u + 3 * 51);
  EXPECT_EQ(file[130 + 51], '*');
  EXPECT_EQ(file[130], ' ');

  dialogs.on_modal([&](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kSpeedDialCount), "2 Eintr\xe4ge");
    EXPECT_EQ(entries(d, zeti::kSpeedDialList), (Texts{"Abendwetter f\xfcr morgen", "Zeitung"}));
    d.select(zeti::kSpeedDialSortField, 2);  // its index file counts the deleted entry
    EXPECT_EQ(entries(d, zeti::kSpeedDialList), (Texts{"20001", "333"}));
    EXPECT_TRUE(d.type_key(zeti::kSpeedDialList, '1'));
    EXPECT_EQ(d.item_text(zeti::kSpeedDialName), "Abendwetter f\xfcr morgen") << "1188# is gone";
    d.click(zeti::kIdCancel);
  });
  zeti::zeti_command(z, 20022);
}

// An address added by another dBASE program is found by typing its beginning; a
// deleted one that would sort before it is not.
TEST_F(Databases, AnAddressAddedByAnotherProgramIsFoundByItsBeginning) {
  {
    zeti::DbfErrors errors;
    zeti::Dbf db =
        zeti::dbf_create(errors, home.file("ADRESSEN.DBF"), 1, zeti::address_book_fields());
    ASSERT_TRUE(db);
    for (const char* name : {"Schulz", "Mueck", "M\x81ller", "Abel"}) {
      dbf_put_field(db, 2, name);
      dbf_put_field(db, 12, std::string("0") + name);
      ASSERT_TRUE(dbf_append(db));
    }
    dbf_goto(db, 1);
    ASSERT_TRUE(zeti::dbf_rewrite(db, true));
    ASSERT_TRUE(zeti::dbf_close(db));
  }
  z.session.addresses.indexid = 2;  // Name
  dialogs.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kAddressCount), "3 Eintr\xe4ge");
    EXPECT_EQ(entries(d, zeti::kAddressEntries), (Texts{"Abel", "M\xfcller", "Schulz"}));
    d.type(zeti::kAddressEntries, "mu");
    EXPECT_EQ(d.item_text(zeti::kAddressEntries), "M\xfcller");
    EXPECT_EQ(d.item_text(zeti::kAddressFieldItems[12]), "0M\xfcller");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20003);
  EXPECT_STREQ(z.session.addresses.lastmarked, "M\x81ller");
  dialogs.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kAddressFieldItems[2]), "M\xfcller") << "shown again";
    d.click(zeti::kIdCancel);
  });
  zeti::zeti_command(z, 20003);
}

TEST_F(Databases, TheAddressBookOpensFromTheMenuAndKeepsItsSortFieldInTheSettings) {
  EXPECT_TRUE(window.enabled[20003]);
  dialogs.answer(zeti::kIdYes);
  dialogs.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.template_number(), zeti::kAddressDialog);
    d.select(zeti::kAddressSortField, 7);
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20003);
  EXPECT_TRUE(std::filesystem::exists(home.file("ADRESSEN.DBF")));
  zeti::zeti_stop(z);
  EXPECT_NE(zeti_test::read_file(home.file("ZETI.INI")).find("[ADRESSEN]"), std::string::npos);
  EXPECT_NE(zeti_test::read_file(home.file("ZETI.INI")).find("INDEXID=7"), std::string::npos);
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path())));
  EXPECT_EQ(z.session.addresses.indexid, 7);
}

TEST_F(Databases, DecliningTheDatabaseStillRunsTheTextsShown) {
  dialogs.answer(zeti::kIdNo);
  dialogs.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kSpeedDialCount), "0 Eintr\xe4ge");
    EXPECT_EQ(d.list_count(zeti::kSpeedDialList), 0);
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20022);
  EXPECT_FALSE(std::filesystem::exists(home.file("KURZWAHL.DBF")));
  EXPECT_EQ(macro(), "CONNECT\r\nWAIT LOG\r\nCLEAR DCT\r\nSEND INI,\"0\",TER\r\n");
}

// A book or speed-dial list without its index file: the build runs in the shell's
// ticks, the window "Kleine Pause" open meanwhile, the controls ignored, and the
// entry list filled, sorted, when it ends.
struct SteppedBuild {
  const char* file;
  std::vector<std::string> fields;
  int command, dialog, list, rebuild;
  const char* index_file;
};

TEST_F(Databases, AMissingIndexIsBuiltInStepsOfTheTimerUnderTheSmallPause) {
  const unsigned n = 12000;
  const SteppedBuild cases[] = {
      {"ADRESSEN.DBF", zeti::address_book_fields(), 20003, zeti::kAddressDialog,
       zeti::kAddressEntries, zeti::kAddressRebuild, "ADRESSEN.X00"},
      {"KURZWAHL.DBF",
       {"NAME,C,32", "BKZ,C,2", "PAGE,C,16"},
       20022,
       zeti::kSpeedDialRunDialog,
       zeti::kSpeedDialList,
       zeti::kSpeedDialRebuild,
       "KURZWAHL.X00"},
  };
  z.session.addresses.indexid = 0;
  z.session.speed_dial.indexid = 0;
  for (const SteppedBuild& c : cases) {
    SCOPED_TRACE(c.file);
    {
      zeti::DbfErrors errors;
      zeti::Dbf db = zeti::dbf_create(errors, home.file(c.file), 1, c.fields);
      ASSERT_TRUE(db);
      for (unsigned r = 0; r < n; ++r) {
        dbf_put_field(db, 0, "K" + std::to_string(100000 + n - r));
        ASSERT_TRUE(dbf_append(db));
      }
      ASSERT_TRUE(zeti::dbf_close(db));
    }
    int ticks = 0;
    dialogs.on_modal([&](TestDialog& d) {
      EXPECT_EQ(d.template_number(), c.dialog);
      zeti_test::TestDialog* pause = dialogs.last_dialog();
      ASSERT_EQ(pause->template_number(), 109);
      EXPECT_FALSE(pause->ended());
      EXPECT_EQ(d.list_count(c.list), 0) << "no list before the index";
      d.click(c.rebuild);  // ignored while the build runs
      while (!pause->ended() && ticks < 100) {
        zeti::zeti_tick(z);
        ++ticks;
      }
      EXPECT_TRUE(pause->ended());
      EXPECT_EQ(d.list_count(c.list), int(n));
      EXPECT_EQ(d.list_text(c.list, 0), "K100001");
      EXPECT_EQ(d.list_text(c.list, int(n) - 1), "K1" + std::to_string(n));
      d.click(zeti::kIdCancel);
    });
    zeti::zeti_command(z, c.command);
    EXPECT_GT(ticks, 1) << "the build took several ticks";
    EXPECT_FALSE(z.shell.index_step);
    EXPECT_TRUE(std::filesystem::exists(home.file(c.index_file))) << "the index saved";

    // Closed during the build: the window goes and no half index is kept.
    std::filesystem::remove(home.file(c.index_file));
    zeti_test::TestDialog* pause = nullptr;
    dialogs.on_modal([&](TestDialog& d) {
      pause = dialogs.last_dialog();
      zeti::zeti_tick(z);
      d.click(zeti::kIdCancel);
    });
    zeti::zeti_command(z, c.command);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->template_number(), 109);
    EXPECT_TRUE(pause->ended());
    EXPECT_FALSE(z.shell.index_step);
    EXPECT_FALSE(std::filesystem::exists(home.file(c.index_file)));
  }
}

namespace cept = zeti_test::cept;

// A page as a centre sends it: a redefined colour, a DRCS character before the title
// (the log-in mark "L200" at column 36 of the title row when given), the request to
// press # in the last cells of row 24, and DCT.
std::string centre_page(const std::string& title, const std::string& mark = "") {
  std::string p = cept::CS;
  p += cept::ESC + "\x2b\x20\x40";                 // DRCS into G3
  p += cept::US + "\x26\x31\x36" + "\x7f\x7f";     // colour 16: white
  p += cept::US + "\x23\x20\x28\x20\x40\x47\x41";  // DRCS set, 12 x 10, 2 colours
  p += cept::US + "\x23\x21" + "\x30\x2f";         // 0x21: all rows full
  p += cept::at(0, 0) + cept::SS3 + "\x21" + " " + title;
  if (!mark.empty()) p += cept::at(36, 0) + mark;
  p += cept::at(28, 23) + "Weiter mit #";
  return p + cept::SUB;
}

// Registered on the welcome page, run from the list: the macro dials the centre,
// waits for the log-in, selects the region and calls the page, which then shows.
TEST(DatabasesOnLine, ARegisteredPageIsCalledOnTheCentre) {
  zeti_test::TempDir home;
  zeti_test::LoopbackCentre centre;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  ASSERT_TRUE(
      zeti_test::write_file(home.file("ZETI.INI"), zeti_test::loopback_settings(centre.port)));
  zeti::Zeti z;
  z.window = &window;
  z.dialogs = &dialogs;
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  ASSERT_TRUE(
      zeti_test::run_ticks_until(z, centre, [&] { return !zeti::macro_running(z.session); }));

  dialogs.answer(zeti::kIdYes);
  dialogs.on_modal([](TestDialog& d) {
    d.type(zeti::kSpeedDialRegisterName, "Fahrplan");
    d.type(zeti::kSpeedDialRegisterRegion, "12");
    d.type(zeti::kSpeedDialRegisterPage, "1188");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20023);

  const std::string region =
                        "\x13"
                        "712\x1c",
                    region_page = "19",
                    page =
                        "\x13"
                        "1188\x1c";
  centre.greeting = [](zeti_test::LoopbackCentre& c) { c.send(centre_page("Willkommen", "L200")); };
  centre.answer = [&](zeti_test::LoopbackCentre& c) {
    if (c.received == region) c.send(centre_page("Region 12: Themen"));
    if (c.received == region + region_page) c.send(centre_page("Region 12: Verkehr"));
    if (c.received == region + region_page + page) c.send(centre_page("Fahrplanauskunft"));
  };
  dialogs.on_modal([](TestDialog& d) {
    ASSERT_EQ(d.list_count(zeti::kSpeedDialList), 1);
    d.double_click(zeti::kSpeedDialList, 0);
  });
  zeti::zeti_command(z, 20022);
  ASSERT_TRUE(zeti_test::run_ticks_until(
      z, centre, [&] { return zeti::read_text(*z.decoder, 2, 0, 16) == "Fahrplanauskunft"; }))
      << "the centre got \"" << centre.received << "\"";
  EXPECT_TRUE(z.shell.logged_in);
  EXPECT_EQ(centre.received, region + region_page + page) << "the macro's keys, nothing else";
  ASSERT_TRUE(
      zeti_test::run_ticks_until(z, centre, [&] { return !zeti::macro_running(z.session); }));
  zeti::zeti_command(z, 20016);
  ASSERT_TRUE(zeti_test::run_ticks_until(z, centre, [&] { return !z.shell.online; }));
  zeti::zeti_stop(z);
}

}  // namespace
