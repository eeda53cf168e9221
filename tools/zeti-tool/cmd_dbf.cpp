// dbf: a dBASE file's header, fields and records, in record order or in the order of
// an index, and where a typed prefix leads. The file is only read: an index file
// that is missing or does not match is built in memory and not saved.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "db/collation.h"
#include "db/dbf_index.h"
#include "decoder/cp437.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

// Prints a dBASE table as UTF-8 text: the header, the field list, then the records by number or
// through an index, or the one record a seek reaches. run_dbf checks the arguments before opening
// anything, gets a path from openable, opens the table read-only and collects the output in one
// string that is written at the end. The open table has a current record: the goto and seek calls
// move it and record_line prints it, so each print depends on the move before it. Search text is
// converted to code page 437 on the way in, table text to UTF-8 on the way out.
constexpr const char* kUsage =
    "Aufruf: zeti-tool dbf [--index N [--seek TEXT]] DATEI.DBF\n"
    "\n"
    "Zeigt Kopf, Felder und Sätze einer dBASE-Datei (\"-\" liest die Standardeingabe).\n"
    "Texte stehen im PC-Zeichensatz (Codepage 437) und werden als UTF-8 ausgegeben;\n"
    "ein gelöschter Satz ist mit * markiert.\n"
    "\n"
    "  --index N    Sätze in der Reihenfolge des Index auf Feld N (ab 0); die Indexdatei\n"
    "               daneben (NAME.Xnn, nn = N hexadezimal) wird gelesen, wenn sie zur\n"
    "               Datei passt, sonst wird der Index im Speicher gebildet. Es wird\n"
    "               nichts geschrieben.\n"
    "  --seek TEXT  mit --index: den ersten Eintrag, der nicht kleiner als TEXT ist,\n"
    "               wie die Adressliste beim Tippen.\n";

void fail_usage(const std::string& message) {
  std::fprintf(stderr, "zeti-tool dbf: %s\n\n%s", message.c_str(), kUsage);
}

// UTF-8 text as code page 437 bytes; nothing when a character has no place there.
std::optional<std::string> to_cp437(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = uint8_t(utf8[i]);
    // The number of continuation bytes the lead byte calls for; -1 marks a byte from 0x80 to 0xBF,
    // which cannot start a character.
    const int more = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // Refuses a character cut off by the end of the text. A lone C3 at i = 0 needs one more byte,
    // and 0 + 1 >= 1 holds; with C3 A4 the size is 2 and the test passes. For ASCII the added 1
    // keeps the condition false.
    if (more < 0 || i + size_t(more) >= utf8.size() + (more ? 0 : 1)) return std::nullopt;
    // The mask strips the length bits of the lead byte: C3 with one byte to follow leaves 3, and
    // A4 then adds its low six bits, 3 << 6 | 0x24 = 0xE4, the letter ä.
    char32_t cp = more ? c & (0x3F >> more) : c;
    for (int k = 1; k <= more; ++k) cp = cp << 6 | (uint8_t(utf8[i + size_t(k)]) & 0x3F);
    i += size_t(more) + 1;
    int byte = cp < 0x80 ? int(cp) : -1;
    // ASCII stands for itself; for the rest the upper half of the code page is searched, ending at
    // the first match. The loop does not run when byte is already set.
    for (int b = 0x80; b < 256 && byte < 0; ++b)
      if (zeti::cp437_to_unicode(uint8_t(b)) == cp) byte = b;
    if (byte < 0) return std::nullopt;
    out += char(byte);
  }
  return out;
}

std::string utf8(const std::string& cp437) {
  std::string out;
  for (const char c : cp437) zeti::append_cp437_as_utf8(out, uint8_t(c));
  return out;
}

// Parameters of type unsigned long make every %lu match its argument, even when the caller has a
// byte or a 32-bit number. Values that f does not mention are ignored, and the result is cut at
// 159 bytes.
std::string format(const char* f, unsigned long a, unsigned long b = 0, unsigned long c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, f, a, b, c);
  return text;
}

std::string header_text(zeti::Dbf& db, const std::string& name) {
  const zeti::DbfHandle& h = *db.handle;
  std::string out = "Datei:      " + name + "\n";
  // The header holds the date as year, month, day, with the year counted from 1900: a stored 124
  // prints as 2024. The year needs its own call because format takes three values at most.
  out += format("Version:    %lu, geändert %02lu.%02lu.", h.header[0], h.header[3], h.header[2]);
  out += format("%lu\n", 1900ul + h.header[1]);
  out += format("Sätze:      %lu\nKopflänge:  %lu\nSatzlänge:  %lu\n", zeti::dbf_record_count(db),
                zeti::dbf_header_length(h), zeti::dbf_record_length(h));
  out += format("Felder:     %lu\n  Nr  Name        Typ  Länge  Dez.\n", zeti::dbf_field_count(db));
  for (unsigned f = 0; f < zeti::dbf_field_count(db); ++f) {
    char line[96];
    const char type = zeti::dbf_field_type(db, f);
    // A blank or control character as field type is shown as a question mark.
    std::snprintf(line, sizeof line, "%4u  %-11s %c  %6u %5u\n", f,
                  utf8(zeti::dbf_field_name(db, f)).c_str(), type > ' ' ? type : '?',
                  zeti::dbf_field_length(db, f), zeti::dbf_field_decimals(db, f));
    out += line;
  }
  return out;
}

// The current record: its number (and position), "*" when deleted, the fields.
std::string record_line(zeti::Dbf& db, std::optional<uint32_t> position) {
  // dbf_key_bytes is called for its return value, which tells whether the record is active; the
  // key of field 0 that it puts in the buffer is not used.
  uint8_t flag[256];
  const bool active = zeti::dbf_key_bytes(db, 0, flag);
  std::string out = position ? format("%8lu ", *position) : std::string();
  out += format("%8lu", zeti::dbf_record_number(db)) + (active ? "  " : "* ");
  for (unsigned f = 0; f < zeti::dbf_field_count(db); ++f)
    out += (f ? " | " : "") + utf8(zeti::dbf_get_field(db, f));
  return out + "\n";
}

// A file to open by name: the named one, or standard input (or another stream) read
// whole into an anonymous file.
std::optional<std::string> openable(const std::string& name, int& memory_fd) {
  struct stat st;
  if (name != "-" && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // The engine opens a regular file itself, without going through read_input, so the size limit
    // has to be checked here.
    if (uint64_t(st.st_size) <= kMaxInputBytes) return name;
    std::fprintf(stderr, "zeti-tool: %s: größer als 64 MiB, wird nicht gelesen\n", name.c_str());
    return std::nullopt;
  }
  if (name != "-" && ::stat(name.c_str(), &st) != 0) return name;  // reported by the engine
  auto bytes = read_input(name);
  if (!bytes) return std::nullopt;
  memory_fd = ::memfd_create("zeti-dbf", MFD_CLOEXEC);
  // A short write counts as failure too, since the table would otherwise be opened with its end
  // missing.
  if (memory_fd < 0 || ::write(memory_fd, bytes->data(), bytes->size()) != ssize_t(bytes->size())) {
    std::fprintf(stderr, "zeti-tool dbf: %s: kein Platz für die Eingabe\n", name.c_str());
    return std::nullopt;
  }
  // This path leads to the anonymous file only while memory_fd is open, so the caller must keep
  // the descriptor until it is done with the table.
  return "/proc/self/fd/" + std::to_string(memory_fd);
}

}  // namespace

int run_dbf(int argc, char** argv) {
  if (wants_help(argc, argv, kUsage)) return 0;
  std::string file;
  std::optional<std::string> index_text, seek_text;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Without a following value, either option drops to the next branch and is reported as
    // unknown.
    if ((a == "--index" || a == "--seek") && i + 1 < argc) {
      (a == "--index" ? index_text : seek_text) = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      fail_usage("unbekannte Option \"" + a + "\"");
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      fail_usage("nur eine Datei angeben");
      return 2;
    }
  }
  if (file.empty()) {
    fail_usage("keine Datei angegeben");
    return 2;
  }
  unsigned long field = 0;
  if (index_text) {
    char* end = nullptr;
    field = std::strtoul(index_text->c_str(), &end, 10);
    // strtoul turns an empty text into 0 without an error, so that case is tested separately. A
    // negative number wraps to a huge one and fails the limit. Whether the table has such a field
    // can be checked only after opening it.
    if (index_text->empty() || *end || field > 255) {
      fail_usage("--index erwartet eine Feldnummer von 0 bis 255");
      return 2;
    }
  }
  if (seek_text && !index_text) {
    fail_usage("--seek braucht --index N");
    return 2;
  }
  std::optional<std::string> wanted;
  // The assignment inside the condition keeps the converted text for the seek later; a character
  // outside the code page is refused before the table is opened.
  if (seek_text && !(wanted = to_cp437(*seek_text))) {
    fail_usage("--seek: \"" + *seek_text + "\" hat Zeichen außerhalb des PC-Zeichensatzes");
    return 2;
  }

  int memory_fd = -1;
  const std::optional<std::string> path = openable(file, memory_fd);
  if (!path) return 1;
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_open(errors, *path, 256, zeti::DbfAccess::ReadOnly);
  if (!db) {
    // The engine's messages name the file it opened, or none (short reads).
    std::string text = errors.text;
    // For copied input the engine's message would show the /proc path; it is replaced by the name
    // the user typed.
    const size_t at = text.find(*path);
    if (at == std::string::npos)
      text = file + ": " + text;
    else
      text.replace(at, path->size(), file);
    std::fprintf(stderr, "zeti-tool dbf: %s\n", text.c_str());
    return 1;
  }
  // Fields count from 0, so the field count itself is already out of range: a table with 5 fields
  // has 0 to 4.
  if (index_text && field >= zeti::dbf_field_count(db)) {
    std::fprintf(stderr, "zeti-tool dbf: %s: ein Feld %lu gibt es nicht (%u Felder)\n",
                 file.c_str(), field, zeti::dbf_field_count(db));
    return 1;
  }
  const size_t slash = file.find_last_of('/');
  std::string out = header_text(db, slash == std::string::npos ? file : file.substr(slash + 1));
  const uint32_t count = zeti::dbf_record_count(db);
  if (!index_text) {
    out += "\n    Satz\n";
    for (uint32_t r = 0; r < count; ++r) {
      // Makes r the current record, which is the one record_line prints.
      zeti::dbf_goto(db, r);
      out += record_line(db, std::nullopt);
    }
  } else {
    // Comes before the calls for entry count, seek and position, which all work on the index
    // chosen here.
    if (!zeti::dbf_use_index(db, unsigned(field), false)) {
      std::fprintf(stderr, "zeti-tool dbf: %s\n", errors.text.c_str());
      return 1;
    }
    const zeti::IndexState& index = db.handle->index;
    const uint32_t entries = zeti::dbf_entry_count(db);  // deleted records have none
    out += "\nIndex:      Feld " + std::to_string(field) + " (" +
           utf8(zeti::dbf_field_name(db, unsigned(field))) + "), ";
    // The order of the tests matters: an index without blocks is reported as empty whatever its
    // other state, a clean one came from the index file, and a dirty one was built in memory, with
    // the reason if an index file was refused.
    if (index.blocks.empty())
      out += "leer\n";
    else if (!index.dirty)
      out += "aus " + zeti::index_path(file, unsigned(field)) + "\n";
    else if (!index.refused.empty())
      out += "im Speicher gebildet: " + index.refused + "\n";
    else
      out += "im Speicher gebildet (keine Indexdatei)\n";
    if (wanted) {
      const uint32_t position = zeti::dbf_seek(db, *wanted);
      std::vector<uint8_t> key(zeti::dbf_field_length(db, unsigned(field)));
      std::vector<uint8_t> sought(2 * key.size());
      zeti::dbf_key_bytes(db, unsigned(field), key.data());
      zeti::collate_text(*wanted, key.size(), sought.data());
      // Position 0 can mean the first entry or no match, so the key reached is compared with the
      // search text. With the entries BAUER and MEYER, seeking Z ends at position 0, and BAUER is
      // smaller than Z: not found. The test of entries keeps an empty index from counting as a
      // hit.
      const bool found =
          entries && zeti::collated_compare(key.data(), key.size(), sought.data()) >= 0;
      out += "Suche:      \"" + *seek_text + "\": " +
             (found ? "Position " + std::to_string(position)
                    : std::string("kein Eintrag ist nicht kleiner, wie im Programm Position 0")) +
             "\n";
      // The record is shown even without a match, since the seek still leaves a current one; with
      // no entries there is nothing to show.
      if (entries) out += "\nPosition     Satz\n" + record_line(db, position);
    } else {
      out += "\nPosition     Satz\n";
      for (uint32_t p = 0; p < entries; ++p) {
        zeti::dbf_goto_position(db, p);
        out += record_line(db, p);
      }
    }
  }
  // The table is closed before the descriptor behind its path. Output is written last, so an error
  // return above leaves standard output empty.
  zeti::dbf_close(db);
  if (memory_fd >= 0) ::close(memory_fd);
  return write_stdout(out, "dbf") ? 0 : 1;
}

}  // namespace zeti_tool
