// The modem settings dialog on the test host with the program's template: the cell
// operators of the standard values, a modem chosen from a list file, "Ok!" and
// "Abbruch", and the modem list the build writes for new homes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "db/dbf.h"
#include "session/modem_dialog.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

TEST(ModemCells, EachOperatorChangesTheFieldAsItSays) {
  const std::string big(35, 'A');
  const struct {
    const char *field, *cell, *result;
  } cases[] = {
      {"\"ATZ\",CR", "", "\"ATZ\",CR"},             // empty cell: unchanged
      {"", "?\"ATDP\"", "\"ATDP\""},                // ? fills an empty field
      {"\"ATDT\"", "?\"ATDP\"", "\"ATDT\""},        // ... and leaves a filled one
      {"", "+X3", "\"ATX3\",CR"},                   // + on empty makes a command
      {"\"AT\\N0\",CR", "+X3", "\"AT\\N0X3\",CR"},  // + before the last quote
      {"\"ATX3\",CR", "+X3", "\"ATX3\",CR"},        // + of what is there: unchanged
      {"ATZ", "+X3", "ATZ"},                        // + without any quote: unchanged
      {"\"AT\\N0X3\",CR", "-X3", "\"AT\\N0\",CR"},  // - removes the first occurrence
      {"\"ATX3X3\",CR", "-X3", "\"ATX3\",CR"},
      {"\"ATZ\",CR", "-X3", "\"ATZ\",CR"},       // - of what is not there
      {"0,\"+++\",0,\"ATH0\",CR", "-", ""},      // - alone empties
      {"\"ATDP\"", "\"ATDT0W\"", "\"ATDT0W\""},  // anything else replaces
  };
  for (const auto& c : cases)
    EXPECT_EQ(zeti::modem_apply_cell(c.field, c.cell), c.result) << c.field << " / " << c.cell;
  // A "+" that would overrun the field's 39 characters leaves it.
  const std::string full = "\"" + big + "\",";
  EXPECT_EQ(zeti::modem_apply_cell(full, "+X3"), full);
  EXPECT_EQ(zeti::modem_apply_cell(full, "+X"), "\"" + big + "X\",");
}

struct ModemDialog : ::testing::Test {
  zeti::ResourceFile res;
  TestDialogHost host;
  zeti_test::TempDir dir;
  zeti::ModemSettings s;
  void SetUp() override { ASSERT_TRUE(zeti_test::load_program_resources(res)); }
  int run(std::function<void(TestDialog&)> script, const std::string& list = "") {
    host.on_modal(std::move(script));
    return zeti::modem_dialog_run(host, res, s, list.empty() ? dir.file("MODEMS.DBF") : list);
  }
  // Applies standard row `row` by a click on the button.
  static void apply(TestDialog& d, int row) {
    ASSERT_TRUE(d.select(zeti::kModemStandardList, row));
    ASSERT_TRUE(d.click(zeti::kModemStandardApply));
  }
};

TEST_F(ModemDialog, TheStandardValuesChangeOnlyTheFieldsUntilOk) {
  std::strcpy(s.init2, "");
  std::strcpy(s.hangup, "");
  EXPECT_EQ(run([](TestDialog& d) {
              EXPECT_EQ(d.caption(), "Modemeinstellung");
              EXPECT_EQ(d.list_count(zeti::kModemStandardList), 12);
              EXPECT_EQ(d.list_text(zeti::kModemStandardList, 7), "Pulswahl Nebenstelle");
              EXPECT_EQ(d.list_text(zeti::kModemStandardList, 1),
                        "\xc4lterer Modem (ohne MNP + V.42)");
              EXPECT_EQ(d.list_count(zeti::kModemName), 0) << "no list file: an empty list";
              EXPECT_FALSE(d.click(zeti::kModemStandardApply)) << "disabled until a row is chosen";

              apply(d, 7);  // "Pulswahl Nebenstelle" on an empty Init 2
              EXPECT_EQ(d.item_text(zeti::kModemInit2), "\"ATX3\",CR");
              EXPECT_EQ(d.item_text(zeti::kModemDialPrefix), "\"ATDP0W\"");
              apply(d, 7);
              EXPECT_EQ(d.item_text(zeti::kModemInit2), "\"ATX3\",CR");

              d.type(zeti::kModemInit2, "\"AT\\N0\",CR");
              apply(d, 7);
              EXPECT_EQ(d.item_text(zeti::kModemInit2), "\"AT\\N0X3\",CR");
              apply(d, 6);
              EXPECT_EQ(d.item_text(zeti::kModemInit2), "\"AT\\N0\",CR");

              apply(d, 11);  // the escape sequence, the DTR box cleared
              EXPECT_EQ(d.item_text(zeti::kModemHangUp), "0,\"+++\",0,\"ATH0\",CR");
              EXPECT_EQ(d.check_state(zeti::kModemHangUpDtr), 0);
              ASSERT_TRUE(d.double_click(zeti::kModemStandardList, 10));  // a double click applies
              EXPECT_EQ(d.item_text(zeti::kModemHangUp), "");
              EXPECT_EQ(d.check_state(zeti::kModemHangUpDtr), 1);

              d.type(zeti::kModemDialPrefix, "\"ATDT\"");
              apply(d, 2);  // a filled Anwahl stays, the empty Zusatz is filled
              EXPECT_EQ(d.item_text(zeti::kModemDialPrefix), "\"ATDT\"");
              EXPECT_EQ(d.item_text(zeti::kModemDialSuffix), "CR");
              d.type(zeti::kModemDialPrefix, "");
              apply(d, 2);
              EXPECT_EQ(d.item_text(zeti::kModemDialPrefix), "\"ATDP\"");
              EXPECT_STREQ(d.item_text(zeti::kModemInit1).c_str(), "\"AT&F\",CR");
            }),
            0)
      << "left open: cancelled";
  EXPECT_STREQ(s.init1, "") << "the settings change only on Ok!";
  EXPECT_EQ(s.hangupdtr, 1);

  EXPECT_EQ(run([](TestDialog& d) {
              apply(d, 10);
              apply(d, 11);
              d.type(zeti::kModemName, "Mein Modem");
              d.click(zeti::kIdOk);
            }),
            zeti::kIdOk);
  EXPECT_STREQ(s.name, "Mein Modem");
  EXPECT_STREQ(s.init2, "\"AT\",CR") << "&D2 added and taken away again";
  EXPECT_STREQ(s.hangup, "0,\"+++\",0,\"ATH0\",CR");
  EXPECT_EQ(s.hangupdtr, 0);
}

TEST_F(ModemDialog, AModemChosenFromTheListIsKeptEvenIfCancelled) {
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_create(
      errors, dir.file("MODEMS.DBF"), 1,
      {"NAME,C,40", "X,C,4", "I1,C,40", "I2,C,40", "DP,C,40", "DS,C,40", "HU,C,40"});
  ASSERT_TRUE(db) << errors.text;
  const char* rows[][7] = {
      {"Zweites Modem f\x81r Tonwahl", "", "\"ATZ\",CR", "\"ATX3\",CR", "\"ATDT\"", "CR", ""},
      {"Erstes Modem", "", "\"AT&F\",CR", "", "\"ATDP\"", "CR", "0,\"+++\",0,\"ATH0\",CR"},
  };
  for (const auto& r : rows) {
    for (unsigned i = 0; i < 7; ++i) zeti::dbf_put_field(db, i, r[i]);
    ASSERT_TRUE(zeti::dbf_append(db));
  }
  ASSERT_TRUE(zeti::dbf_close(db));

  EXPECT_EQ(run([](TestDialog& d) {
              ASSERT_EQ(d.list_count(zeti::kModemName), 2);
              // Item n is record n, its name in the Windows character set.
              EXPECT_EQ(d.list_text(zeti::kModemName, 0), "Zweites Modem f\xfcr Tonwahl");
              EXPECT_EQ(d.list_text(zeti::kModemName, 1), "Erstes Modem");
              ASSERT_TRUE(d.select(zeti::kModemName, 0));
              EXPECT_EQ(d.item_text(zeti::kModemInit2), "\"ATX3\",CR");
              EXPECT_EQ(d.item_text(zeti::kModemDialPrefix), "\"ATDT\"");
              d.click(zeti::kIdCancel);
            }),
            0);
  EXPECT_STREQ(s.name, "Zweites Modem f\xfcr Tonwahl");
  EXPECT_STREQ(s.init1, "\"ATZ\",CR");
  EXPECT_STREQ(s.init2, "\"ATX3\",CR");
  EXPECT_STREQ(s.dialprefix, "\"ATDT\"");
  EXPECT_STREQ(s.dialsuffix, "CR");
  EXPECT_STREQ(s.hangup, "");
  EXPECT_TRUE(host.boxes.empty());
}

// The list a new home gets: common modems and ISDN adapters, written by the
// program's own writer and readable by other dBASE readers.
TEST(ModemList, TheBuildsListOffersCommonModemsAndIsdnAdapters) {
  const std::string path = ZETI_BINARY_DIR "/MODEMS.DBF";
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_open(errors, path, 1, zeti::DbfAccess::ReadOnly);
  ASSERT_TRUE(db) << errors.text;
  ASSERT_EQ(zeti::dbf_field_count(db), 7);
  std::string names;
  for (uint32_t r = 0; r < zeti::dbf_record_count(db); ++r) {
    zeti::dbf_goto(db, r);
    names += zeti::dbf_get_field(db, 0) + "\n";
    EXPECT_FALSE(zeti::dbf_get_field(db, 2).empty()) << "every modem is initialised";
    EXPECT_EQ(zeti::dbf_get_field(db, 4).rfind("\"ATD", 0), 0u) << "and dials";
    for (unsigned f = 2; f <= 6; ++f) EXPECT_LE(zeti::dbf_get_field(db, f).size(), 39u);
  }
  for (const char* kind :
       {"2400 bit/s", "14400 bit/s", "28800 bit/s", "56k", "ISDN-Terminaladapter"})
    EXPECT_NE(names.find(kind), std::string::npos) << kind << " in\n" << names;
  ASSERT_TRUE(zeti::dbf_close(db));

  if (std::system("command -v dbview >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "dbview is not installed";
  zeti_test::TempDir out;
  ASSERT_EQ(std::system(("dbview -b -t " + path + " > " + out.file("view")).c_str()), 0);
  EXPECT_NE(zeti_test::read_file(out.file("view")).find("ISDN-Terminaladapter (X.75"),
            std::string::npos)
      << zeti_test::read_file(out.file("view"));
}

}  // namespace
