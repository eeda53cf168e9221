// The dBASE III engine: creating, opening, reading and appending to the program's
// small databases (address book, speed dial, modem list).
//
// File layout (little-endian): a 32-byte header (version 3, date, record count at 4,
// header length at 8, record length at 10), 32-byte field descriptors, 0x0D 0x00,
// then the records (a flag byte, blank when active, and the fields blank-padded),
// then 0x1A. An append puts the record on disk and then the new count into the
// header, each made durable before the next, so a kill at any moment leaves a file
// that opens with either the old or the new count. A record is changed in place
// only by dbf_rewrite, which also marks it deleted ('*'); indexes and lists leave
// deleted records out.
//
// A handle lives in a `Dbf` holder. Every failing operation reports its error into
// the holder's `DbfErrors` and releases the handle: the holder is empty afterwards,
// and an operation on an empty holder reports error 1 ("DBF") and fails.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/dbf_index_state.h"

namespace zeti {

enum DbfErrorCode {
  kDbfUnknown = 0,
  kDbfNoMemory = 1,    // "GlobalLock %s [%lu] == NULL"
  kDbfMissing = 2,     // "%s ist nicht vorhanden"
  kDbfCannotOpen = 3,  // "kann %s nicht öffnen"
  kDbfCannotClose = 4,
  kDbfShortWrite = 5,
  kDbfShortRead = 6,
  kDbfBadFile = 7,   // a file whose header does not describe its content
  kDbfBadField = 8,  // a field description ("NAME,C,40") that cannot be created
  kDbfReadOnly = 9,  // an append on a handle opened for reading only
};

// The one error code and text all databases of a program share.
struct DbfErrors {
  int code = kDbfUnknown;
  std::string text;
};

// One write to the file as it was issued, for tests that replay a kill at every
// byte; `sync` marks the point where everything before it is on disk.
struct DbfWrite {
  uint64_t offset = 0;
  std::string bytes;
  bool sync = false;
};

enum class DbfAccess { ReadWrite, ReadOnly };

constexpr size_t kDbfHeaderSize = 32;
constexpr size_t kDbfDescriptorSize = 32;
constexpr size_t kDbfMaxCreateFields = 64;

struct DbfHandle {
  DbfHandle() = default;
  DbfHandle(const DbfHandle&) = delete;
  DbfHandle& operator=(const DbfHandle&) = delete;
  ~DbfHandle();  // closes a file still open: a holder dropped without dbf_close
  std::string path;
  int fd = -1;
  bool read_only = false;
  std::vector<uint8_t> window_buffer;  // `window` records
  IndexState index;
  uint32_t current_record = 0;
  int64_t loaded_window = -1;  // -1: none
  uint16_t window = 1;         // records per window
  uint32_t index_position = 0;
  uint16_t field_count = 0;
  std::array<uint8_t, kDbfHeaderSize> header{};
  std::vector<std::array<uint8_t, kDbfDescriptorSize>> descriptors;
  std::vector<uint16_t> field_offsets;         // of each field within a record (after the flag)
  std::vector<DbfWrite>* write_log = nullptr;  // tests: every write and sync issued
};

struct Dbf {
  DbfErrors* errors = nullptr;
  std::unique_ptr<DbfHandle> handle;
  explicit operator bool() const { return handle != nullptr; }
};

// Header fields.
uint32_t dbf_header_records(const DbfHandle& h);
uint16_t dbf_header_length(const DbfHandle& h);
uint16_t dbf_record_length(const DbfHandle& h);

// Opens an existing file: header and field table checked against the file's size,
// window 0 loaded. A missing file reports error 2; a file that exists but cannot be
// opened, or is no regular file, error 3 (so callers never offer to create over it).
Dbf dbf_open(DbfErrors& errors, const std::string& path, uint16_t window,
             DbfAccess access = DbfAccess::ReadWrite);
// Creates (or replaces) the file from field descriptions such as "NAME,C,32" and
// opens it. The file appears whole or not at all.
Dbf dbf_create(DbfErrors& errors, const std::string& path, uint16_t window,
               const std::vector<std::string>& fields);
// Saves a changed index, closes the file, releases the handle. True on success.
bool dbf_close(Dbf& db);

std::string dbf_path(Dbf& db);
uint32_t dbf_record_count(Dbf& db);
uint32_t dbf_record_number(Dbf& db);
uint32_t dbf_index_position(Dbf& db);
uint16_t dbf_field_count(Dbf& db);
// The field's name up to its first blank or zero byte; empty past the last field.
std::string dbf_field_name(Dbf& db, unsigned n);
uint8_t dbf_field_length(Dbf& db, unsigned n);
char dbf_field_type(Dbf& db, unsigned n);
uint8_t dbf_field_decimals(Dbf& db, unsigned n);
// Copies the field's raw bytes of the current record (exactly its length) and tells
// whether the record is active (flag byte blank). Nothing is copied past the last field.
bool dbf_key_bytes(Dbf& db, unsigned n, uint8_t* out);
// Whether the current record is active: its flag byte is a blank, not the deleted mark.
bool dbf_active(Dbf& db);
// How many entries a list of the database shows: the index's entries when an index is
// in use, else the active records. Deleted records are never among them.
uint32_t dbf_entry_count(Dbf& db);
// The field's text of the current record without leading and trailing blanks.
std::string dbf_get_field(Dbf& db, unsigned n);
// Writes into the current record's slot of the window (not the file): cut to the
// field's length and padded with blanks.
void dbf_put_field(Dbf& db, unsigned n, std::string_view text);
// Makes record r current, loading its window when another one is loaded.
uint32_t dbf_goto(Dbf& db, uint32_t r);
// Appends the record held in the slot of record number `record count` and makes it
// current; indexes it when an index exists. The new record's number.
std::optional<uint32_t> dbf_append(Dbf& db);
// Writes the current record's slot back to its place in the file, synced, its flag
// byte '*' (deleted, kept in the file as dBASE keeps it) or blank (active). The
// index is left alone: the caller moves the record's entry (index_remove, then
// index_insert) or drops it. An index file of another field then no longer matches
// the database and is built again when next used.
bool dbf_rewrite(Dbf& db, bool deleted);

// Reports an error: sets the shared code and text and releases the handle.
void dbf_error(Dbf& db, int code, const std::string& text);
// The message of a code with its arguments.
std::string dbf_message_no_memory(const char* what, unsigned long size);
std::string dbf_message_short(int code, unsigned count, const char* what);

// Internal steps the index shares.
bool dbf_load_window(DbfHandle& h, int64_t w);
bool dbf_read_records(DbfHandle& h, uint32_t first, uint32_t count, uint8_t* out);
// Writes at an offset and returns once the bytes are on disk; the count written (0
// when the flush to disk failed).
size_t dbf_write_synced(DbfHandle& h, uint64_t offset, const uint8_t* data, size_t n);

}  // namespace zeti
