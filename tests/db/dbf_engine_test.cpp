// The dBASE engine: the layout it writes, the record window, field access, appends
// that are on disk at once, the files of other programs, and the errors it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/dbf.h"
#include "support/temp_dir.h"

namespace {

using namespace zeti;
using zeti_test::read_file;
using zeti_test::TempDir;

// The macro must be a string literal, as it is joined to the path at compile time. These fixtures
// are opened ReadOnly or copied to a temporary directory first, so that no test can change them.
const std::string kData = ZETI_SOURCE_DIR "/tests/data/dbf/";
// Each entry is name, type and length. A record takes one flag byte plus its fields, here 1 + 32 +
// 2 + 16 = 51 bytes, and the offsets in the tests below rest on that.
const std::vector<std::string> kSpeedDial = {"NAME,C,32", "BKZ,C,2", "PAGE,C,16"};
// Sixteen fields of 299 bytes in all, so a record is 300 bytes and the header 32 + 16 * 32 + 2 =
// 546. Changing a length here breaks those expectations.
const std::vector<std::string> kAddresses = {
    "KUERZEL,C,15", "ANREDE,C,20",   "NAME,C,40",   "VORNAME,C,40",  "STRASSE,C,40", "LAND,C,3",
    "PLZ,C,5",      "ORT,C,28",      "KENNUNG,C,1", "BLZ,C,8",       "KTO,C,10",     "TELEFON,C,15",
    "BTX,C,15",     "BTXSUFFIX,C,4", "FAX,C,15",    "BEMERKUNG,C,40"};

// Each char goes through uint8_t because a signed char of 0x80 or more would extend its sign into
// the higher bytes. The top byte is widened to uint32_t before the shift, since a promoted int
// would overflow. The caller checks first that the string reaches at + 3.
uint32_t le32(const std::string& s, size_t at) {
  return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}

TEST(DbfEngine, CreatedFilesHaveTheDocumentedLayout) {
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("KURZWAHL.DBF"), 1, kSpeedDial);
  ASSERT_TRUE(db) << errors.text;
  EXPECT_EQ(dbf_record_count(db), 0u);
  EXPECT_EQ(dbf_field_count(db), 3);
  EXPECT_EQ(dbf_field_name(db, 1), "BKZ");
  EXPECT_EQ(dbf_field_length(db, 2), 16);
  EXPECT_EQ(dbf_field_type(db, 0), 'C');
  // Index 3 is one past the last field: the accessors answer with an empty name and length 0.
  EXPECT_EQ(dbf_field_name(db, 3), "");
  EXPECT_EQ(dbf_field_length(db, 3), 0);
  ASSERT_TRUE(dbf_close(db));
  const std::string f = read_file(d.file("KURZWAHL.DBF"));
  ASSERT_EQ(f.size(), 131u);
  // The date bytes of the dBASE header are compared too, so this holds only while creation writes
  // a fixed date and not the current day.
  EXPECT_EQ(f.substr(0, 4), std::string("\x03\x5E\x01\x01", 4));
  EXPECT_EQ(le32(f, 4), 0u);
  // The header is 32 bytes, 32 for each of the three fields, and the two closing bytes 0D 00: 32 +
  // 96 + 2 = 130. The end mark 1A follows as byte 131 of a file without records.
  EXPECT_EQ(le16(f, 8), 130);
  EXPECT_EQ(le16(f, 10), 51);
  EXPECT_EQ(f.substr(128), std::string("\x0D\x00\x1A", 3));
  // The first descriptor starts at 32: an 11-byte name filled with zeros, the type at 32 + 11 and
  // the length at 32 + 16. The explicit count keeps the zeros in the expected string.
  EXPECT_EQ(f.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(f[43], 'C');
  EXPECT_EQ(uint8_t(f[48]), 32);

  Dbf book = dbf_create(errors, d.file("ADRESSEN.DBF"), 256, kAddresses);
  ASSERT_TRUE(book) << errors.text;
  EXPECT_EQ(dbf_header_length(*book.handle), 546);
  EXPECT_EQ(dbf_record_length(*book.handle), 300);
  EXPECT_TRUE(dbf_close(book));
}

TEST(DbfEngine, AnAppendIsOnDiskWithItsCountBeforeTheFileIsClosed) {
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("KURZWAHL.DBF"), 1, kSpeedDial);
  ASSERT_TRUE(db);
  dbf_put_field(db, 0, "Bahn");
  dbf_put_field(db, 1, "00");
  dbf_put_field(db, 2, "*20000#");
  ASSERT_EQ(dbf_append(db), 0u);
  // Not closed: a crash now must lose nothing.
  const std::string f = read_file(d.file("KURZWAHL.DBF"));
  // Header, one record and the end mark: the append has to write the record over the old end mark
  // and put a new one behind it.
  ASSERT_EQ(f.size(), 130u + 51 + 1);
  EXPECT_EQ(le32(f, 4), 1u);
  EXPECT_EQ(f[130], ' ');
  EXPECT_EQ(f.substr(131, 4), "Bahn");
  EXPECT_EQ(f.back(), '\x1A');
  // The appended record becomes the current one and its fields stay readable without another
  // dbf_goto.
  EXPECT_EQ(dbf_record_number(db), 0u);
  EXPECT_EQ(dbf_get_field(db, 2), "*20000#");
  dbf_put_field(db, 0, "Wetter");
  ASSERT_EQ(dbf_append(db), 1u);
  ASSERT_TRUE(dbf_close(db));
  const std::string g = read_file(d.file("KURZWAHL.DBF"));
  EXPECT_EQ(le32(g, 4), 2u);
  EXPECT_EQ(g.size(), 130u + 2 * 51 + 1);
  // Record 1 starts at 130 + 51 = 181 with its flag byte, so its first field starts at 182.
  EXPECT_EQ(g.substr(182, 6), "Wetter");
}

TEST(DbfEngine, ARewriteChangesOrMarksOneRecordInPlaceAndOnDiskAtOnce) {
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("KURZWAHL.DBF"), 1, kSpeedDial);
  ASSERT_TRUE(db);
  for (const char* name : {"Bahn", "Wetter", "Post"}) {
    dbf_put_field(db, 0, name);
    // The result is an optional record number, so record 0 counts as success here as well.
    ASSERT_TRUE(dbf_append(db));
  }
  ASSERT_TRUE(dbf_close(db));
  // Records 0 and 1 share the first window and record 2 lies in the second, so the rewrites below
  // hit a record that is not first in its window and one in a later window.
  db = dbf_open(errors, d.file("KURZWAHL.DBF"), 2);  // two records a window
  ASSERT_TRUE(db);
  dbf_goto(db, 1);
  dbf_put_field(db, 0, "Wetter heute");
  // dbf_put_field changes only the window, so the rewrite comes before the move to another record.
  ASSERT_TRUE(dbf_rewrite(db, false));
  dbf_goto(db, 2);
  // With true the flag byte turns from a blank into '*'. The field bytes stay, which is why
  // \"*Post\" is found at 130 + 2 * 51 = 232.
  ASSERT_TRUE(dbf_rewrite(db, true));
  // Not closed: both changes are in the file, the count and the end mark as they were.
  const std::string f = read_file(d.file("KURZWAHL.DBF"));
  ASSERT_EQ(f.size(), 130u + 3 * 51 + 1);
  EXPECT_EQ(le32(f, 4), 3u);
  EXPECT_EQ(f.substr(130, 5), " Bahn");
  EXPECT_EQ(f.substr(181, 13), " Wetter heute");
  EXPECT_EQ(f.substr(232, 5), "*Post");
  EXPECT_EQ(f.back(), '\x1A');
  dbf_goto(db, 3);
  EXPECT_FALSE(dbf_rewrite(db, false)) << "a record not in the file yet";
  ASSERT_TRUE(dbf_close(db));

  db = dbf_open(errors, d.file("KURZWAHL.DBF"), 1);
  ASSERT_TRUE(db);
  uint8_t key[32];
  dbf_goto(db, 2);
  // dbf_key_bytes returns whether the record is active. The buffer must hold the full field
  // length, here 32 bytes.
  EXPECT_FALSE(dbf_key_bytes(db, 0, key)) << "the deleted mark read back";
  dbf_goto(db, 1);
  EXPECT_TRUE(dbf_key_bytes(db, 0, key));
  EXPECT_EQ(dbf_get_field(db, 0), "Wetter heute");
}

TEST(DbfEngine, FieldsAreTrimmedOnReadingAndCutOrPaddedOnWriting) {
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("T.DBF"), 1, {"A,C,8", "B,C,4", "NAME,C,32"});
  ASSERT_TRUE(db);
  dbf_put_field(db, 0, "  ABC   ");
  dbf_put_field(db, 1, "");
  // Forty characters for a field of 32: the last eight are dropped, and no terminator is stored.
  dbf_put_field(db, 2, std::string(40, 'x').replace(0, 3, "abc"));
  uint8_t raw[32];
  // The raw bytes are needed here because dbf_get_field trims and would hide whether the field was
  // padded.
  dbf_key_bytes(db, 2, raw);
  EXPECT_EQ(std::string(raw, raw + 32), std::string(32, 'x').replace(0, 3, "abc"));
  EXPECT_EQ(dbf_get_field(db, 0), "ABC");
  EXPECT_EQ(dbf_get_field(db, 1), "");
  // A short value over a long one: the padding must overwrite the 30 bytes left from before, or
  // the old x's would show through.
  dbf_put_field(db, 2, "ab");
  dbf_key_bytes(db, 2, raw);
  EXPECT_EQ(std::string(raw, raw + 32), "ab" + std::string(30, ' '));
  dbf_put_field(db, 7, "nothing");  // past the last field: nothing written
  EXPECT_EQ(dbf_get_field(db, 7), "");
  EXPECT_TRUE(dbf_close(db));
}

TEST(DbfEngine, TheWindowHoldsConsecutiveRecordsAndAShortLastWindowIsAccepted) {
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("W.DBF"), 1, {"N,C,6"});
  ASSERT_TRUE(db);
  for (int r = 0; r < 110; ++r) {
    dbf_put_field(db, 0, "r" + std::to_string(r));
    ASSERT_EQ(dbf_append(db), uint32_t(r));
  }
  ASSERT_TRUE(dbf_close(db));
  db = dbf_open(errors, d.file("W.DBF"), 32);
  ASSERT_TRUE(db);
  EXPECT_EQ(db.handle->loaded_window, 0);
  EXPECT_EQ(dbf_goto(db, 100), 100u);
  // Windows start at multiples of their size, and 100 / 32 gives window 3. Only 14 of its 32
  // records exist, so a short read has to be accepted there.
  EXPECT_EQ(db.handle->loaded_window, 3);  // records 96 to 127, the file ends at 109
  EXPECT_EQ(dbf_get_field(db, 0), "r100");
  // The first record of the window and the last of the file: both lie in window 3, the second at
  // slot 109 - 96 = 13.
  dbf_goto(db, 96);
  dbf_goto(db, 109);
  EXPECT_EQ(db.handle->loaded_window, 3);
  EXPECT_EQ(dbf_get_field(db, 0), "r109");
  dbf_goto(db, 5);
  EXPECT_EQ(dbf_get_field(db, 0), "r5");
  EXPECT_TRUE(dbf_close(db));
}

TEST(DbfEngine, OtherProgramsFilesReadAsTheirToolsReadThem) {
  DbfErrors errors;
  // Header length 32 + 32n + 1, field addresses in the descriptors, a deleted record.
  Dbf people = dbf_open(errors, kData + "dbfread_people.dbf", 1, DbfAccess::ReadOnly);
  ASSERT_TRUE(people) << errors.text;
  EXPECT_EQ(dbf_record_count(people), 3u);
  EXPECT_EQ(dbf_header_length(*people.handle), 97);
  EXPECT_EQ(dbf_record_length(*people.handle), 25);
  ASSERT_EQ(dbf_field_count(people), 2);
  EXPECT_EQ(dbf_field_name(people, 0), "NAME");
  EXPECT_EQ(dbf_field_type(people, 0), 'C');
  EXPECT_EQ(dbf_field_length(people, 0), 16);
  EXPECT_EQ(dbf_field_name(people, 1), "BIRTHDATE");
  EXPECT_EQ(dbf_field_type(people, 1), 'D');
  EXPECT_EQ(dbf_field_length(people, 1), 8);
  const struct {
    const char *name, *date;
    bool active;
  } expected[] = {
      {"Alice", "19870301", true}, {"Bob", "19801112", true}, {"Deleted Guy", "19791222", false}};
  for (uint32_t r = 0; r < 3; ++r) {
    dbf_goto(people, r);
    uint8_t raw[16];
    // The bytes are copied for a deleted record too; only the return value tells it apart, so its
    // fields still read normally below.
    EXPECT_EQ(dbf_key_bytes(people, 0, raw), expected[r].active);
    EXPECT_EQ(dbf_get_field(people, 0), expected[r].name);
    EXPECT_EQ(dbf_get_field(people, 1), expected[r].date);
  }
  EXPECT_TRUE(dbf_close(people));

  // No end mark after the last record.
  Dbf rents = dbf_open(errors, kData + "pyshp_edit.dbf", 32, DbfAccess::ReadOnly);
  ASSERT_TRUE(rents) << errors.text;
  EXPECT_EQ(dbf_record_count(rents), 663u);
  EXPECT_EQ(dbf_record_length(*rents.handle), 17);
  EXPECT_EQ(dbf_field_name(rents, 0), "BKG_KEY");
  EXPECT_EQ(dbf_field_name(rents, 1), "MEDIANRENT");
  EXPECT_EQ(dbf_field_type(rents, 1), 'N');
  EXPECT_EQ(dbf_get_field(rents, 0), "060750179029");
  uint8_t rent[4];
  dbf_key_bytes(rents, 1, rent);
  // Numbers are stored right-aligned as text, so the raw bytes keep the leading blank that
  // dbf_get_field would trim.
  EXPECT_EQ(std::string(rent, rent + 4), " 647");
  // The last record is in window 662 / 32 = 20, which holds only 23 records and has no end mark
  // behind them.
  dbf_goto(rents, 662);
  EXPECT_EQ(dbf_get_field(rents, 0), "060816016021");
  EXPECT_EQ(dbf_get_field(rents, 1), "986");
  EXPECT_TRUE(dbf_close(rents));
}

TEST(DbfEngine, AMissingFileAndAMissingHandleAreReported) {
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_open(errors, d.file("NONE.DBF"), 1);
  EXPECT_FALSE(db);
  EXPECT_EQ(errors.code, kDbfMissing);
  EXPECT_EQ(errors.text, d.file("NONE.DBF") + " ist nicht vorhanden");
  // Cleared so that the next code can come only from the call on the empty holder, which still
  // reports to the errors object given to dbf_open.
  errors = {};
  EXPECT_EQ(dbf_get_field(db, 0), "");
  EXPECT_EQ(errors.code, kDbfNoMemory);
  EXPECT_EQ(errors.text.rfind("GlobalLock DBF [", 0), 0u) << errors.text;
  EXPECT_FALSE(dbf_append(db));
  EXPECT_FALSE(dbf_close(db));
}

// Linux lists one entry for each open descriptor here. The iterator's own descriptor is counted in
// every call, so it cancels out when two results are compared.
int open_files() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return int(std::distance(begin(fds), end(fds)));
}

TEST(DbfEngine, AHolderDroppedWithoutClosingClosesItsFile) {
  const int before = open_files();
  DbfErrors errors;
  // Each holder goes out of scope at the end of its pass; without the close in its destructor the
  // count would grow by 20.
  for (int i = 0; i < 20; ++i) {
    Dbf db = dbf_open(errors, kData + "pyshp_edit.dbf", 8, DbfAccess::ReadOnly);
    ASSERT_TRUE(db);
  }
  EXPECT_EQ(open_files(), before);
}

TEST(DbfEngine, ClosingAFileThatWasOnlyReadLeavesItUnchanged) {
  TempDir d;
  const std::string path = d.file("people.dbf");
  const std::string before = read_file(kData + "dbfread_people.dbf");
  zeti_test::write_file(path, before);
  struct stat st0;
  ASSERT_EQ(::stat(path.c_str(), &st0), 0);
  DbfErrors errors;
  // Opened without ReadOnly on purpose: the file could be written, so leaving it alone is up to
  // dbf_close.
  Dbf db = dbf_open(errors, path, 2);
  ASSERT_TRUE(db);
  for (uint32_t r = 0; r < 3; ++r) dbf_get_field(db, dbf_goto(db, r));
  // Neither dbf_append nor dbf_rewrite follows, so this change must be dropped when the file is
  // closed.
  dbf_put_field(db, 0, "changed in the window only");
  EXPECT_TRUE(dbf_close(db));
  EXPECT_EQ(read_file(path), before);
  struct stat st1;
  ASSERT_EQ(::stat(path.c_str(), &st1), 0);
  // Equal bytes would also result from writing the same content back; the modification time would
  // give that away.
  EXPECT_EQ(st0.st_mtim.tv_nsec, st1.st_mtim.tv_nsec);
}

TEST(DbfEngine, FilesWeWriteReadBackByDbview) {
  if (std::system("command -v dbview >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "dbview is not installed";
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("ADRESSEN.DBF"), 1, kAddresses);
  ASSERT_TRUE(db);
  // 0x94 is the o umlaut of the DOS code pages. The engine must store the byte as it is, and
  // dbview passes it through to the output.
  const char* rows[][3] = {
      {"mb", "Mustermann", "Berlin"}, {"ks", "Schulz", "K\x94ln"}, {"xy", "", "Hamburg"}};
  for (const auto& row : rows) {
    dbf_put_field(db, 0, row[0]);
    // The current record keeps its values after an append, so the fields a row does not set are
    // blanked first.
    for (unsigned f = 1; f < 16; ++f) dbf_put_field(db, f, "");
    dbf_put_field(db, 2, row[1]);
    dbf_put_field(db, 7, row[2]);
    ASSERT_TRUE(dbf_append(db));
  }
  // dbview reads the file while our handle still holds it open: the count is there.
  const std::string out = d.file("out.txt");
  // The first dbview creates the output file with the records and the second adds the header
  // information. The && chain makes the status nonzero if any step fails.
  ASSERT_EQ(std::system(("cd '" + d.path() + "' && dbview -b -t -d '|' ADRESSEN.DBF > '" + out +
                         "' && dbview -i ADRESSEN.DBF >> '" + out + "'")
                            .c_str()),
            0);
  EXPECT_TRUE(dbf_close(db));
  const std::string text = read_file(out);
  // Field 2 and field 7 have the four empty fields 3 to 6 between them, hence five separators in a
  // row.
  EXPECT_NE(text.find("mb||Mustermann|||||Berlin|"), std::string::npos) << text;
  EXPECT_NE(text.find("ks||Schulz|||||K\x94ln|"), std::string::npos) << text;
  EXPECT_NE(text.find("xy|||||||Hamburg|"), std::string::npos) << text;
  EXPECT_NE(text.find("Number of recs: 3"), std::string::npos) << text;
  EXPECT_NE(text.find("Header length : 546"), std::string::npos) << text;
  EXPECT_NE(text.find("Record length : 300"), std::string::npos) << text;
}

}  // namespace
