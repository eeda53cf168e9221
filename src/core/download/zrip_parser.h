// The provider-resource command sequence, US 0x21 ... : a parser of one routine per
// state that calls its operations when a command is complete.
//
//   start --name--> provider --':'--> set --'.'--> number
//     |               |  '.' ------------------------^  '*' (set): the download target
//     +--'+' '-' '?'--+--------------+---------------+--> item --'='--> argument
//                                                          |   '"' --> text ('\' escapes,
//                                                          |            hex, octal)
//                                                          +<-- digit: number argument
//
// A US (0x1F) ends the sequence in every state and does what that state does with it;
// a byte a number, argument or escape cannot take drops the rest (the US-wait state).
// Names are letters, digits and '_', upper-cased, the provider and set at most 8 long.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeti {

struct Decoder;

enum class ZripArgument : uint8_t { None, Number, Text };

struct ZripCommand {
  char command = 0;  // '+', '-', '?' or '.'
  uint16_t item = 0;
  ZripArgument kind = ZripArgument::None;
  uint16_t number = 0;
  std::string text;
};

// What a parsed sequence asks for.
struct ZripParserOps {
  // Open (provider, set, item): the provider's set, its dialog or program `item`.
  void (*open)(void* context, std::string_view provider, std::string_view set, uint16_t item);
  // A command on the current provider (or, for '.', the provider and set just parsed).
  void (*execute)(void* context, const ZripCommand& command, std::string_view provider,
                  std::string_view set);
  // US ! US: the current provider closed, the download target cleared.
  void (*close)(void* context);
  // provider:* : the next downloaded file goes into the provider's directory.
  void (*target)(void* context, std::string_view provider);
};

struct ZripParser;
// A state routine; it returns what comes after the byte.
enum class ZripNext : uint8_t { Continue, UnitSeparator, UsWait };
using ZripStateFn = ZripNext (*)(ZripParser&, uint8_t);

constexpr size_t kZripTextSize = 256;
constexpr size_t kZripNameMax = 8;

struct ZripParser {
  ZripParserOps ops{};
  void* context = nullptr;
  bool enabled = true;  // ENABLED: off, US 0x21 is passed over

  ZripStateFn state = nullptr;
  bool parsed = false;
  char command = 0;  // the pending command, 0 none
  uint16_t item = 0;
  ZripArgument kind = ZripArgument::None;
  uint16_t number_argument = 0;
  std::array<uint8_t, kZripTextSize> text{};
  size_t text_count = 0;  // bytes appended since '=' (the buffer wraps at 256)
  bool escape = false;
  uint8_t digits = 0;  // hex and octal escapes: digits still to come
  uint8_t value = 0;
  std::string provider, set;
  uint16_t number = 0;  // after '.'
};

// Starts a sequence (the byte after US 0x21).
void zrip_parser_reset(ZripParser& p);
ZripNext zrip_parse_byte(ZripParser& p, uint8_t byte);

// The text argument as appended so far.
std::string zrip_text_argument(const ZripParser& p);

// Attaches the parser to the decoder's US 0x21 unit.
void zrip_attach(ZripParser& p, Decoder& d);

}  // namespace zeti
