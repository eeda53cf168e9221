// Any macro file content and any received bytes: the input up to the first 0xFF byte
// is the macro file, the rest is fed to the decoder between ticks while the macro runs
// (with the built-in scripts behind CONNECT and LOGIN).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "decoder/decoder.h"
#include "session/connection_scripts.h"
#include "session/macro_files.h"
#include "session/macro_tick.h"
#include "session/session.h"

namespace {

// Sending is discarded; only set_online and hang_up change the status word, through the kLineDcd
// bit.
struct Line : zeti::MacroLine {
  uint16_t word = 0x6020;
  void send_text(std::string_view, bool) override {}
  void send_raw(std::string_view) override {}
  uint16_t status() const override { return word; }
  void set_online() override { word |= zeti::kLineDcd; }
  bool hang_up() override {
    word &= uint16_t(~zeti::kLineDcd);
    return true;
  }
  uint8_t driver_number() const override { return 1; }
  uint8_t datexj() const override { return 1; }
};

// Dial and login run their scripts at once, inside the call; other commands do nothing. `s` must
// be set before the first command.
struct Port : zeti::CommandPort {
  zeti::Session* s = nullptr;
  void run_command(int command) override {
    if (command == zeti::kCommandDial) zeti::script_connect(*s);
    if (command == zeti::kCommandLogin) zeti::script_login(*s);
  }
  void status_message(std::string_view) override {}
};

const std::string& home() {
  static std::string dir = [] {
    // A writable array, because mkdtemp replaces the X's in place. The folder is made once per
    // process and shared by later inputs.
    char name[] = "/tmp/zeti-fuzz-macro-XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return dir;
}

bool write_macro(const std::string& path, std::string_view text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first so that the file is closed even after a short write; it also reports errors
  // from flushing the buffer.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // "AB\xffCD" gives macro "AB" and received "CD"; without 0xFF, npos makes the whole input the
  // macro.
  size_t cut = input.find('\xff');
  std::string_view macro = input.substr(0, cut);
  std::string_view received =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  static zeti::Decoder decoder;
  // The static decoder outlives a call, so each input must initialise it again.
  zeti::decoder_init(decoder, nullptr);
  Line line;
  Port port;
  zeti::Session s;
  s.home = home();
  s.decoder = &decoder;
  s.line = &line;
  s.port = &port;
  port.s = &s;
  zeti::macro_directory_create(s);
  if (!write_macro(zeti::macro_file_path(s, "FUZZ.MAK"), macro)) return 0;
  zeti::macro_start(s, "FUZZ.MAK");
  s.account.autologin = 1;
  size_t at = 0;
  // The limit ends macros that loop forever; at 8 bytes a tick, at most 3200 received bytes are
  // decoded.
  for (int tick = 0; tick < 400; ++tick) {
    for (int n = 0; n < 8 && at < received.size(); ++n, ++at) {
      zeti::decode_byte(decoder, uint8_t(received[at]));
      // The input itself switches the login state: each 'L' is decoded and also flips it.
      if (received[at] == 'L') s.logged_in = !s.logged_in;
    }
    zeti::macro_tick(s);
    if (!zeti::macro_running(s) && at >= received.size()) break;
  }
  return 0;
}
