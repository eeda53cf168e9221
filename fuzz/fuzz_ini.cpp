// Reads the input as a settings file through a table with every kind of setting,
// then checks that what the program writes from it reads back to the same file. The
// input also fills the longest texts the program keeps (127 bytes, as file names and
// paths are) directly, as a dialog would: every value held must be written so that it
// reads back unchanged, however many of its bytes need escapes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "config/ini_engine.h"
#include "config/ini_file.h"

namespace {

struct Settings {
  int16_t rect[4] = {1, 2, 3, 4};
  uint8_t flags = 0x01;
  uint8_t bytes[8] = {0x13, 0x1C};
  int8_t small = 3;
  int16_t medium = -7;
  int32_t large = 1000;
  uint16_t word = 2400;
  uint8_t byte = 1;
  uint8_t option = 1;
  char raw[33] = "RAW";
  char quoted[41] = "quoted";
  char path[128] = ".\\ZETI0001.LOG";
  char name[128] = "NAME";
};

constexpr int kRecords = 16;

void table(Settings& s, zeti::SettingDescriptor (&t)[kRecords]) {
  zeti::SettingDescriptor d[kRecords] = {
      {"FUZZ", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"RECT", 'R', 8, 0, 0, 0, s.rect, nullptr},
      {"ON", 'b', 1, 0, 0, 0x01, &s.flags, nullptr},
      {"TWO", 'b', 1, 0, 0, 0x06, &s.flags, nullptr},
      {"BYTES", 'c', 8, 0, 0, 0, s.bytes, nullptr},
      {"SMALL", 'd', 1, 0, 24, 0x1F, &s.small, nullptr},
      {"MEDIUM", 'd', 2, -1000, 1000, 0xFFFFFFFF, &s.medium, nullptr},
      {"LARGE", 'd', 4, INT32_MIN, INT32_MAX, 0xFFFFFFFF, &s.large, nullptr},
      {"WORD", 'u', 2, 0, 65535, 0xFFFF, &s.word, nullptr},
      {"BYTE", 'u', 1, 1, 4, 0xFF, &s.byte, nullptr},
      {"OPTION", 'o', 1, 0, 0, 0x07, &s.option, "NONE\nCOMM\n\nFOSSIL\nCOMM\n"},
      {"RAW", 'r', 32, 0, 0, 0, s.raw, nullptr},
      {"QUOTED", 's', 40, 0, 0, 0, s.quoted, nullptr},
      {"PATH", 's', 127, 0, 0, 0, s.path, nullptr},
      {"NAME", 'r', 127, 0, 0, 0, s.name, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  };
  std::memcpy(t, d, sizeof d);
}

std::string write(Settings& s) {
  zeti::SettingDescriptor t[kRecords];
  table(s, t);
  zeti::IniOutput out;
  zeti::write_section(t, &out);
  return out.text;
}

void read(Settings& s, std::string_view bytes) {
  zeti::SettingDescriptor t[kRecords];
  table(s, t);
  zeti::IniFile file = zeti::ini_from_bytes(bytes);
  zeti::read_section(t, &file);
}

std::string read_then_write(std::string_view bytes) {
  Settings s;
  read(s, bytes);
  return write(s);
}

// The input's bytes as the held values: any byte but zero in the quoted text, and in
// the raw text what such a value can hold (upper case, no line end, no leading blank).
Settings held_values(std::string_view input) {
  Settings s;
  std::memset(s.path, 0, sizeof s.path);
  std::memset(s.name, 0, sizeof s.name);
  for (size_t i = 0; i < input.size() && i < 127; ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    s.path[i] = static_cast<char>(c ? c : 0xFF);
    s.name[i] = static_cast<char>('A' + c % 26);
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string written = read_then_write(input);
  // Whatever the program made of the file, its own file must read back unchanged.
  if (read_then_write(written) != written) std::abort();

  Settings held = held_values(input);
  const std::string file = write(held);
  Settings back;
  read(back, file);
  if (std::memcmp(back.path, held.path, sizeof held.path) != 0 ||
      std::memcmp(back.name, held.name, sizeof held.name) != 0 || write(back) != file)
    std::abort();
  return 0;
}
