// The progress window of an index build: opened with the database's name and the
// field, its bar stepped by the clock while the timer ticks the build, closed with
// the index saved; an index file that matches opens no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "ui/index_progress.h"

namespace {

using namespace zeti;

TEST(IndexProgress, TheBuildRunsAShareATickBehindItsWindow) {
  ResourceFile resources;
  ASSERT_TRUE(zeti_test::load_program_resources(resources));
  zeti_test::TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("ADRESSEN.DBF"), 1, {"KUERZEL,C,15", "ORT,C,28"});
  ASSERT_TRUE(db);
  for (int r = 0; r < 1000; ++r) {
    dbf_put_field(db, 1, "Ort " + std::to_string(999 - r));
    ASSERT_TRUE(dbf_append(db));
  }
  zeti_test::TestDialogHost host;
  IndexProgress progress;
  progress.records_per_tick = 100;
  uint32_t now = 5000;
  ASSERT_TRUE(index_progress_start(host, resources, db, progress, 1, false, now));
  ASSERT_TRUE(progress.running);
  zeti_test::TestDialog* w = host.last_dialog();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->template_number(), 109);
  EXPECT_EQ(w->caption(), "ADRESSEN - DBF");
  EXPECT_EQ(w->item_text(10901), "Bilde Index [1:ORT]");
  std::vector<std::string> bar;
  int ticks = 0;
  while (index_progress_tick(host, db, progress, now)) {
    bar.push_back(w->item_text(10902));
    now += 42;
    ++ticks;
  }
  EXPECT_EQ(ticks, 9);  // ten shares of 100
  // Every 200 ms: at 5000, 5210 (the fifth tick after), 5420.
  EXPECT_EQ(bar, (std::vector<std::string>{" 0.0%", " 0.0%", " 0.0%", " 0.0%", " 0.0%", "50.0%",
                                           "50.0%", "50.0%", "50.0%"}));
  EXPECT_TRUE(w->ended());
  EXPECT_EQ(dbf_seek(db, "ort 5"), 445u);  // after "Ort 0", and 1.. to 4.. (111 each)
  EXPECT_TRUE(dbf_close(db));
  EXPECT_EQ(zeti_test::read_file(d.file("ADRESSEN.X01")).size(), 11u + 11 * 4096);

  // The saved index matches: it is loaded, no window opens.
  db = dbf_open(errors, d.file("ADRESSEN.DBF"), 1);
  const size_t opened = host.dialogs.size();
  ASSERT_TRUE(index_progress_start(host, resources, db, progress, 1, false, now));
  EXPECT_FALSE(progress.running);
  EXPECT_EQ(host.dialogs.size(), opened);
  EXPECT_EQ(dbf_seek(db, "ort 5"), 445u);  // after "Ort 0", and 1.. to 4.. (111 each)
  EXPECT_TRUE(dbf_close(db));
}

}  // namespace
