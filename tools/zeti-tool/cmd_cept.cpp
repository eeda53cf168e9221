// cept2txt and cept2json: a CEPT stream through the decoder, then the page as text or
// the whole page model as JSON.
#include <cstdio>
#include <memory>
#include <string>

#include "batch.h"
#include "commands.h"
#include "decoder/cp437.h"
#include "decoder/decoder.h"
#include "decoder/page_ops.h"
#include "platform/output_file.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

using zeti::Decoder;

// Runs CEPT streams through a decoder and turns each finished page into UTF-8 text or a JSON
// document. run_cept parses the command line for both commands, which differ in name, usage text
// and Format value. A single input goes straight to convert and from there to standard output or
// the -o file; in batch mode batch_run gets workers that call convert_to_file, which wraps the
// same convert. Decoder and output string are local to a conversion, so two conversions have no
// state of this file in common. Exit code 2 stands for a wrong command line, 1 for a failed
// conversion or write.
enum class Format { kText, kJson };

void json_string(std::string& out, const uint8_t* text) {
  out += '"';
  for (; *text; ++text) {
    const uint8_t c = *text;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// UTF-8 text as a JSON string: the bytes of multi-byte characters pass unchanged.
void json_utf8(std::string& out, const std::string& text) {
  out += '"';
  for (const char ch : text) {
    // Without the cast, a platform with signed char would see a lead byte such as 0xC3 as
    // negative, and the test for control characters below would escape it.
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += '"';
}

void json_rgb(std::string& out, const zeti::Rgb& c) {
  out += "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]";
}

// Builds the document by hand in a fixed key order. last_column and last_row are inclusive indexes
// from 0, so the sizes add 1 and the loops run up to and including them: a last_column of 39 is
// reported as 40 columns.
std::string page_json(const Decoder& d) {
  const zeti::Page& p = d.page;
  const zeti::ScreenFormat& f = p.format;
  std::string o = "{\n";
  o += "  \"format\": {\"columns\": " + std::to_string(f.last_column + 1) +
       ", \"rows\": " + std::to_string(f.last_row + 1) +
       ", \"wrap\": " + (d.st.wrap ? "true" : "false") + "},\n";
  o += "  \"cursor\": {\"column\": " + std::to_string(d.st.column) +
       ", \"row\": " + std::to_string(d.st.row) +
       ", \"visible\": " + (d.st.cursor_visible ? "true" : "false") + "},\n";
  o += "  \"screen_background\": " + std::to_string(p.screen_background.index) + ",\n";
  o += "  \"row_backgrounds\": [";
  for (int y = 0; y <= f.last_row; ++y)
    o += (y ? "," : "") + std::to_string(p.row_background_of(y).index);
  o += "],\n  \"colour_table\": [";
  for (int i = 0; i < 32; ++i) {
    if (i) o += ",";
    json_rgb(o, p.colours[i]);
  }
  o += "],\n  \"drcs_colour_map\": [";
  for (int i = 0; i < 4; ++i) o += (i ? "," : "") + std::to_string(p.drcs_colours[i]);
  o += "],\n  \"text_capture\": ";
  // json_string reads up to a zero byte, so the capture buffer has to contain one.
  json_string(o, d.text_capture.text.data());
  o += ",\n  \"sub_count\": " + std::to_string(d.sub_count) + ",\n";
  o += "  \"scroll_area\": {\"top\": " + std::to_string(d.st.scroll_top) +
       ", \"bottom\": " + std::to_string(d.st.scroll_bottom) + "},\n";
  o += "  \"terminal_mode\": " + std::to_string(static_cast<int>(d.terminal_mode)) + ",\n";
  o += "  \"requested_mode\": " + std::to_string(static_cast<int>(d.requested_mode)) + ",\n";
  o += "  \"drcs\": [";
  // Unused slots are skipped below, so k cannot tell whether a comma is due; this flag does, and
  // it also picks the closing bracket after the loop.
  bool first = true;
  for (int k = 0; k < 96; ++k) {
    const zeti::DrcsSlot& s = d.drcs_memory[k];
    // A slot with no colours is left out of the array. Readers must therefore find a character by
    // its "code", 32 for k = 0 up to 127 for k = 95, and not by its place in the list.
    if (s.colours == 0) continue;
    o += first ? "\n" : ",\n";
    first = false;
    char head[96];
    std::snprintf(
        head, sizeof head,
        "    {\"code\": %d, \"rows\": %d, \"width\": %d, \"colours\": %d, \"pattern\": \"",
        0x20 + k, s.rows, s.width, s.colours);
    o += head;
    // The whole pattern array is written, two hex digits a byte; rows and width do not shorten it,
    // so a reader needs them to interpret the digits.
    for (uint8_t b : s.pattern) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", b);
      o += hex;
    }
    o += "\"}";
  }
  // With no slot in use the list closes on the same line as an empty array.
  o += first ? "],\n" : "\n  ],\n";
  // The text of each row as the page shows it, in Unicode, beside the cells below.
  o += "  \"row_text\": [";
  const std::string text = zeti::page_text_utf8(d);  // one line per row
  // Splits at the newlines, and a line counts only if one ends it. "ab\ncd\n" gives "ab" (at 0,
  // end 2) and "cd" (at 3, end 5); the search from 6 then finds nothing and ends the loop. at is 0
  // just for the first line, which decides the comma.
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    o += at ? ",\n    " : "\n    ";
    json_utf8(o, text.substr(at, end - at));
  }
  o += "\n";
  o += "  ],\n";
  o += "  \"rows\": [\n";
  for (int y = 0; y <= f.last_row; ++y) {
    o += "    [";
    for (int x = 0; x <= f.last_column; ++x) {
      const zeti::PageCell& c = p.cell(x, y);
      // The fixed text of a cell takes 96 characters, which leaves about ten for each number.
      // snprintf would cut a longer cell and spoil the JSON, so another key means checking this
      // size again.
      char cell[200];
      std::snprintf(cell, sizeof cell,
                    "%s{\"code\":%d,\"char_set\":%d,\"glyph\":%d,\"diacritic\":%d,\"fg\":%d,"
                    "\"bg\":%d,\"size\":%d,\"shown_size\":%d,\"flash\":%d,\"flags\":%d}",
                    x ? "," : "", c.code, c.char_set, c.glyph, c.diacritic, c.fg, c.bg, c.size,
                    c.shown_size, c.flash, c.flags);
      o += cell;
    }
    o += y < f.last_row ? "],\n" : "]\n";
  }
  o += "  ]\n}\n";
  return o;
}

// One stream through a fresh decoder; the page as text or JSON in `out`.
BatchResult convert(const std::string& input, Format format, std::string& out) {
  std::string error;
  auto bytes = read_input(input, &error);
  // out is left as it was when the input cannot be read.
  if (!bytes) return {false, error};
  auto d = std::make_unique<Decoder>();
  zeti::decoder_init(*d, nullptr);
  zeti::decode_bytes(*d, bytes->data(), bytes->size());
  out = format == Format::kText ? zeti::page_text_utf8(*d) : page_json(*d);
  // A successful result can still carry a message, so callers must test ok and not whether the
  // message is empty.
  return {true, recording_warning(input, *bytes)};
}

// A failed write replaces the result of the conversion; otherwise that result is passed on whole,
// so a warning survives a successful write.
BatchResult convert_to_file(const BatchFile& file, Format format) {
  std::string out;
  BatchResult r = convert(file.input, format, out);
  std::string error;
  if (r.ok && !zeti::output_file_write(file.output, out, &error)) return {false, error};
  return r;
}

int run_cept(int argc, char** argv, const char* command, const char* usage, Format format) {
  if (wants_help(argc, argv, usage)) return 0;
  BatchArgs args;
  for (int i = 1; i < argc; ++i) {
    // The shared batch options get the first look at an argument. These commands have no options
    // of their own, so whatever is not taken there is reported as unknown.
    const ArgTaken taken = batch_take_arg(command, argc, argv, i, args);
    if (taken == ArgTaken::kBad) return 2;
    if (taken == ArgTaken::kNo) {
      std::fprintf(stderr, "zeti-tool %s: unbekannte Option \"%s\"\n\n%s", command, argv[i], usage);
      return 2;
    }
  }
  if (args.inputs.empty()) {
    std::fprintf(stderr, "zeti-tool %s: keine Eingabedatei angegeben\n\n%s", command, usage);
    return 2;
  }
  if (batch_wanted(args)) {
    std::vector<BatchFile> files;
    // Several pages cannot share standard output, so batch mode needs the -o directory that a
    // single input may omit.
    if (args.output.empty()) {
      std::fprintf(stderr, "zeti-tool %s: mehrere Eingaben brauchen -o VERZEICHNIS\n\n%s", command,
                   usage);
      return 2;
    }
    if (!batch_plan(command, args.inputs, args.output, format == Format::kText ? "txt" : "json",
                    files))
      return 2;
    // The outer lambda makes workers, the inner one is a worker. Both hold format by value and so
    // refer to nothing in this stack frame.
    return batch_run(command, files, args.jobs, [format] {
      return [format](const BatchFile& file) { return convert_to_file(file, format); };
    });
  }
  std::string out;
  const BatchResult r = convert(args.inputs[0], format, out);
  // Messages go to standard error, which keeps the text or JSON on standard output free of them.
  if (!r.message.empty()) std::fprintf(stderr, "zeti-tool %s: %s\n", command, r.message.c_str());
  if (!r.ok) return 1;
  if (args.output.empty()) return write_stdout(out, command) ? 0 : 1;
  std::string error;
  if (zeti::output_file_write(args.output, out, &error)) return 0;
  std::fprintf(stderr, "zeti-tool %s: %s\n", command, error.c_str());
  return 1;
}

}  // namespace

int run_cept2txt(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool cept2txt DATEI [-o TEXT.txt]\n"
      "       zeti-tool cept2txt -o VERZEICHNIS [--jobs N] DATEI...\n"
      "Dekodiert einen CEPT-Datenstrom (DATEI oder - für die Standardeingabe) und gibt die\n"
      "Seite als Text aus, eine Zeile je Bildschirmzeile (UTF-8). Mit mehreren Dateien\n"
      "entsteht je Datei VERZEICHNIS/NAME.txt, auf N Kernen zugleich (Vorgabe: alle).\n"
      "Eingaben über 64 MiB werden abgewiesen.\n";
  return run_cept(argc, argv, "cept2txt", kUsage, Format::kText);
}

int run_cept2json(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool cept2json DATEI [-o SEITE.json]\n"
      "       zeti-tool cept2json -o VERZEICHNIS [--jobs N] DATEI...\n"
      "Dekodiert einen CEPT-Datenstrom (DATEI oder - für die Standardeingabe) und gibt das\n"
      "Seitenmodell als JSON aus, mit dem Text jeder Zeile in Unicode (\"row_text\") und\n"
      "den Zellen (\"rows\"). Mit mehreren Dateien entsteht je Datei VERZEICHNIS/NAME.json,\n"
      "auf N Kernen zugleich (Vorgabe: alle). Eingaben über 64 MiB werden abgewiesen.\n";
  return run_cept(argc, argv, "cept2json", kUsage, Format::kJson);
}

}  // namespace zeti_tool
