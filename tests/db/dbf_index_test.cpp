// The index: collation, block capacity, the order of equal keys, seeking, moves to a
// neighbour block and splits, saving and loading, and index files that do not match.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "db/collation.h"
#include "db/dbf_index.h"
#include "support/temp_dir.h"

namespace {

using namespace zeti;
using zeti_test::read_file;
using zeti_test::TempDir;
using zeti_test::write_file;

std::string collated(std::string_view key) {
  std::string out(2 * key.size(), '\0');
  collate_key(reinterpret_cast<const uint8_t*>(key.data()), key.size(),
              reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// A database of one key field filled with `keys`, opened with a window of one record.
Dbf make_database(DbfErrors& errors, const std::string& path, int key_length,
                  const std::vector<std::string>& keys) {
  Dbf db = dbf_create(errors, path, 1, {"KEY,C," + std::to_string(key_length), "NR,C,6"});
  for (size_t i = 0; i < keys.size() && db; ++i) {
    dbf_put_field(db, 0, keys[i]);
    dbf_put_field(db, 1, std::to_string(i));
    dbf_append(db);
  }
  return db;
}

// The records in index order.
std::vector<uint32_t> index_order(Dbf& db) {
  std::vector<uint32_t> order;
  for (uint32_t p = 0; p < dbf_record_count(db); ++p) order.push_back(dbf_goto_position(db, p));
  return order;
}

std::vector<int> block_counts(const Dbf& db) {
  std::vector<int> counts;
  for (const auto& b : db.handle->index.blocks) counts.push_back(index_block_count(*b));
  return counts;
}

TEST(DbfIndex, TheCollationSpellsOutGermanLettersAndFoldsCase) {
  EXPECT_EQ(collated("M\x81ller"), "MUELLER" + std::string(5, ' '));
  EXPECT_EQ(collated("Stra\xE1"
                     "e"),
            "STRASSE" + std::string(5, ' '));
  EXPECT_EQ(collated("\x8E\x99\x9A"), "AEOEUE");
  EXPECT_EQ(collated(std::string("a\0b", 3)), "AB    ");  // zero bytes are passed over
  const CollationTable& t = collation_table();
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t['z'], 'Z');
  EXPECT_EQ(t[0xA4], 'N');
  EXPECT_EQ(t[0xE1], 'S' | 'S' << 8);
  EXPECT_EQ(t[0xFF], 0xFF);
  EXPECT_EQ(index_capacity(32), 107);
  EXPECT_EQ(index_capacity(15), 194);
}

TEST(DbfIndex, EqualKeysKeepTheirOrderAndSeekFindsTheFirstNotLess) {
  TempDir d;
  DbfErrors errors;
  Dbf db = make_database(errors, d.file("K.DBF"), 32,
                         {"M\x81ller", "Muller", "Mueller", "abc", "ABC", "Abc"});
  ASSERT_TRUE(db);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_EQ(index_order(db), (std::vector<uint32_t>{3, 4, 5, 0, 2, 1}));
  EXPECT_EQ(dbf_seek(db, "mu"), 3u);
  EXPECT_EQ(dbf_get_field(db, 0), "M\x81ller");
  EXPECT_EQ(dbf_seek(db,
                     "m\x81"
                     "l"),
            3u);
  EXPECT_EQ(dbf_seek(db, "mul"), 5u);
  EXPECT_EQ(dbf_record_number(db), 1u);
  EXPECT_EQ(dbf_index_position(db), 5u);
  EXPECT_EQ(dbf_seek(db, "zz"), 0u);  // none: the first entry
  EXPECT_EQ(dbf_record_number(db), 3u);
  EXPECT_EQ(dbf_goto_position(db, 99), 1u);  // past the end: the last entry
  EXPECT_TRUE(dbf_close(db));

  // The three names alone: position 0 is the first Müller.
  Dbf names = make_database(errors, d.file("N.DBF"), 32, {"M\x81ller", "Muller", "Mueller"});
  ASSERT_TRUE(dbf_use_index(names, 0, false));
  EXPECT_EQ(dbf_seek(names, "mu"), 0u);
  EXPECT_EQ(dbf_record_number(names), 0u);
  EXPECT_EQ(dbf_seek(names, "zz"), 0u);
  EXPECT_EQ(dbf_record_number(names), 0u);
  EXPECT_TRUE(dbf_close(names));
}

TEST(DbfIndex, FullBlocksPassAnEntryToANeighbourBeforeTheySplit) {
  TempDir d;
  DbfErrors errors;
  auto key = [](int i) {
    char k[16];
    std::snprintf(k, sizeof k, "%06d", i);
    return std::string(k);
  };
  // Ascending keys land at the end of the last block: a full last block gives its
  // first entry to the previous one while that has room, else it splits.
  std::vector<std::string> up, down;
  for (int i = 0; i < 387; ++i) up.push_back(key(i)), down.push_back(key(1000 - i));
  Dbf db = make_database(errors, d.file("UP.DBF"), 15, {up.begin(), up.begin() + 193});
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_EQ(block_counts(db), std::vector<int>{193});  // C - 1 entries
  const auto append = [&](Dbf& to, const std::string& k) {
    dbf_put_field(to, 0, k);
    return dbf_append(to).has_value();
  };
  ASSERT_TRUE(append(db, up[193]));
  EXPECT_EQ(block_counts(db), (std::vector<int>{97, 97}));
  for (int i = 194; i < 290; ++i) ASSERT_TRUE(append(db, up[i]));
  EXPECT_EQ(block_counts(db), (std::vector<int>{97, 193}));
  for (int i = 290; i < 386; ++i) ASSERT_TRUE(append(db, up[i]));
  EXPECT_EQ(block_counts(db), (std::vector<int>{193, 193}));
  ASSERT_TRUE(append(db, up[386]));
  EXPECT_EQ(block_counts(db), (std::vector<int>{193, 97, 97}));
  for (uint32_t p = 0; p < 387; ++p) ASSERT_EQ(dbf_goto_position(db, p), p);
  EXPECT_TRUE(dbf_close(db));

  // Descending keys land at the front of the first block: it gives its last entry
  // to the next one while that has room, else it splits.
  Dbf dn = make_database(errors, d.file("DOWN.DBF"), 15, {down.begin(), down.begin() + 193});
  ASSERT_TRUE(dbf_use_index(dn, 0, false));
  ASSERT_TRUE(append(dn, down[193]));
  EXPECT_EQ(block_counts(dn), (std::vector<int>{98, 96}));
  for (int i = 194; i < 386; ++i) ASSERT_TRUE(append(dn, down[i]));
  EXPECT_EQ(block_counts(dn), (std::vector<int>{193, 193}));
  ASSERT_TRUE(append(dn, down[386]));
  EXPECT_EQ(block_counts(dn), (std::vector<int>{98, 96, 193}));
  for (uint32_t p = 0; p < 387; ++p) ASSERT_EQ(dbf_goto_position(dn, p), 386 - p);
  EXPECT_TRUE(dbf_close(dn));
}

// Random names with umlauts and case, many equal after collation.
std::vector<std::string> random_names(int n, unsigned seed) {
  static const char* parts[] = {"M\x81", "Mue", "mu",   "ller", "Sch", "\x99", "oe",
                                "ST",    "ra",  "\xE1", "ss",   "e",   "K",    "\x94",
                                "ln",    "A",   "\x84", "ae",   "b"};
  std::mt19937 rng(seed);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    std::string s;
    const int k = 1 + int(rng() % 4);
    for (int j = 0; j < k; ++j) s += parts[rng() % std::size(parts)];
    names.push_back(s);
  }
  return names;
}

TEST(DbfIndex, SplitsKeepTheChainSortedAndTheHalvingFindsWhatTheWalkFinds) {
  TempDir d;
  DbfErrors errors;
  const std::vector<std::string> names = random_names(3000, 7);
  Dbf db = make_database(errors, d.file("R.DBF"), 15, {});
  Dbf plain = make_database(errors, d.file("P.DBF"), 15, {});
  ASSERT_TRUE(db && plain);
  dbf_put_field(db, 0, names[0]);
  dbf_append(db);
  dbf_put_field(plain, 0, names[0]);
  dbf_append(plain);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  ASSERT_TRUE(dbf_use_index(plain, 0, false));
  plain.handle->index.plain_rules = true;
  for (size_t i = 1; i < names.size(); ++i) {
    dbf_put_field(db, 0, names[i]);
    dbf_put_field(plain, 0, names[i]);
    ASSERT_TRUE(dbf_append(db) && dbf_append(plain));
  }
  // Block for block the same bytes.
  const IndexState &a = db.handle->index, &b = plain.handle->index;
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  ASSERT_GT(a.blocks.size(), 20u);
  for (size_t i = 0; i < a.blocks.size(); ++i)
    ASSERT_EQ(a.blocks[i]->bytes, b.blocks[i]->bytes) << "block " << i;
  // The order is the stable sort by collated key, and each block stays below capacity.
  std::vector<uint32_t> expected(names.size());
  for (uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
  std::stable_sort(expected.begin(), expected.end(), [&](uint32_t x, uint32_t y) {
    return collated(names[x] + std::string(15 - names[x].size(), ' ')) <
           collated(names[y] + std::string(15 - names[y].size(), ' '));
  });
  EXPECT_EQ(index_order(db), expected);
  for (const auto& block : a.blocks) EXPECT_LT(index_block_count(*block), 194);
  EXPECT_TRUE(dbf_close(db));
  EXPECT_TRUE(dbf_close(plain));
}

TEST(DbfIndex, TheIndexFileIsLoadedWhenItMatchesAndRebuiltWhenItDoesNot) {
  TempDir d;
  DbfErrors errors;
  const std::string path = d.file("ADRESSEN.DBF");
  Dbf db = make_database(errors, path, 32, random_names(500, 3));
  ASSERT_TRUE(db);
  ASSERT_TRUE(dbf_use_index(db, 0, false));  // no file: built and saved
  const std::vector<uint32_t> order = index_order(db);
  ASSERT_TRUE(dbf_close(db));
  const std::string x00 = d.file("ADRESSEN.X00");
  const std::string saved = read_file(x00);
  ASSERT_EQ((saved.size() - 11) % 4096, 0u);
  EXPECT_EQ(saved.substr(0, 11), std::string("\xF4\x01\x00\x00\x00\x20\x00\x24\x00\x6B\x00", 11));
  EXPECT_EQ(index_path(path, 7), d.file("ADRESSEN.X07"));
  EXPECT_EQ(index_path("/a.b/NAME", 10), "/a.b/NAME.X0A");

  struct stat st0, st1;
  ASSERT_EQ(::stat(x00.c_str(), &st0), 0);
  const std::string database = read_file(path);
  db = dbf_open(errors, path, 256);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_EQ(db.handle->index.refused, "");
  EXPECT_EQ(index_order(db), order);
  ASSERT_TRUE(dbf_close(db));
  ASSERT_EQ(::stat(x00.c_str(), &st1), 0);
  EXPECT_EQ(st0.st_ino, st1.st_ino);  // loaded, not built and saved again

  auto put16 = [](std::string& s, size_t at, unsigned v) {
    s[at] = char(v);
    s[at + 1] = char(v >> 8);
  };
  const struct {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* reason;
  } cases[] = {
      {"cut in its header", [](std::string& f) { f.resize(7); }, "kürzer als der Indexkopf"},
      {"another key length", [&](std::string& f) { put16(f, 5, 15); }, "ein anderes Feld"},
      {"a count for other records", [&](std::string& f) { put16(f, 0, 499); },
       "499 Einträge für 500 Sätze"},
      {"a block cut off", [](std::string& f) { f.resize(f.size() - 4096); },
       "die Blöcke zählen andere Einträge"},
      {"a block count past the capacity", [&](std::string& f) { put16(f, 11 + 4, 107); },
       "unmögliche Zahl"},
      {"a record number twice",
       [](std::string& f) { f.replace(11 + 6 + 214 + 36, 4, f.substr(11 + 6 + 214, 4)); },
       "doppelt"},
      {"a record number past the file",
       [](std::string& f) { f.replace(11 + 6 + 214, 4, std::string("\xF4\x01\x00\x00", 4)); },
       "den es nicht gibt"},
      {"a key that is not its record's", [](std::string& f) { f[11 + 6 + 214 + 4] ^= 1; },
       "Schlüssel stimmt nicht"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = saved;
    c.spoil(bad);
    ASSERT_TRUE(write_file(x00, bad));
    db = dbf_open(errors, path, 256);
    ASSERT_TRUE(dbf_use_index(db, 0, false));
    EXPECT_NE(db.handle->index.refused.find(c.reason), std::string::npos)
        << db.handle->index.refused;
    EXPECT_EQ(index_order(db), order);  // rebuilt
    ASSERT_TRUE(dbf_close(db));
    EXPECT_EQ(read_file(x00), saved);  // and saved as built
    EXPECT_EQ(read_file(path), database);
  }

  // Records appended while the index was not in use: the file counts fewer.
  db = dbf_open(errors, path, 1);
  dbf_put_field(db, 0, "Zuletzt");
  ASSERT_TRUE(dbf_append(db));
  ASSERT_TRUE(dbf_close(db));
  db = dbf_open(errors, path, 1);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_NE(db.handle->index.refused.find("500 Einträge für 501 Sätze"), std::string::npos);
  EXPECT_EQ(dbf_seek(db, "zuletzt"), 500u);
  EXPECT_TRUE(dbf_close(db));
}

TEST(DbfIndex, AFieldOfNoBytesSortsEverythingEqualInRecordOrder) {
  TempDir d;
  DbfErrors errors;
  Dbf db = dbf_create(errors, d.file("Z.DBF"), 4, {"LEER,C,0", "N,C,3"});
  for (const char* n : {"c", "a", "b"}) {
    dbf_put_field(db, 1, n);
    ASSERT_TRUE(dbf_append(db));
  }
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_EQ(db.handle->index.header.capacity, 681);
  EXPECT_EQ(index_order(db), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(dbf_seek(db, "x"), 0u);
  ASSERT_TRUE(dbf_close(db));
  db = dbf_open(errors, d.file("Z.DBF"), 4);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_EQ(db.handle->index.refused, "");
  EXPECT_TRUE(dbf_close(db));
}

TEST(DbfIndex, ADatabaseWithoutRecordsGetsNoIndexUntilItsFirstRecord) {
  TempDir d;
  DbfErrors errors;
  Dbf db = make_database(errors, d.file("E.DBF"), 32, {});
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_TRUE(db.handle->index.blocks.empty());
  EXPECT_EQ(dbf_seek(db, "a"), 0u);
  dbf_put_field(db, 0, "first");
  ASSERT_TRUE(dbf_append(db));  // no index: nothing indexed
  EXPECT_TRUE(db.handle->index.blocks.empty());
  ASSERT_TRUE(dbf_use_index(db, 0, true));
  EXPECT_EQ(db.handle->index.header.entries, 1u);
  EXPECT_TRUE(dbf_close(db));
  EXPECT_TRUE(read_file(d.file("E.X00")).size() == 11 + 4096);
}

// Marks record r deleted in the file, as dBASE does.
void delete_record(Dbf& db, uint32_t r) {
  dbf_goto(db, r);
  ASSERT_TRUE(dbf_rewrite(db, true));
}

// The keys in index order, blanks cut.
std::vector<std::string> index_keys(Dbf& db) {
  std::vector<std::string> keys;
  for (uint32_t p = 0; p < dbf_entry_count(db); ++p) {
    dbf_goto_position(db, p);
    keys.push_back(dbf_get_field(db, 0));
  }
  return keys;
}

// Deleted records are in no index: a build leaves them out, an index file that
// names one (or counts it) is not taken, and a database whose records are all
// deleted gets an empty index, so that a list shows nothing of them.
TEST(DbfIndex, DeletedRecordsAreLeftOutOfEveryIndex) {
  TempDir d;
  DbfErrors errors;
  const std::string path = d.file("K.DBF");
  Dbf db = make_database(errors, path, 8, {"delta", "alpha", "charlie", "bravo"});
  ASSERT_TRUE(db);
  EXPECT_EQ(dbf_entry_count(db), 4u);
  ASSERT_TRUE(dbf_use_index(db, 1, false));  // an index of the other field, saved
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  delete_record(db, 1);
  EXPECT_FALSE(dbf_active(db));
  ASSERT_TRUE(dbf_use_index(db, 0, true));
  EXPECT_EQ(dbf_entry_count(db), 3u);
  EXPECT_EQ(index_keys(db), (std::vector<std::string>{"bravo", "charlie", "delta"}));
  EXPECT_EQ(dbf_seek(db, "a"), 0u);
  EXPECT_EQ(dbf_record_number(db), 3u) << "bravo, not the deleted alpha";
  ASSERT_TRUE(dbf_close(db));

  // The index file of field 1 was saved before the deletion: it counts the deleted
  // record and is built anew.
  db = dbf_open(errors, path, 1);
  EXPECT_EQ(dbf_entry_count(db), 3u) << "counted from the flags without an index";
  ASSERT_TRUE(dbf_use_index(db, 1, false));
  EXPECT_NE(db.handle->index.refused.find("4 Einträge für 3 Sätze, 1 gelöscht"), std::string::npos)
      << db.handle->index.refused;
  EXPECT_EQ(dbf_entry_count(db), 3u);
  ASSERT_TRUE(dbf_close(db));

  // A saved index that names a deleted record in place of an active one.
  const std::string x00 = d.file("K.X00");
  std::string bad = read_file(x00);
  const size_t first = 11 + 6 + 2 * index_capacity(8);  // bravo, record 3
  ASSERT_EQ(bad[first], '\x03');
  bad[first] = '\x01';
  ASSERT_TRUE(write_file(x00, bad));
  db = dbf_open(errors, path, 1);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_NE(db.handle->index.refused.find("gelöschten Satz"), std::string::npos)
      << db.handle->index.refused;
  EXPECT_EQ(index_keys(db), (std::vector<std::string>{"bravo", "charlie", "delta"}));

  // Everything deleted: an empty index, no entry, nothing current that is active.
  for (uint32_t r : {0u, 2u, 3u}) delete_record(db, r);
  ASSERT_TRUE(dbf_use_index(db, 0, true));
  ASSERT_FALSE(db.handle->index.blocks.empty());
  EXPECT_EQ(dbf_entry_count(db), 0u);
  EXPECT_EQ(dbf_seek(db, "a"), 0u);
  ASSERT_TRUE(dbf_close(db));
  db = dbf_open(errors, path, 1);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  EXPECT_EQ(db.handle->index.refused, "") << "the empty index file is taken";
  EXPECT_EQ(dbf_entry_count(db), 0u);
  // A record appended afterwards is indexed into it.
  dbf_put_field(db, 0, "echo");
  ASSERT_TRUE(dbf_append(db));
  EXPECT_EQ(index_keys(db), (std::vector<std::string>{"echo"}));
  EXPECT_TRUE(dbf_close(db));
}

// Taking an entry out of a chain of many blocks: the others keep their order, an
// emptied block goes (the halving relies on no empty block), the last one stays.
TEST(DbfIndex, RemovedEntriesLeaveTheChainSorted) {
  TempDir d;
  DbfErrors errors;
  std::vector<std::string> keys = random_names(600, 11);
  Dbf db = make_database(errors, d.file("R.DBF"), 32, keys);
  ASSERT_TRUE(dbf_use_index(db, 0, false));
  ASSERT_GT(db.handle->index.blocks.size(), 5u);
  std::mt19937 random(5);
  std::vector<uint32_t> left(keys.size());
  for (uint32_t r = 0; r < left.size(); ++r) left[r] = r;
  std::shuffle(left.begin(), left.end(), random);
  EXPECT_FALSE(index_remove(*db.handle, 600)) << "no such record";
  while (left.size() > 1) {
    const uint32_t r = left.back();
    left.pop_back();
    ASSERT_TRUE(index_remove(*db.handle, r)) << r;
    ASSERT_FALSE(index_remove(*db.handle, r)) << "once only";
    const IndexState& s = db.handle->index;
    ASSERT_EQ(s.header.entries, left.size());
    std::string previous;
    for (const auto& b : s.blocks) {
      ASSERT_TRUE(index_block_count(*b) > 0 || s.blocks.size() == 1);
      for (size_t slot = 0; slot < index_block_count(*b); ++slot) {
        const uint8_t* e = index_entry(s.header, *b, slot);
        const std::string k = collated(std::string(reinterpret_cast<const char*>(e + 4), 32));
        ASSERT_LE(previous, k);
        previous = k;
      }
    }
  }
  // The halving still finds the walk's place among what is left.
  dbf_put_field(db, 0, keys[left[0]]);
  ASSERT_TRUE(dbf_append(db));
  EXPECT_EQ(dbf_entry_count(db), 2u);
  ASSERT_TRUE(index_remove(*db.handle, left[0]));
  ASSERT_TRUE(index_remove(*db.handle, 600));
  EXPECT_EQ(db.handle->index.blocks.size(), 1u);
  EXPECT_EQ(dbf_entry_count(db), 0u);
  EXPECT_TRUE(dbf_close(db));
}

}  // namespace
