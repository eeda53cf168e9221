// The provider-resource command parser on any bytes through the decoder, whole and
// byte by byte: both feeds must ask for the same, every provider and set it names is
// a valid name (so never a path outside the resource root), every text at most 256
// bytes.

#include <cstdlib>
#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "download/zrip_parser.h"
#include "download/zrip_strings.h"

namespace {

void check_name(std::string_view name) {
  if (!name.empty() && !zeti::zrip_valid_name(name)) std::abort();
}

struct Log {
  std::string calls;
  static void open(void* c, std::string_view p, std::string_view s, uint16_t n) {
    check_name(p);
    check_name(s);
    static_cast<Log*>(c)->calls +=
        "o" + std::string(p) + ":" + std::string(s) + "." + std::to_string(n) + ";";
  }
  static void execute(void* c, const zeti::ZripCommand& cmd, std::string_view p,
                      std::string_view s) {
    check_name(p);
    check_name(s);
    if (cmd.text.size() > zeti::kZripTextSize) std::abort();
    static_cast<Log*>(c)->calls += std::string("x") + cmd.command + std::to_string(cmd.item) + "=" +
                                   std::to_string(cmd.number) + cmd.text + ";";
  }
  static void close(void* c) { static_cast<Log*>(c)->calls += "c;"; }
  static void target(void* c, std::string_view p) {
    check_name(p);
    static_cast<Log*>(c)->calls += "t" + std::string(p) + ";";
  }
};

std::string run(const uint8_t* data, size_t size, bool whole) {
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  Log log;
  zeti::ZripParser p;
  p.ops = {Log::open, Log::execute, Log::close, Log::target};
  p.context = &log;
  zeti::zrip_attach(p, *d);
  const uint8_t start[] = {0x1F, 0x21};
  zeti::decode_bytes(*d, start, 2);
  if (whole)
    zeti::decode_bytes(*d, data, size);
  else
    for (size_t i = 0; i < size; ++i) zeti::decode_byte(*d, data[i]);
  return log.calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (run(data, size, true) != run(data, size, false)) std::abort();
  return 0;
}
