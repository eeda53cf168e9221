/*
 * Receives files block by block through a chain of byte handlers. The decoder's block hook passes
 * each byte to f.handler, and the handlers replace one another: prefix, parameter, length, value,
 * then data or drop. A finished block is stored only when CONT is pressed, by the user or the
 * automatic mode, directly or through a decompressor that writes back through sink_put. The
 * buttons leave a reply for the host and return the decoder to the page stream with block_done.
 * All state lives in FifTransfer, which must be attached first and must stay at one address.
 */
#include "download/fif_transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "decoder/decoder.h"
#include "download/crc32.h"
#include "download/download_write.h"
#include "platform/file_io.h"
#include "transport/crc16.h"

namespace zeti {
namespace {

constexpr char kRestartInitial[] = "\x13\x30\x30\x1C";  // INI 0 0 TER
constexpr char kRestartEmpty[] = "\x0B\x30\x30\x1C";    // APU 0 0 TER, for LI 0
constexpr char kAbortKeys[] = "\x15\x15\x13\x13";       // NAK NAK INI INI

FifTransfer& fif_of(Decoder& d) {
  return *static_cast<FifTransfer*>(d.units[kUnitFif].context);
}

// Appends to the log line; every "\n" finishes it. A line keeps 127 characters.
void fif_log(FifTransfer& f, const std::string& text) {
  for (char c : text) {
    if (c == '\n') {
      f.log.push_back(f.log_line);
      f.log_line.clear();
    } else if (f.log_line.size() < 127) {
      // Characters past the limit are dropped, but a later newline still finishes the line.
      f.log_line += c;
    }
  }
}

template <typename... Args>
void fif_logf(FifTransfer& f, const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  fif_log(f, text);
}

// The three flags are set together, so a button left over from an earlier block cannot stay
// enabled. With none enabled the focus goes too.
void buttons(FifTransfer& f, bool cont, bool rest, bool skip) {
  f.can_cont = cont;
  f.can_rest = rest;
  f.can_skip = skip;
  if (!cont && !rest && !skip) f.focus = FifButton::None;
}

// Replaces a reply that was not yet taken; only the latest one is pending.
void set_reply(FifTransfer& f, const std::string& code) {
  f.reply = code;
}

// Back to the page stream after a block.
void block_done(FifTransfer& f, Decoder& d) {
  // fif_cont and fif_rest still need data_count, so they call this last.
  f.data_count = 0;
  f.data_overflow = false;
  f.crc16 = 0;
  // With no handler, fif_block_byte ignores bytes.
  f.handler = nullptr;
  d.state = state_ground;
  d.block_hook = block_hook_forward;
}

// Uncompressed blocks come here from fif_cont, decompressed ones through sink_put. After a failed
// write nothing more is stored, and fif_cont sees write_failed once the decoder returns.
void fif_write_bytes(FifTransfer& f, const uint8_t* bytes, size_t count) {
  if (f.fd < 0 || f.write_failed) return;
  // A decoder cannot tell where its stream ends (the last bits of LZH decode to a few
  // bytes more): nothing beyond the announced length goes into the file.
  if (f.file_length && f.written >= 0 && uint64_t(f.written) + count > f.file_length)
    count = f.file_length > f.written ? size_t(f.file_length - f.written) : 0;
  // Taken after the cut, so surplus decoder bytes do not spoil the file's checksum.
  f.crc32 = crc32_update(f.crc32, bytes, count);
  int error = 0;
  const size_t done = download_write_all(f.write, f.fd, bytes, count, &error);
  if (done < count) {
    fif_logf(f, "; nur %ld Byte geschrieben!\n", long(done));
    fif_logf(f, "Fehler\tSchreiben nach %s: %s\n", f.part_path.c_str(), std::strerror(error));
    f.write_failed = true;
  }
  // Only bytes the file took are counted, also after a short write.
  f.written += int64_t(done);
  if (f.unread >= 0) f.unread += int32_t(done);
  f.changed = true;
}

void sink_put(void* context, const uint8_t* bytes, size_t count) {
  fif_write_bytes(*static_cast<FifTransfer*>(context), bytes, count);
}

// Closes the file: renamed to its name when complete and its checksum holds, else
// kept as ".part". Returns whether it was complete.
void close_file(FifTransfer& f) {
  if (f.fd >= 0) {
    // A write error may show only at close, so a failing close also makes the file incomplete.
    const bool closed = ::close(f.fd) == 0;
    f.fd = -1;
    fif_log(f, "; Datei geschlossen\n");
    fif_logf(f,
             "Dateipr\xfc"
             "fsumme 0x%08lX :: 0x%08lX\n",
             (unsigned long)f.file_checksum, (unsigned long)f.crc32);
    // Without an announced length there is nothing to compare with, and the file counts as whole.
    const bool whole = f.position == f.file_length || f.file_length == 0;
    const bool sum_ok = !f.checksum_given || f.file_checksum == f.crc32;
    bool complete = closed && whole && sum_ok && !f.write_failed;
    // Both paths are in one directory, so the rename stays in one file system; it replaces an
    // older file of that name.
    if (complete && std::rename(f.part_path.c_str(), f.final_path.c_str()) != 0) {
      fif_logf(f, "Fehler\tKann %s nicht anlegen: %s\n", f.final_path.c_str(),
               std::strerror(errno));
      complete = false;
    }
    if (!complete) {
      if (!sum_ok)
        fif_log(f,
                "Fehler\tDateipr\xfc"
                "fsumme falsch\n");
      fif_logf(f, "Fehler\tUnvollst\xe4ndig, bleibt %s\n", f.part_path.c_str());
    }
    f.files.push_back(std::string(complete ? "+ " : "- ") + f.file_name);
    buttons(f, false, false, false);
    // Makes the next announcement start a new record.
    f.awaiting_start = false;
  }
  f.rpt.reset();
  f.lzh.reset();
  f.written = -1;
  // Tells a reader that follows the counter that no more bytes will come.
  f.unread = -1;
}

void reset_record(FifTransfer& f) {
  // Must come first: closing compares position with file_length and clears awaiting_start, all of
  // which are set below.
  close_file(f);
  f.position = f.file_length = 0;
  f.changed = false;
  f.awaiting_start = true;
  f.log_line.clear();
  f.header_remaining = f.data_remaining = 0;
  f.data_count = 0;
  f.data_overflow = false;
  f.pi = 0;
  f.value_left = f.value_index = 0;
  f.transfer_id = 0;
  f.expected_block = 1;
  f.block_number = f.block_total = 0;
  f.restart_code = kRestartInitial;
  f.continue_code = "\x1C";
  f.crc16 = f.block_crc = 0;
  f.crc_present = false;
  f.file_name.clear();
  f.date_digits.clear();
  f.coding = "Q";
  f.destination.clear();
  f.user_information.clear();
  f.header_length = f.recovery_offset = 0;
  // Neither kFifRpt nor kFifLzh, so a file whose header names no compression is stored as
  // received.
  f.compression = 0x41;
  f.crc32 = f.file_checksum = 0xFFFFFFFF;
  f.checksum_given = false;
  f.write_failed = false;
}

// The transfer cannot go on (no file, a failed write): the host is told to abort.
void stop_transfer(FifTransfer& f) {
  close_file(f);
  set_reply(f, kAbortKeys);
  fif_log(f, "; Abbruch gesendet\n");
}

// Failure is shown by fd staying below 0, which end_header checks; the reason is already in the
// log by then.
void open_file(FifTransfer& f) {
  std::string dir = f.directory;
  if (f.target && f.target->active) {
    dir = f.target->directory;
    fif_log(f, "ZRIP Resourcen!\n");
  }
  f.file_directory = dir;
  if (!make_directories(dir)) {
    fif_logf(f, "Fehler\tKann %s nicht anlegen!\n", dir.c_str());
    return;
  }
  const std::string name = fif_safe_name(f.file_name.empty() ? "FILENAME.FIF" : f.file_name);
  if (name != f.file_name && !f.file_name.empty())
    fif_logf(f, "Dateiname %s gespeichert als %s\n", f.file_name.c_str(), name.c_str());
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  f.final_path = dir + "/" + name;
  f.part_path = f.final_path + ".part";
  // An announced length of 0 passes this test, as does a file system whose free space cannot be
  // learnt; a full disk then shows in the writes.
  if (const uint64_t free = f.free_space(dir); f.file_length > free) {
    fif_logf(f, "Fehler\tKein Platz f\xfcr %s: %llu Byte frei\n", name.c_str(),
             (unsigned long long)free);
    return;
  }
  // O_TRUNC discards the rest of an earlier attempt, and O_NOFOLLOW refuses a symbolic link in
  // place of the ".part" file.
  f.fd = ::open(f.part_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (f.fd < 0) {
    fif_logf(f, "Fehler\tKann %s nicht anlegen!\n", f.part_path.c_str());
    return;
  }
  f.written = 0;
  f.write_failed = false;
  fif_logf(f, "Datei %s angelegt\n", f.part_path.c_str());
  // The decoder keeps the address of f for its sink, so f must not move while a decoder exists.
  if (f.compression == kFifRpt) {
    f.rpt = rpt_create({sink_put, &f});
    fif_log(f, "RPT Dekoder initialisiert\n");
  } else if (f.compression == kFifLzh) {
    f.lzh = lzh_create({sink_put, &f});
    fif_log(f, "LZH Dekoder initialisiert\n");
  }
  buttons(f, false, false, false);
  f.crc32 = 0xFFFFFFFF;
  // Set before on_open, which receives the counter's address; fif_write_bytes adds to it only
  // while it is not negative.
  f.unread = 0;
  if (f.on_open) f.on_open(f.on_open_context, name, f.part_path, &f.unread);
}

void drop_byte(FifTransfer& f, Decoder& d, uint8_t);
void data_byte(FifTransfer& f, Decoder& d, uint8_t byte);
void header_byte(FifTransfer& f, Decoder& d, uint8_t byte);

// With the automatic mode the program presses the button, without it the button
// gets the focus.
void press_automatic(FifTransfer& f, Decoder& d, bool good) {
  if (!f.automatic) {
    f.focus = good ? FifButton::Cont : FifButton::Rest;
    return;
  }
  if (good)
    fif_cont(f, d);
  else
    fif_rest(f, d);
}

void end_block(FifTransfer& f, Decoder& d) {
  // Set before the buttons, because an automatic press runs block_done, which clears the handler
  // again.
  f.handler = drop_byte;  // bytes before a button press are not stored
  fif_logf(f, "Block %3d:", f.block_number);
  if (f.data_overflow) {
    // The buffer holds one block; a longer one would only come again as long.
    fif_logf(f, "\nFehler\tBlock l\xe4nger als %u Byte\n", unsigned(kFifDataSize));
    // position grew only for bytes that were stored, so data_count takes back exactly this block.
    f.position -= f.data_count;
    stop_transfer(f);
    block_done(f, d);
  } else if (f.crc_present) {
    const bool good = f.block_crc == f.crc16;
    if (good) {
      fif_logf(f, " CRC 0x%04X ok", f.crc16);
    } else {
      fif_logf(f, " CRC-Fehler 0x%04X [0x%04X]\n", f.crc16, f.block_crc);
    }
    // With a CRC just one of CONT and REST is enabled. Without one, below, the user may choose
    // either and the automatic mode takes the block as good.
    buttons(f, good, !good, false);
    press_automatic(f, d, good);
  } else {
    fif_log(f, " Block ohne CRC\n");
    buttons(f, true, true, false);
    press_automatic(f, d, true);
  }
}

// An older block is answered by SKIP in the automatic mode once it is dropped.
void after_drop(FifTransfer& f, Decoder& d) {
  block_done(f, d);
  // A lower number is a block sent again, for instance when 3 arrives while 4 is expected. A
  // higher one gets no automatic answer.
  if (f.automatic && f.can_skip && f.block_number < f.expected_block) fif_skip(f, d);
}

// Drops the data of a block that is not the expected one.
void skip_byte(FifTransfer& f, Decoder& d, uint8_t) {
  if (--f.data_remaining <= 0) after_drop(f, d);
}

void drop_byte(FifTransfer&, Decoder&, uint8_t) {}

// The header is read: the file opened, then the data taken or dropped.
void end_header(FifTransfer& f, Decoder& d) {
  // Only the first header of a file finds no open descriptor; later blocks go on with the same
  // file.
  if (f.fd < 0 && !f.write_failed) {
    open_file(f);
    if (f.fd < 0) {
      stop_transfer(f);
      // The block's data still arrives after the abort, so it is counted off. With D = 0 no
      // further byte would end the block, so that is done at once, as in the branches below.
      f.handler = skip_byte;
      if (f.data_remaining <= 0) block_done(f, d);
      return;
    }
  }
  if (f.block_number == f.expected_block) {
    f.handler = data_byte;
    if (f.data_remaining <= 0) end_block(f, d);
    return;
  }
  fif_logf(f, "Block %3d: erwartet %3d\n", f.block_number, f.expected_block);
  buttons(f, true, true, true);
  // An older block is skipped by the automatic mode; else the user decides.
  if (!f.automatic || f.block_number > f.expected_block) f.focus = FifButton::Skip;
  f.handler = skip_byte;
  if (f.data_remaining <= 0) after_drop(f, d);
}

void data_byte(FifTransfer& f, Decoder& d, uint8_t byte) {
  // The CRC and the countdown also cover bytes that no longer fit. For D = 2050 the last two only
  // set data_overflow, and the block still ends where the stream says.
  f.crc16 = crc16_step(f.crc16, byte);
  if (f.data_count < kFifDataSize) {
    f.data[f.data_count++] = byte;
    ++f.position;
  } else {
    f.data_overflow = true;
  }
  if (--f.data_remaining <= 0) end_block(f, d);
}

void store_value(FifTransfer& f, uint8_t b) {
  // Position of this byte within the value. Bytes beyond a parameter's size are counted but not
  // stored.
  const uint16_t i = f.value_index;
  auto text = [&](std::string& s, size_t limit) {
    if (s.size() < limit) s += char(b);
  };
  auto msb = [&](uint32_t& v, unsigned n) {
    // Most significant byte first: 00 00 10 00 gives 4096, and so does the shorter 10 00, since
    // begin_value starts at 0.
    if (i < n) v = v << 8 | b;
  };
  auto msb16 = [&](uint16_t& v) {
    if (i < 2) v = uint16_t(v << 8 | b);
  };
  auto lsb = [&](uint32_t& v, unsigned n) {
    // Least significant byte first: 78 56 34 12 gives 0x12345678. Each byte is cleared before it
    // is set because file_checksum starts as all ones.
    if (i < n) v = (v & ~(0xFFu << 8 * i)) | uint32_t(b) << 8 * i;
  };
  switch (f.pi) {
    case 0x23:
      if (f.file_name.size() < 255)
        f.file_name += (b >= 'a' && b <= 'z') ? char(b - 0x20) : char(b);
      break;
    case 0x24: text(f.date_digits, 12); break;
    case 0x25: msb(f.file_length, 4); break;
    case 0x26: msb(f.recovery_offset, 4); break;
    case 0x27: text(f.coding, 255); break;
    case 0x28: text(f.destination, 255); break;
    case 0x2A: text(f.user_information, 255); break;
    case 0x2E: f.compression = b; break;
    case 0x30: lsb(f.file_checksum, 4); break;
    case 0x80: lsb(f.transfer_id, 4); break;
    case 0x81: msb16(f.block_number); break;
    case 0x82: msb16(f.block_total); break;
    case 0x83: text(f.restart_code, 32); break;
    case 0x84: text(f.continue_code, 32); break;
    case 0x85: msb16(f.block_crc); break;
    default: break;
  }
  ++f.value_index;
}

// Each parameter ends here, so the choice between the next parameter and the end of the header is
// made in one place.
void after_parameter(FifTransfer& f, Decoder& d) {
  f.handler = header_byte;
  if (f.header_remaining <= 0) end_header(f, d);
}

void value_byte(FifTransfer& f, Decoder& d, uint8_t byte) {
  --f.header_remaining;
  store_value(f, byte);
  // The header's length overrides the value's: with 3 header bytes left and a length of 10, three
  // bytes are stored and the header ends.
  if (--f.value_left == 0 || f.header_remaining <= 0) after_parameter(f, d);
}

// Values start empty; the length parameters of header file length start at 0.
void begin_value(FifTransfer& f) {
  f.value_index = 0;
  switch (f.pi) {
    case 0x23: f.file_name.clear(); break;
    case 0x24: f.date_digits.clear(); break;
    case 0x25: f.file_length = 0; break;
    case 0x26: f.recovery_offset = 0; break;
    case 0x27: f.coding.clear(); break;
    case 0x28: f.destination.clear(); break;
    case 0x2A: f.user_information.clear(); break;
    case 0x30:
      f.file_checksum = 0xFFFFFFFF;
      // Makes close_file compare the checksums; without this parameter the file is accepted on its
      // length alone.
      f.checksum_given = true;
      break;
    case 0x80: f.transfer_id = 0; break;
    case 0x81: f.block_number = 0; break;
    case 0x82: f.block_total = 0; break;
    case 0x83: f.restart_code.clear(); break;
    case 0x84: f.continue_code.clear(); break;
    case 0x85:
      f.crc_present = true;
      f.block_crc = 0;
      break;
    default: break;
  }
}

void length_byte(FifTransfer& f, Decoder& d, uint8_t byte);

void start_value(FifTransfer& f, Decoder& d, uint8_t length) {
  f.value_left = length;
  // Runs for a length of 0 too, so an empty parameter clears a value kept from an earlier block.
  begin_value(f);
  if (length == 0 || f.header_remaining <= 0) {
    after_parameter(f, d);
    return;
  }
  f.handler = value_byte;
}

// The byte after a length byte of 0: the length.
void second_length_byte(FifTransfer& f, Decoder& d, uint8_t byte) {
  --f.header_remaining;
  start_value(f, d, byte);
}

void length_byte(FifTransfer& f, Decoder& d, uint8_t byte) {
  --f.header_remaining;
  // For these two codes a length of 0 selects the default code and no second length byte follows.
  if (byte == 0 && (f.pi == 0x83 || f.pi == 0x84)) {
    f.value_index = 0;
    if (f.pi == 0x83)
      f.restart_code = kRestartEmpty;
    else
      f.continue_code = "\x1C";
    after_parameter(f, d);
    return;
  }
  // In 23 00 05 the length is 5. A 0 that is the header's last byte is taken as an empty value
  // instead.
  if (byte == 0 && f.header_remaining > 0) {
    f.handler = second_length_byte;
    return;
  }
  start_value(f, d, byte);
}

void header_byte(FifTransfer& f, Decoder& d, uint8_t byte) {
  f.pi = byte;
  // A parameter byte at the very end has no length or value, so the header ends without changing a
  // field.
  if (--f.header_remaining <= 0) {
    end_header(f, d);
    return;
  }
  f.handler = length_byte;
}

void prefix_byte(FifTransfer& f, Decoder& d, uint8_t byte) {
  // value_index counts the four prefix bytes here: 00 20 08 00 gives a header of 32 bytes and 2048
  // bytes of data.
  const uint16_t index = f.value_index++;
  if (index < 2)
    f.header_remaining = (f.header_remaining << 8) | byte;
  else
    f.data_remaining = (f.data_remaining << 8) | byte;
  if (index < 3) return;
  f.value_index = 0;
  f.data_count = 0;
  f.data_overflow = false;
  f.crc16 = 0;
  if (f.header_remaining > 0)
    f.handler = header_byte;
  else
    end_header(f, d);
}

void fif_block_byte(Decoder& d, uint8_t byte) {
  FifTransfer& f = fif_of(d);
  if (f.handler) f.handler(f, d, byte);
}

void announce(FifTransfer& f, Decoder& d) {
  f.active = true;
  // awaiting_start stays set while a file is being received, so its later blocks keep the record,
  // and header values that they do not repeat stay in force.
  if (!f.awaiting_start) reset_record(f);
  // prefix_byte shifts into these, so they must start at 0 for each announcement.
  f.header_remaining = f.data_remaining = 0;
  f.value_index = 0;
  f.handler = prefix_byte;
  d.block_hook = fif_block_byte;
}

// After US 0x29: 'Q' announces a block (and the state stays, so 'Q' again announces
// again); any other byte ends the unit and the block hook discards.
void state_after_us29(Decoder& d, uint8_t byte) {
  if (byte == 0x51) {
    announce(fif_of(d), d);
    return;
  }
  d.block_hook = block_hook_discard;
  d.state = state_ground;
}

void fif_begin(Decoder& d, void*) {
  d.state = state_after_us29;
}

}  // namespace

void fif_attach(FifTransfer& f, Decoder& d) {
  // Defaults fill only empty slots, so routines set before attaching stay in use.
  if (!f.write) f.write = ::write;
  if (!f.free_space) f.free_space = download_free_space;
  d.units[kUnitFif] = {fif_begin, &f};
}

void fif_cont(FifTransfer& f, Decoder& d) {
  if (!f.can_cont) return;
  buttons(f, false, false, false);
  if ((f.rpt || f.lzh) && f.fd >= 0 && f.data_count > 0) {
    // data_byte counted the compressed bytes; they are replaced by what they decode to. From 5000,
    // a block of 1000 moves position to 6000, and if it makes 3000 bytes position ends at 8000.
    f.position -= f.data_count;
    const uint32_t made =
        f.rpt ? rpt_decode(*f.rpt, f.data, f.data_count) : lzh_decode(*f.lzh, f.data, f.data_count);
    f.position += made;
    // The decoder may make a few bytes too many; close_file needs the exact length to accept the
    // file.
    if (f.file_length && f.position > f.file_length) f.position = f.file_length;
    f.changed = true;
    fif_logf(f, "; %u Byte >> %s >> %ld Byte", unsigned(f.data_count), f.rpt ? "RPT" : "LZH",
             long(made));
  } else if (!f.rpt && !f.lzh && f.fd >= 0 && f.data_count > 0) {
    const int64_t before = f.written;
    fif_write_bytes(f, f.data, f.data_count);
    if (!f.write_failed) fif_logf(f, "; %ld Byte geschrieben", long(f.written - before));
  }
  // Tested first, so that a block lost to a failed write is never acknowledged with CONTINUE.
  if (f.write_failed) {
    stop_transfer(f);
  } else if (f.position < f.file_length) {
    ++f.expected_block;
    set_reply(f, f.continue_code);
    fif_log(f, "; CONTINUE gesendet\n");
  } else {
    // The last block gets no reply from here. Without an announced length position cannot be below
    // it, so the file closes after one block.
    close_file(f);
  }
  block_done(f, d);
}

void fif_rest(FifTransfer& f, Decoder& d) {
  if (!f.can_rest) return;
  buttons(f, false, false, false);
  // expected_block stays, so the same block is accepted again. The decompressor has not seen the
  // bad data, since only fif_cont feeds it.
  f.position -= f.data_count;
  set_reply(f, f.restart_code);
  fif_log(f, "; RESTART gesendet\n");
  block_done(f, d);
}

// Asks the host to go on but leaves expected_block alone, unlike fif_cont, so the block being
// waited for is still accepted afterwards.
void fif_skip(FifTransfer& f, Decoder& d) {
  if (!f.can_skip) return;
  buttons(f, false, false, false);
  set_reply(f, f.continue_code);
  fif_log(f, "; CONTINUE gesendet\n");
  block_done(f, d);
}

std::string fif_take_reply(FifTransfer& f) {
  std::string r;
  r.swap(f.reply);
  return r;
}

std::string fif_close(FifTransfer& f) {
  f.reply.clear();
  // Read before close_file, which resets fd; the abort keys are due only when a file was open.
  const bool open = f.fd >= 0;
  close_file(f);
  f.active = false;
  f.awaiting_start = false;
  // The decoder's hook is not restored here; the null handler makes it ignore the rest of the
  // block.
  f.handler = nullptr;
  return open ? kAbortKeys : "";
}

std::string fif_safe_name(const std::string& name) {
  const size_t cut = name.find_last_of("/\\:");
  std::string s = cut == std::string::npos ? name : name.substr(cut + 1);
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) c = '_';
  }
  if (s.size() > 250) s.resize(250);
  // Also true for an empty string, as left by a name that ends in a separator.
  if (s.find_first_not_of('.') == std::string::npos) s = "FILENAME.FIF";
  // Windows reserves device names whatever the extension, so only the part before the first dot is
  // compared: "con.txt" becomes "_con.txt", while "CONFIG.SYS" stays.
  std::string stem = s.substr(0, s.find('.'));
  for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  bool device = false;
  for (const char* dev : kDevices) device = device || stem == dev;
  // Matches one digit only, so "COM1" is caught and "COM10" is not. The size test comes first
  // because stem[3] needs four characters.
  if ((stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' &&
       stem[3] <= '9'))
    device = true;
  if (device) s = "_" + s;
  return s;
}

}  // namespace zeti
