// cept2txt and cept2json: a CEPT stream through the decoder, then the page as text or
// the whole page model as JSON.
#include <cstdio>
#include <memory>
#include <string>

#include "commands.h"
#include "decoder/cp437.h"
#include "decoder/decoder.h"
#include "decoder/page_ops.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

using zeti::Decoder;

std::unique_ptr<Decoder> decode_file(int argc, char** argv, const char* usage) {
  if (argc != 2) {
    std::fputs(usage, stderr);
    return nullptr;
  }
  auto bytes = read_input(argv[1]);
  if (!bytes) return nullptr;
  warn_if_recording(argv[1], *bytes);
  auto d = std::make_unique<Decoder>();
  zeti::decoder_init(*d, nullptr);
  for (uint8_t b : *bytes) zeti::decode_byte(*d, b);
  return d;
}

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

void json_rgb(std::string& out, const zeti::Rgb& c) {
  out += "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]";
}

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
  json_string(o, d.text_capture.text.data());
  o += ",\n  \"sub_count\": " + std::to_string(d.sub_count) + ",\n";
  o += "  \"scroll_area\": {\"top\": " + std::to_string(d.st.scroll_top) +
       ", \"bottom\": " + std::to_string(d.st.scroll_bottom) + "},\n";
  o += "  \"terminal_mode\": " + std::to_string(static_cast<int>(d.terminal_mode)) + ",\n";
  o += "  \"requested_mode\": " + std::to_string(static_cast<int>(d.requested_mode)) + ",\n";
  o += "  \"drcs\": [";
  bool first = true;
  for (int k = 0; k < 96; ++k) {
    const zeti::DrcsSlot& s = d.drcs_memory[k];
    if (s.colours == 0) continue;
    o += first ? "\n" : ",\n";
    first = false;
    char head[96];
    std::snprintf(
        head, sizeof head,
        "    {\"code\": %d, \"rows\": %d, \"width\": %d, \"colours\": %d, \"pattern\": \"",
        0x20 + k, s.rows, s.width, s.colours);
    o += head;
    for (uint8_t b : s.pattern) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", b);
      o += hex;
    }
    o += "\"}";
  }
  o += first ? "],\n" : "\n  ],\n";
  o += "  \"rows\": [\n";
  for (int y = 0; y <= f.last_row; ++y) {
    o += "    [";
    for (int x = 0; x <= f.last_column; ++x) {
      const zeti::PageCell& c = p.cell(x, y);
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

}  // namespace

int run_cept2txt(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool cept2txt DATEI\n"
      "Dekodiert einen CEPT-Datenstrom (DATEI oder - fuer die Standardeingabe) und gibt die\n"
      "Seite als Text aus, eine Zeile je Bildschirmzeile (UTF-8).\n";
  if (wants_help(argc, argv, kUsage)) return 0;
  auto d = decode_file(argc, argv, kUsage);
  if (!d) return 1;
  const std::string out = zeti::page_text_utf8(*d);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int run_cept2json(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool cept2json DATEI\n"
      "Dekodiert einen CEPT-Datenstrom (DATEI oder - fuer die Standardeingabe) und gibt das\n"
      "Seitenmodell als JSON aus.\n";
  if (wants_help(argc, argv, kUsage)) return 0;
  auto d = decode_file(argc, argv, kUsage);
  if (!d) return 1;
  std::string out = page_json(*d);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace zeti_tool
