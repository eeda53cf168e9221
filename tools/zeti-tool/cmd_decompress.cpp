// lzh-decode and rpt-decode: the download decompressors on files. The output goes only
// to the file the user names; a name inside an archive is never used as a path.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "download/lzh_files.h"
#include "download/rpt_decoder.h"
#include "platform/output_file.h"
#include "tool_io.h"
#include "transport/crc16.h"

namespace zeti_tool {

namespace {

// The most either command writes: RPT expands a byte up to 224 times and an LZH
// header may announce up to 4 GiB, so an input within the bound could still fill the
// memory.
constexpr size_t kMaxOutputBytes = size_t{256} << 20;

// Returns the exit code it was given, so callers can report and leave in one statement; the
// default 1 means the data or the output failed, not the command line.
int fail(const char* command, const std::string& text, int code = 1) {
  std::fprintf(stderr, "zeti-tool %s: %s\n", command, text.c_str());
  return code;
}

// The view refers to the bytes in out without copying them, which matters for outputs of up to 256
// MiB.
int write_output(const char* command, const std::string& path, const std::vector<uint8_t>& out) {
  const std::string_view bytes(reinterpret_cast<const char*>(out.data()), out.size());
  if (path == "-") return write_stdout(bytes, command) ? 0 : 1;
  std::string error;
  if (!zeti::output_file_write(path, bytes, &error)) return fail(command, error);
  return 0;
}

// The mask limits the number to four digits, so it fits the buffer whatever is passed in.
std::string hex4(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", v & 0xFFFF);
  return text;
}

// The member named `wanted`, or the first one when `wanted` is empty.
int find_member(const std::string& name, const std::vector<uint8_t>& archive,
                const std::string& wanted, zeti::LzhMember& m) {
  std::string error;
  // Walks the archive header by header. Each round either returns or moves offset on to the next
  // member. On 0 the caller finds the matching member in m; any other value is an exit code whose
  // message has already been printed.
  for (size_t offset = 0;;) {
    switch (zeti::lzh_member_at(archive, offset, m, &error)) {
      case zeti::LzhHeader::kBad: return fail("lzh-decode", name + ": " + error);
      case zeti::LzhHeader::kEnd:
        if (wanted.empty()) return fail("lzh-decode", name + ": das Archiv enthält keine Datei");
        return fail("lzh-decode", name + ": keine Datei \"" + wanted + "\" im Archiv");
      case zeti::LzhHeader::kMember:
        // The name must match exactly, including case. An empty wanted accepts the first member.
        if (wanted.empty() || m.name == wanted) return 0;
        offset = m.next_offset;
    }
  }
}

int decode_member(const std::string& name, const std::vector<uint8_t>& archive,
                  const std::string& wanted, const std::string& output) {
  zeti::LzhMember m;
  if (int code = find_member(name, archive, wanted, m)) return code;
  const std::string what = name + ": \"" + m.name + "\"";
  // Method, size, expansion and checksum are tested in this order, and the output is written after
  // the last of them, so a refused member leaves no file behind.
  if (m.method != "-lh1-")
    return fail("lzh-decode",
                what + " ist mit \"" + m.method + "\" gepackt; entpackt wird nur \"-lh1-\"");
  // The size is the archive's own claim, so it is checked before lzh_expand is asked to produce
  // that much.
  if (m.original_size > kMaxOutputBytes)
    return fail("lzh-decode", what + ": größer als 256 MiB, wird nicht entpackt");
  std::vector<uint8_t> out;
  // On failure out holds what could be expanded, and its size tells the user how far the data
  // reached.
  if (!zeti::lzh_expand({archive.data() + m.data_offset, m.data_size}, m.original_size, out))
    return fail("lzh-decode", what + ": Daten enden nach " + std::to_string(out.size()) + " von " +
                                  std::to_string(m.original_size) + " Bytes");
  const uint16_t crc = zeti::crc16_update(0, out.data(), out.size());
  // The sum runs over the expanded bytes, starting from 0. A member whose header has no CRC is
  // written without this comparison.
  if (m.has_crc && crc != m.crc)
    return fail("lzh-decode", what + ": Prüfsumme falsch (CRC-16 " + hex4(crc) + ", im Kopf " +
                                  hex4(m.crc) + "), nichts geschrieben");
  return write_output("lzh-decode", output, out);
}

int decode_plain(const std::string& name, const std::vector<uint8_t>& file,
                 const std::string& output) {
  if (file.size() < 4)
    return fail("lzh-decode", name + ": zu kurz für einen LZHUF-Strom (4 Bytes Länge fehlen)");
  // The length is stored with its lowest byte first: 00 10 00 00 means 4096. The casts come before
  // the shifts because a plain byte would be widened to int, where a shift by 24 can reach the
  // sign bit.
  const uint32_t size = uint32_t(file[0]) | uint32_t(file[1]) << 8 | uint32_t(file[2]) << 16 |
                        uint32_t(file[3]) << 24;
  if (size > kMaxOutputBytes)
    return fail("lzh-decode", name + ": angekündigte Länge " + std::to_string(size) +
                                  " Bytes ist größer als 256 MiB, wird nicht entpackt");
  std::vector<uint8_t> out;
  // The stream starts after the four length bytes. This form carries no checksum, so the expanded
  // length is the one thing checked.
  if (!zeti::lzh_expand({file.data() + 4, file.size() - 4}, size, out))
    return fail("lzh-decode", name + ": Daten enden nach " + std::to_string(out.size()) + " von " +
                                  std::to_string(size) + " Bytes");
  return write_output("lzh-decode", output, out);
}

}  // namespace

int run_lzh_decode(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool lzh-decode [--lzh [--member NAME]] EIN AUS\n"
      "Entpackt einen LZHUF-Strom (4 Bytes Originallänge, little-endian, dann der Strom)\n"
      "nach AUS (\"-\" liest die Standardeingabe, schreibt die Standardausgabe).\n"
      "  --lzh           EIN ist ein .lzh-Archiv: die erste Datei (Methode -lh1-, Kopfstufe\n"
      "                  0, 1 oder 2) wird entpackt und mit der CRC-16 ihres Kopfes geprüft\n"
      "  --member NAME   die Datei NAME des Archivs statt der ersten\n"
      "Der Name im Archiv wird nur verglichen, nie als Pfad benutzt. Eingaben über 64 MiB\n"
      "und Ausgaben über 256 MiB werden abgewiesen.\n";
  if (wants_help(argc, argv, kUsage)) return 0;
  bool archive = false;
  std::string member;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--lzh")) {
      archive = true;
    } else if (!std::strcmp(argv[i], "--member") && i + 1 < argc) {
      member = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1] != 0) {
      std::fprintf(stderr, "zeti-tool lzh-decode: unbekannte Option \"%s\"\n", argv[i]);
      std::fputs(kUsage, stderr);
      return 2;
    } else {
      names.push_back(argv[i]);
    }
  }
  // --member makes sense only inside an archive and is refused without --lzh. An empty member name
  // counts as none given.
  if (names.size() != 2 || (!member.empty() && !archive)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  auto bytes = read_input(names[0]);
  if (!bytes) return 1;
  return archive ? decode_member(names[0], *bytes, member, names[1])
                 : decode_plain(names[0], *bytes, names[1]);
}

int run_rpt_decode(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool rpt-decode EIN AUS\n"
      "Expandiert RPT-Codes (0x12): ein Byte, RPT und n wiederholen das Byte n - 0x20 mal,\n"
      "RPT RPT ergibt 0x12. \"-\" liest die Standardeingabe, schreibt die Standardausgabe.\n"
      "Eingaben über 64 MiB und Ausgaben über 256 MiB werden abgewiesen.\n";
  if (wants_help(argc, argv, kUsage)) return 0;
  // The command name and exactly two file names; there are no options besides the help.
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  auto bytes = read_input(argv[1]);
  if (!bytes) return 1;
  // The decoder's callback gets its state through a plain pointer, so the output and the overflow
  // mark are kept together in this struct.
  struct Collect {
    std::vector<uint8_t> out;
    bool too_large = false;
  } collect;
  auto put = [](void* context, const uint8_t* data, size_t count) {
    auto* c = static_cast<Collect*>(context);
    // The limit is tested before the bytes are stored, and once it is passed nothing more is
    // added. The callback may still be called until the current block is finished: 65536 bytes at
    // up to 224 times are about 14 MiB of output to discard.
    if (c->out.size() + count > kMaxOutputBytes) c->too_large = true;
    if (!c->too_large) c->out.insert(c->out.end(), data, data + count);
  };
  // The decoder keeps the address of collect, which is declared earlier and so outlives it.
  std::unique_ptr<zeti::RptDecoder> d = zeti::rpt_create({put, &collect});
  if (!d) return fail("rpt-decode", "kein Speicher für den Dekodierer");
  constexpr size_t kBlock = 65536;
  // One decoder takes all blocks in order, so its state carries over when a repeat code is split
  // between two of them. The last block may be shorter: 70000 bytes go in as 65536 and 4464. The
  // loop also ends once the output is too large.
  for (size_t pos = 0; pos < bytes->size() && !collect.too_large; pos += kBlock)
    zeti::rpt_decode(*d, bytes->data() + pos, std::min(kBlock, bytes->size() - pos));
  // Tested before writing, so an output cut off at the limit does not reach the file.
  if (collect.too_large)
    return fail("rpt-decode", std::string(argv[1]) + ": Ausgabe größer als 256 MiB, abgebrochen");
  return write_output("rpt-decode", argv[2], collect.out);
}

}  // namespace zeti_tool
