/*
 * Turns the bytes of the US 0x3E unit into a file on disk. state_after_us3e tells a start, an end
 * and a 3-in-4 block apart; block bytes reach ddata either unpacked by state_3in4_block or
 * unchanged through ddata_hook. ddata passes a byte to the function in t.unit, or reads it as a
 * parameter identifier when t.unit is null. A completed header runs open_file, file bytes gather
 * in t.block, and the end of the block runs write_block. A new start, the end sequence and
 * tsw_close all finish through close_file, which decides on the rename.
 */
#include "download/tsw_transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/text_helpers.h"
#include "decoder/decoder.h"
#include "download/download_write.h"
#include "download/fif_transfer.h"
#include "platform/file_io.h"

namespace zeti {
namespace {

// Valid only after tsw_attach, which stores the transfer as this unit's context.
TswTransfer& tsw_of(Decoder& d) {
  return *static_cast<TswTransfer*>(d.units[kUnitTelesoftware].context);
}

template <typename... Args>
void tsw_log(TswTransfer& t, const char* format, Args... args) {
  char text[128];  // a longer line is cut
  std::snprintf(text, sizeof text, format, args...);
  t.log.emplace_back(text);
}

// Strips the leading blanks of format_grouped so that the number fits into running text.
std::string grouped(uint32_t n) {
  const std::string s = format_grouped(n);
  return s.substr(s.find_first_not_of(' ') == std::string::npos ? 0 : s.find_first_not_of(' '));
}

void queue_abort(TswTransfer& t) {
  t.abort_keys += t.transparent ? "\x15\x15\x13\x13" : "\x13\x13";
}

// May be called repeatedly: with no open descriptor it only resets the two counters. The rename
// needs a successful close, no earlier failure and the announced length; an announced length of 0
// accepts any received count.
void close_file(TswTransfer& t) {
  if (t.active && t.fd >= 0) {
    const bool closed = ::close(t.fd) == 0;
    t.fd = -1;
    tsw_log(t, "%s", "Datei geschlossen");
    bool complete = closed && !t.failed && (t.file_length == 0 || t.received == t.file_length);
    if (complete && std::rename(t.part_path.c_str(), t.final_path.c_str()) != 0) complete = false;
    if (!complete) tsw_log(t, "Fehler\tUnvollst\xe4ndig, bleibt %s", t.part_path.c_str());
    const bool whole = t.received == t.file_length;
    t.files.push_back(std::string(whole && complete ? "+ " : "- ") + t.file_name);
    t.awaiting_first_block = false;
    if (t.target) t.target->active = false;
  }
  t.written = -1;
  t.unread = -1;
}

// The transfer cannot be stored: the host is told to stop.
void stop_file(TswTransfer& t) {
  // Set before close_file, which reads it and so keeps the \".part\" name.
  t.failed = true;
  queue_abort(t);
  close_file(t);
}

void write_block(TswTransfer& t) {
  if (t.fd >= 0 && !t.failed && t.block_count > 0) {
    // block_count also counts bytes that found no room in the block, so it can exceed what may be
    // written from the buffer.
    const size_t count = t.block_count < kTswBlockSize ? t.block_count : kTswBlockSize;
    int error = 0;
    const size_t done = download_write_all(t.write, t.fd, t.block, count, &error);
    t.written += int64_t(done);
    if (t.unread >= 0) t.unread += int32_t(done);
    t.changed = true;
    if (done == t.block_count) {
      tsw_log(t, "Block %d\t%s Bytes geschrieben", t.current_block, grouped(done).c_str());
    } else {
      tsw_log(t, "Fehler\tBlock %d nur %s Bytes geschrieben!", t.current_block,
              grouped(done).c_str());
      // A block that was merely too long has no error set: it is logged and the transfer goes on.
      // Only a reported write error stops the file.
      if (error) {
        tsw_log(t, "Fehler\t%s", std::strerror(error));
        stop_file(t);
      }
    }
  }
  // Cleared even when nothing was written, so a second call cannot write the same block twice.
  t.block_count = 0;
}

// Runs once the header is complete. Each refusal leaves fd at -1 and sets failed, so later blocks
// are still parsed and numbered but write_block drops them.
void open_file(TswTransfer& t) {
  std::string dir = t.directory;
  if (t.target && t.target->active) {
    dir = t.target->directory;
    tsw_log(t, "%s", "ZRIP Resourcen!");
  }
  t.file_directory = dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // The name comes from the page stream, so it goes through fif_safe_name before it becomes part
  // of a path.
  const std::string name = fif_safe_name(t.file_name);
  if (name != t.file_name)
    tsw_log(t, "Dateiname %s gespeichert als %s", t.file_name.c_str(), name.c_str());
  t.final_path = dir + "/" + name;
  t.part_path = t.final_path + ".part";
  if (t.recovery != 0) {
    // Resuming an earlier transfer is not offered.
    queue_abort(t);
    tsw_log(t, "Fehler\tRecovery unm\xf6glich; %s nicht gefunden", t.final_path.c_str());
    t.failed = true;
    return;
  }
  if (const uint64_t free = t.free_space(dir); t.file_length > free) {
    tsw_log(t, "Fehler\tKein Platz f\xfcr %s: %llu Byte frei", name.c_str(),
            (unsigned long long)free);
    t.failed = true;
    queue_abort(t);
    return;
  }
  // A \".part\" left by an earlier attempt is emptied and reused; a symbolic link in its place
  // makes the open fail.
  if (make_directories(dir))
    t.fd = ::open(t.part_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (t.fd < 0) {
    tsw_log(t, "Fehler\tKann %s nicht anlegen!", t.part_path.c_str());
    t.failed = true;
    queue_abort(t);
    return;
  }
  t.written = 0;
  tsw_log(t, "%s neu angelegt", t.part_path.c_str());
  t.unread = 0;
  // The receiver gets the address of t.unread, which write_block raises and close_file sets back
  // to -1.
  if (t.on_open) t.on_open(t.on_open_context, name, t.part_path, &t.unread);
}

void block_lookahead(Decoder& d, uint8_t byte);
void ddata_hook(Decoder& d, uint8_t byte);

// --- D-data -----------------------------------------------------------------

void file_data(TswTransfer& t, Decoder&, uint8_t byte) {
  // Surplus bytes are not added to received, so a file that lost some falls short of its announced
  // length.
  if (t.block_count < kTswBlockSize) {
    t.block[t.block_count] = byte;
    ++t.received;
    t.changed = true;
  } else {
    tsw_log(t, "Fehler\tDatenblock zu gro\xdf [%d]!", t.block_count);
  }
  ++t.block_count;
}

void skip_bytes(TswTransfer& t, Decoder&, uint8_t) {
  if (--t.skip == 0) t.unit = nullptr;
}
void skip_count(TswTransfer& t, Decoder&, uint8_t byte) {
  if (byte == 0) return;  // still waiting for a count
  t.skip = byte;
  t.unit = skip_bytes;
}
void unit_prefix(TswTransfer& t, Decoder&, uint8_t) {
  if (--t.skip == 0) t.unit = file_data;
}
// The count gives the number of prefix bytes to pass over; after them file_data stays in charge
// until the block ends.
void unit_count(TswTransfer& t, Decoder&, uint8_t byte) {
  t.skip = byte;
  t.unit = byte ? unit_prefix : file_data;
}

// Numbers arrive high byte first: 00 00 12 34 gives 0x1234 = 4660. Bytes beyond a field's size are
// dropped but still counted by the caller.
void header_value(TswTransfer& t, uint8_t b) {
  const uint8_t i = t.value_index++;
  switch (t.header_pi) {
    case 0x65:
      if (t.file_name.size() < 12) t.file_name += (b >= 'a' && b <= 'z') ? char(b - 0x20) : char(b);
      break;
    case 0x67:
      if (i < 4) t.file_length = t.file_length << 8 | b;
      break;
    case 0x68:
      if (i < 4) t.recovery = t.recovery << 8 | b;
      // received starts at the recovery offset, so that it can be compared with the full file
      // length.
      if (i < 4) t.received = t.recovery;
      break;
    case 0x69:
      if (t.type.size() < 4) t.type += char(b);
      break;
    case 0x7F:
      if (t.date_digits.size() < 12) t.date_digits += char(b);
      break;
    default: break;
  }
}

void header_pi(TswTransfer& t, Decoder& d, uint8_t byte);

// Every header byte counts down; the last completes the header.
void header_counted(TswTransfer& t) {
  // The size byte covers all that follows it: one passed-over byte, 0x67, the length 4 and four
  // value bytes make 7. Callers set t.unit first, because the last byte must overwrite it with
  // null.
  if (--t.header_left == 0) {
    t.unit = nullptr;
    open_file(t);
  }
}

void header_value_byte(TswTransfer& t, Decoder&, uint8_t byte) {
  header_value(t, byte);
  if (--t.value_left == 0) t.unit = header_pi;
  header_counted(t);
}
void header_length(TswTransfer& t, Decoder&, uint8_t byte) {
  if (byte != 0) {
    t.value_left = byte;
    t.value_index = 0;
    t.unit = header_value_byte;
  }
  header_counted(t);
}
void header_pi(TswTransfer& t, Decoder&, uint8_t byte) {
  t.header_pi = byte;
  switch (byte) {
    case 0x65: t.file_name.clear(); break;
    case 0x67: t.file_length = 0; break;
    case 0x68: t.recovery = 0; break;
    case 0x69: t.type.clear(); break;
    case 0x7F: t.date_digits.clear(); break;
    default: break;
  }
  t.unit = header_length;
  header_counted(t);
}
void header_first(TswTransfer& t, Decoder&, uint8_t) {
  t.unit = header_pi;
  header_counted(t);
}
void header_size(TswTransfer& t, Decoder&, uint8_t byte) {
  t.header_left = byte;
  t.unit = header_first;
  if (byte == 0) {
    t.unit = nullptr;
    open_file(t);
  }
}

void end_transparent_block(TswTransfer& t, Decoder& d) {
  write_block(t);
  t.unit = nullptr;
  d.state = state_ground;
  d.block_hook = block_lookahead;
}

void ddata(TswTransfer& t, Decoder& d, uint8_t byte) {
  if (!t.active) return;
  if (t.unit) {
    t.unit(t, d, byte);
    return;
  }
  switch (byte) {
    // US ends the block only here, where an identifier is expected; inside a unit it is ordinary
    // data. It is then replayed to block_lookahead, as it may introduce the next block.
    case 0x1F:
      end_transparent_block(t, d);
      block_lookahead(d, byte);
      return;
    case 0x23: t.unit = skip_count; return;
    case 0x43:
    case 0x45:
    case 0x47:
    case 0x50: t.unit = unit_count; return;
    case 0x63: t.unit = header_size; return;
    default:
      tsw_log(t, "Fehler\tTSW D-Data PI unbekannt 0x%02X", byte);
      t.unit = skip_count;
      return;
  }
}

// --- blocks -------------------------------------------------------------------

void state_3in4_block(Decoder& d, uint8_t byte);
void state_transparent_end(Decoder& d, uint8_t byte);

// 0x41 is block 1 and 0x5F is block 31, after which 1 follows again, not 0. On a mismatch the
// expected number stays, so blocks after a gap are refused until that number comes round or a new
// start resets it.
bool block_number(TswTransfer& t, Decoder& d, uint8_t byte) {
  const int number = byte - 0x40;
  if (number == t.expected_block) {
    t.current_block = uint8_t(number);
    t.expected_block = t.expected_block == 31 ? 1 : uint8_t(t.expected_block + 1);
    t.block_count = 0;
    return true;
  }
  tsw_log(t, "Fehler\tDatenblock %d; erwartet %d!", number, t.expected_block);
  d.state = state_us_wait;
  return false;
}

void ddata_hook(Decoder& d, uint8_t byte) {
  ddata(tsw_of(d), d, byte);
}

// A refused transparent block is dropped up to its end, the next byte of the page
// stream, and the page stream waits for its next US; the blocks after it are looked
// for again. (Only forwarding the transparent data again, at the next US, would hand
// the next blocks to the page as 3-in-4 blocks or as text.)
void state_transparent_skipped(Decoder& d, uint8_t byte) {
  d.block_hook = block_lookahead;
  d.state = state_us_wait;
  state_us_wait(d, byte);
}

// Two paths stay armed during a transparent block: block_hook takes the data, while d.state waits
// for the page byte that ends it.
void hook_block_number(Decoder& d, uint8_t byte) {
  TswTransfer& t = tsw_of(d);
  if (block_number(t, d, byte)) {
    t.shown_block = t.current_block;
    d.state = state_transparent_end;
    d.block_hook = ddata_hook;
  } else {
    // Replaces the state that block_number set on refusal.
    d.state = state_transparent_skipped;
    d.block_hook = block_hook_discard;
  }
}

// No block after all: the byte is page data.
void pass_on(Decoder& d, uint8_t byte) {
  // Set before the byte is handled, so the data after it also goes to the page.
  d.block_hook = block_hook_forward;
  d.state(d, byte);
}

void hook_await_gt(Decoder& d, uint8_t byte) {
  if (byte == 0x3E)
    d.block_hook = hook_block_number;
  else
    pass_on(d, byte);  // the US before it is lost
}

void block_lookahead(Decoder& d, uint8_t byte) {
  if (byte == 0x1F)
    d.block_hook = hook_await_gt;
  else
    pass_on(d, byte);
}

// A byte of the page stream ends a transparent block and is then read as page data.
void state_transparent_end(Decoder& d, uint8_t byte) {
  end_transparent_block(tsw_of(d), d);
  state_ground(d, byte);
}

void state_3in4_block(Decoder& d, uint8_t byte) {
  TswTransfer& t = tsw_of(d);
  if (!t.active) {
    d.state = state_us_wait;
    return;
  }
  // Tested before unpacking, so a US ends the block at any phase, even in an unfinished group.
  if (byte == 0x1F) {
    write_block(t);
    t.unit = nullptr;
    d.block_hook = block_hook_forward;
    d.state = state_unit_separator;
    return;
  }
  // The first byte of a group holds the top two bits of the next three. Held 0x63 followed by 0x41
  // 0x41 0x41 gives 0x81, 0x01, 0xC1.
  const uint8_t low = byte & 0x3F;
  switch (t.phase) {
    case 0: t.held = byte; break;
    case 1: ddata(t, d, uint8_t(((t.held << 2) & 0xC0) | low)); break;
    case 2: ddata(t, d, uint8_t(((t.held << 4) & 0xC0) | low)); break;
    default: ddata(t, d, uint8_t(((t.held << 6) & 0xC0) | low)); break;
  }
  t.phase = uint8_t((t.phase + 1) & 3);
}

// --- start --------------------------------------------------------------------

void set_up(TswTransfer& t, bool transparent) {
  t.active = true;
  t.transparent = transparent;
  // While the flag stands, another start only renews the coding and leaves the file and its
  // counters alone.
  if (t.awaiting_first_block) return;  // a repeated start
  // Must come before the resets: it still needs the old name, length and received count.
  close_file(t);
  t.received = t.file_length = 0;
  t.changed = false;
  t.awaiting_first_block = true;
  t.failed = false;
  t.block_count = 0;
  t.expected_block = 1;
  t.current_block = t.shown_block = 0;
  t.held = t.phase = 0;
  t.skip = t.header_left = 0;
  t.header_pi = t.value_left = t.value_index = 0;
  t.file_name.clear();
  t.type.clear();
  t.date_digits.clear();
  t.recovery = 0;
  t.unit = nullptr;
}

void state_start(Decoder& d, uint8_t byte) {
  TswTransfer& t = tsw_of(d);
  static constexpr uint8_t kStart[] = {0x40, 0x43, 0x22, 0x41};
  // The step test also keeps the index inside kStart once all four bytes have matched.
  if (t.start_step < 4 && byte == kStart[t.start_step]) {
    ++t.start_step;
    return;
  }
  if (t.start_step == 4 && (byte == 0x41 || byte == 0x42)) {
    set_up(t, byte == 0x41);
    d.block_hook = block_lookahead;
    d.state = state_ground;
    return;
  }
  d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
}

void state_after_us3e(Decoder& d, uint8_t byte) {
  TswTransfer& t = tsw_of(d);
  switch (byte) {
    case 0x1F: d.state = state_unit_separator; return;
    case 0x27:
      t.start_step = 0;
      d.state = state_start;
      return;
    case 0x33:
      close_file(t);
      d.state = state_ground;
      return;
    default: break;
  }
  if (!t.active) {
    d.state = state_us_wait;
    return;
  }
  t.awaiting_first_block = false;
  t.shown_block = uint8_t(byte - 0x40);  // the page stream's number is shown as it came
  if (block_number(t, d, byte)) {
    // Each 3-in-4 block begins a new group; a group cut off by the last US is not continued.
    t.phase = 0;
    d.state = state_3in4_block;
  }
}

void tsw_begin(Decoder& d, void*) {
  d.state = state_after_us3e;
}

}  // namespace

// Functions already set are kept. The decoder holds a pointer to t, so t must stay in place while
// it is attached.
void tsw_attach(TswTransfer& t, Decoder& d) {
  if (!t.write) t.write = ::write;
  if (!t.free_space) t.free_space = download_free_space;
  d.units[kUnitTelesoftware] = {tsw_begin, &t};
}

void tsw_close(TswTransfer& t) {
  queue_abort(t);
  // Has to run while active is still set, since close_file leaves the descriptor alone otherwise.
  close_file(t);
  t.active = false;
  t.awaiting_first_block = false;
}

std::string tsw_date_text(const std::string& digits) {
  std::string g = digits;
  // Padding with '0' or cutting to 12 digits keeps every substr in range: \"9503\" gives
  // \"00.03.1995 00:00:00\".
  g.resize(12, '0');
  const char* century = g[0] >= '8' ? "19" : "20";
  return g.substr(4, 2) + "." + g.substr(2, 2) + "." + century + g.substr(0, 2) + " " +
         g.substr(6, 2) + ":" + g.substr(8, 2) + ":" + g.substr(10, 2);
}

}  // namespace zeti
