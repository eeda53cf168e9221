// The address book on the test host with the program's template: creating a missing
// database or going on without one, the sorted entries, finding by the typed
// beginning, another sort field and its index file, the last entry remembered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/dbf.h"
#include "session/address_book.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// gtest builds the fixture anew for a test, while within one test s lives on from run to run; that
// is how a later run finds the entry an earlier one remembered.
struct AddressBook : ::testing::Test {
  zeti::ResourceFile res;
  TestDialogHost host;
  zeti_test::TempDir dir;
  zeti::AddressBookSettings s;
  void SetUp() override { ASSERT_TRUE(zeti_test::load_program_resources(res)); }
  std::string path() const { return dir.file("ADRESSEN.DBF"); }
  // The script is registered first because the dialog is modal: it has to be in place when
  // address_book_run opens it.
  int run(std::function<void(TestDialog&)> script) {
    host.on_modal(std::move(script));
    return zeti::address_book_run(host, res, s, path());
  }
  // Short name, name, town (code page 437).
  void make_book(std::initializer_list<std::array<const char*, 3>> people) {
    zeti::DbfErrors errors;
    // One record a window: the record appended is the one filled (slot 0).
    zeti::Dbf db = zeti::dbf_create(errors, path(), 1, zeti::address_book_fields());
    ASSERT_TRUE(db) << errors.text;
    for (const auto& p : people) {
      // All 16 fields are emptied first, since the one slot is filled again for the next person
      // and fields not set below must not keep older contents.
      for (unsigned f = 0; f < 16; ++f) zeti::dbf_put_field(db, f, "");
      zeti::dbf_put_field(db, 0, p[0]);
      zeti::dbf_put_field(db, 2, p[1]);
      zeti::dbf_put_field(db, 7, p[2]);
      zeti::dbf_put_field(db, 11, "030 1234");
      ASSERT_TRUE(zeti::dbf_append(db));
    }
    // Closed before the dialog runs, because address_book_run opens the same file by its path.
    ASSERT_TRUE(zeti::dbf_close(db));
  }
};

// The order of the two runs matters: after No there must be no file, or the second run would find
// one and not ask.
TEST_F(AddressBook, AMissingDatabaseIsCreatedEmptyOnYesAndLeftAloneOnNo) {
  host.answer(zeti::kIdNo);
  EXPECT_EQ(run([](TestDialog& d) {
              EXPECT_EQ(d.list_count(zeti::kAddressSortField), 16);
              // 0xdf is the sharp s of the Windows character set. The literal is cut after it
              // because the following e is a hex digit and would be read into the escape.
              EXPECT_EQ(d.list_text(zeti::kAddressSortField, 4),
                        "Stra\xdf"
                        "e");
              EXPECT_EQ(d.list_text(zeti::kAddressSortField, 12), "Datex-J");
              EXPECT_EQ(d.item_text(zeti::kAddressCount), "0 Eintr\xe4ge");
              EXPECT_EQ(d.item_text(zeti::kAddressPosition), "0 [0]");
              EXPECT_EQ(d.item_text(zeti::kAddressFieldItems[2]), "");
              d.click(zeti::kIdOk);
            }),
            0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Adre\xdf"
            "datenbank neu anlegen ?");
  EXPECT_EQ(host.boxes[0].caption, "ADRESSEN");
  EXPECT_FALSE(std::filesystem::exists(path()));

  host.answer(zeti::kIdYes);
  run([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kAddressCount), "0 Eintr\xe4ge");
    EXPECT_EQ(d.item_text(zeti::kAddressPosition), "0 [0]");
    EXPECT_EQ(d.list_count(zeti::kAddressEntries), 0);
  });
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_open(errors, path(), 1, zeti::DbfAccess::ReadOnly);
  ASSERT_TRUE(db) << errors.text;
  EXPECT_EQ(zeti::dbf_field_count(db), 16);
  // A DBF header takes 32 bytes plus 32 for a field: 32 + 16 * 32 = 544, and two more close it.
  // The record length of 300 includes the deletion mark before the fields.
  EXPECT_EQ(zeti::dbf_header_length(*db.handle), 546);
  EXPECT_EQ(zeti::dbf_record_length(*db.handle), 300);
  EXPECT_EQ(zeti::dbf_record_count(db), 0u);
  zeti::dbf_close(db);
}

TEST_F(AddressBook, ACreationThatFailsIsToldAndLeavesTheDialogEmpty) {
  host.answer(zeti::kIdYes);
  host.on_modal([](TestDialog& d) { EXPECT_EQ(d.list_count(zeti::kAddressSortField), 0); });
  // The subdirectory does not exist, so creating fails even after Yes. Box 0 is the question, box
  // 1 the error; unlike after No, the sort field list stays empty.
  zeti::address_book_run(host, res, s, dir.file("missing/ADRESSEN.DBF"));
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].caption, "DBF Fehler");
  EXPECT_FALSE(host.boxes[1].text.empty());
}

TEST_F(AddressBook, TypingFindsAnEntryAndTheLastOneIsShownAgain) {
  // Appended neither by name nor by town, so a list in file order would fail the checks. 0x81 is
  // the u umlaut in code page 437, which the dialog shows as 0xfc.
  make_book({{"zs", "Zander", "Berlin"},
             {"am", "Abel", "M\x81nchen"},
             {"mu", "M\x81ller", "Aachen"},
             {"sc", "Schulz", "K\x94ln"}});
  const std::string before = zeti_test::read_file(path());
  s.indexid = 2;  // Name
  run([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kAddressCount), "4 Eintr\xe4ge");
    ASSERT_EQ(d.list_count(zeti::kAddressEntries), 4);
    EXPECT_EQ(d.list_text(zeti::kAddressEntries, 0), "Abel");
    EXPECT_EQ(d.list_text(zeti::kAddressEntries, 1), "M\xfcller");
    EXPECT_EQ(d.list_text(zeti::kAddressEntries, 3), "Zander");
    EXPECT_EQ(d.item_text(zeti::kAddressPosition), "0 [1]") << "the empty mark: the first";

    d.type(zeti::kAddressEntries, "m");
    EXPECT_EQ(d.item_text(zeti::kAddressEntries), "M\xfcller");
    const zeti_test::TestItem* e = d.find(zeti::kAddressEntries);
    // One letter was typed and the name has six characters, so the selection runs from 1 to 6.
    EXPECT_EQ(e->sel_start, 1);
    EXPECT_EQ(e->sel_end, 6) << "the completion highlighted to the end";
    EXPECT_EQ(d.item_text(zeti::kAddressPosition), "1 [2]");
    EXPECT_EQ(d.item_text(zeti::kAddressFieldItems[7]), "Aachen");
    EXPECT_EQ(d.item_text(zeti::kAddressFieldItems[11]), "030 1234");

    d.select(zeti::kAddressEntries, 2);
    EXPECT_EQ(d.item_text(zeti::kAddressFieldItems[0]), "sc");
    d.type(zeti::kAddressFieldItems[7], "Hamburg");  // typed into a field: never stored
    d.click(zeti::kIdOk);
  });
  EXPECT_STREQ(s.lastmarked, "Schulz");
  EXPECT_EQ(zeti_test::read_file(path()), before);

  run([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kAddressEntries), "Schulz");
    EXPECT_EQ(d.list_selection(zeti::kAddressEntries), 2);
    // Sorted by town: the index of field 7 is built and saved.
    d.select(zeti::kAddressSortField, 7);
    // The entries are now the towns instead of the names: Aachen, Berlin, Köln, München.
    EXPECT_EQ(d.list_text(zeti::kAddressEntries, 0), "Aachen");
    EXPECT_EQ(d.list_text(zeti::kAddressEntries, 3), "M\xfcnchen");
    d.click(zeti::kIdCancel);
  });
  EXPECT_EQ(s.indexid, 7) << "a changed sort field remains after Abbruch";
  // The extension carries the number of the sort field in two digits, 07 for field 7.
  EXPECT_TRUE(std::filesystem::exists(dir.file("ADRESSEN.X07")));
}

}  // namespace
