// Files whose header does not describe their content are refused with a message and
// left as they are; a kill at any byte of an append leaves a file that opens.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "db/dbf.h"
#include "support/temp_dir.h"

namespace {

using namespace zeti;
using zeti_test::read_file;
using zeti_test::TempDir;
using zeti_test::write_file;

const std::string kData = ZETI_SOURCE_DIR "/tests/data/dbf/";

void put16(std::string& s, size_t at, unsigned v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}

struct BadCase {
  const char* what;
  std::function<void(std::string&)> spoil;
  int code;
  const char* text;  // the message after the file name
};

TEST(DbfBadInput, BrokenHeadersAreRefusedAndNeverWrittenBack) {
  const std::string good = read_file(kData + "dbfread_people.dbf");
  const BadCase cases[] = {
      {"a header cut short", [](std::string& f) { f.resize(20); }, kDbfShortRead,
       "nur 20 Bytes HDR gelesen"},
      {"a field table cut short", [](std::string& f) { f.resize(70); }, kDbfShortRead,
       "nur 38 Bytes FLD gelesen"},
      {"a header length below one descriptor end", [](std::string& f) { put16(f, 8, 20); },
       kDbfBadFile, "ist keine gültige dBASE-Datei: die Kopflänge 20 ist zu klein"},
      {"a header length past the end of the file", [](std::string& f) { put16(f, 8, 4000); },
       kDbfShortRead, "nur 141 Bytes FLD gelesen"},
      {"a field table that reaches past the file",
       [](std::string& f) {
         put16(f, 8, 180);
         f.resize(176);
       },
       kDbfBadFile,
       "der Kopf mit der Feldtabelle \\(180 Bytes\\) reicht über das Dateiende \\(176"},
      {"fields longer than the record", [](std::string& f) { f[48] = char(200); }, kDbfBadFile,
       "die Felder \\(209 Bytes mit dem Kennbyte\\) sind länger als ein Satz \\(25 Bytes\\)"},
      {"a record count beyond the file", [](std::string& f) { put16(f, 4, 4); }, kDbfBadFile,
       "4 Sätze zu 25 Bytes reichen über das Dateiende \\(173 Bytes\\)"},
      {"a huge record count", [](std::string& f) { put16(f, 6, 0xFFFF); }, kDbfBadFile,
       "4294901763 Sätze"},
      {"an empty file", [](std::string& f) { f.clear(); }, kDbfShortRead,
       "nur 0 Bytes HDR gelesen"},
  };
  TempDir d;
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.spoil(bytes);
    const std::string path = d.file("bad.dbf");
    ASSERT_TRUE(write_file(path, bytes));
    DbfErrors errors;
    Dbf db = dbf_open(errors, path, 4);
    EXPECT_FALSE(db);
    EXPECT_EQ(errors.code, c.code);
    EXPECT_TRUE(std::regex_search(errors.text, std::regex(c.text))) << errors.text;
    // Nothing done through the empty holder writes anything.
    dbf_put_field(db, 0, "x");
    EXPECT_FALSE(dbf_append(db));
    dbf_close(db);
    EXPECT_EQ(read_file(path), bytes);
  }
}

TEST(DbfBadInput, AFileThatExistsButCannotBeOpenedIsNotReportedMissing) {
  TempDir d;
  DbfErrors errors;
  // A directory in the file's place: callers offer to create a missing file, which
  // would replace it.
  ::mkdir(d.file("DIR.DBF").c_str(), 0700);
  EXPECT_FALSE(dbf_open(errors, d.file("DIR.DBF"), 1));
  EXPECT_EQ(errors.code, kDbfCannotOpen);
  EXPECT_EQ(errors.text, "kann " + d.file("DIR.DBF") + " nicht öffnen");
}

// Replays the writes of an operation onto the file as it was before, stopping after
// every single byte, and hands each state to `check`.
void replay_every_byte(const std::string& before, const std::vector<DbfWrite>& writes,
                       const std::function<void(const std::string&)>& check) {
  std::string file = before;
  check(file);
  for (const DbfWrite& w : writes) {
    for (size_t i = 0; i < w.bytes.size(); ++i) {
      if (file.size() < w.offset + i + 1) file.resize(w.offset + i + 1);
      file[w.offset + i] = w.bytes[i];
      check(file);
    }
  }
}

TEST(DbfBadInput, AKillAtAnyByteOfAnAppendLeavesAFileThatOpens) {
  TempDir d;
  DbfErrors errors;
  const std::string path = d.file("KURZWAHL.DBF");
  Dbf db = dbf_create(errors, path, 1, {"NAME,C,32", "BKZ,C,2", "PAGE,C,16"});
  ASSERT_TRUE(db);
  // 255 records, so the next count carries into the second byte of the count.
  for (int r = 0; r < 255; ++r) {
    dbf_put_field(db, 0, "Seite " + std::to_string(r));
    ASSERT_TRUE(dbf_append(db));
  }
  const std::string before = read_file(path);
  std::vector<DbfWrite> writes;
  db.handle->write_log = &writes;
  dbf_put_field(db, 0, "Die neue Seite");
  ASSERT_EQ(dbf_append(db), 255u);
  db.handle->write_log = nullptr;
  ASSERT_TRUE(dbf_close(db));

  // The record and its end mark, on disk; only then the count, on disk.
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[0].offset, 130u + 255 * 51);
  EXPECT_EQ(writes[0].bytes.size(), 52u);
  EXPECT_TRUE(writes[1].sync);
  EXPECT_EQ(writes[2].offset, 4u);
  EXPECT_EQ(writes[2].bytes, std::string("\x00\x01\x00\x00", 4));
  EXPECT_TRUE(writes[3].sync);

  int states = 0, with_new_record = 0;
  replay_every_byte(before, writes, [&](const std::string& state) {
    ++states;
    const std::string copy = d.file("copy.dbf");
    write_file(copy, state);
    DbfErrors e;
    Dbf c = dbf_open(e, copy, 1);
    ASSERT_TRUE(c) << "after " << states << " bytes: " << e.text;
    const uint32_t n = dbf_record_count(c);
    ASSERT_TRUE(n == 0 || n == 255 || n == 256) << n;  // 0: the count's low byte alone
    for (uint32_t r = 0; r < n; ++r) {
      dbf_goto(c, r);
      ASSERT_EQ(dbf_get_field(c, 0), r < 255 ? "Seite " + std::to_string(r) : "Die neue Seite");
    }
    with_new_record += n == 256;
    dbf_close(c);
  });
  EXPECT_EQ(states, 1 + 52 + 4);
  EXPECT_EQ(with_new_record, 3);  // from the count's second byte on
}

TEST(DbfBadInput, AnAppendThatCannotBeWrittenIsReportedAndTheFileStillOpens) {
  TempDir d;
  DbfErrors errors;
  const std::string path = d.file("T.DBF");
  Dbf db = dbf_create(errors, path, 1, {"A,C,40"});
  dbf_put_field(db, 0, "first");
  ASSERT_TRUE(dbf_append(db));
  const std::string before = read_file(path);
  // A file size limit 10 bytes past the end: the next record is cut short.
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = before.size() + 9;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  dbf_put_field(db, 0, "second");
  const std::optional<uint32_t> r = dbf_append(db);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(r);
  EXPECT_FALSE(db);
  EXPECT_EQ(errors.code, kDbfShortWrite);
  EXPECT_EQ(errors.text, "nur 10 Bytes REC geschrieben");
  Dbf again = dbf_open(errors, path, 1);
  ASSERT_TRUE(again) << errors.text;
  EXPECT_EQ(dbf_record_count(again), 1u);
  EXPECT_EQ(dbf_get_field(again, 0), "first");
  EXPECT_TRUE(dbf_close(again));
}

TEST(DbfBadInput, CreatingAFileReplacesTheOldOneWhole) {
  TempDir d;
  DbfErrors errors;
  const std::string path = d.file("T.DBF");
  Dbf db = dbf_create(errors, path, 1, {"A,C,4"});
  dbf_put_field(db, 0, "old");
  dbf_append(db);
  // Another handle creates the file anew: the first keeps reading what it opened.
  Dbf again = dbf_create(errors, path, 1, {"A,C,4", "B,C,4"});
  ASSERT_TRUE(again);
  EXPECT_EQ(dbf_record_count(again), 0u);
  EXPECT_EQ(dbf_get_field(db, 0), "old");
  EXPECT_TRUE(dbf_close(db));
  EXPECT_TRUE(dbf_close(again));
  EXPECT_EQ(read_file(path).size(), 32u + 64 + 3);
  // Field descriptions the format cannot hold are refused before anything is written.
  EXPECT_FALSE(dbf_create(errors, path, 1, {"A,C,300"}));
  EXPECT_EQ(errors.code, kDbfBadField);
  EXPECT_EQ(errors.text, "Feldbeschreibung \"A,C,300\" ungültig: Länge über 255");
  EXPECT_FALSE(dbf_create(errors, path, 1, std::vector<std::string>(65, "A,C,1")));
  EXPECT_EQ(read_file(path).size(), 32u + 64 + 3);
}

}  // namespace
