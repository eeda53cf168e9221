#include "download/zrip_parser.h"

#include "decoder/decoder.h"

namespace zeti {

namespace {

constexpr uint8_t kUs = 0x1F;

bool is_digit(uint8_t b) {
  return b >= '0' && b <= '9';
}
bool is_command(uint8_t b) {
  return b == '+' || b == '-' || b == '?';
}
// Letters, digits and '_', small letters as capitals; 0 for any other byte.
char name_character(uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 'a' + 'A');
  if ((b >= 'A' && b <= 'Z') || is_digit(b) || b == '_') return static_cast<char>(b);
  return 0;
}
int hex_value(uint8_t b) {
  if (is_digit(b)) return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return -1;
}

ZripNext state_item(ZripParser& p, uint8_t b);
ZripNext state_text(ZripParser& p, uint8_t b);

void open(ZripParser& p, std::string_view set, uint16_t item) {
  if (p.ops.open) p.ops.open(p.context, p.provider, set, item);
}

void execute(ZripParser& p) {
  if (!p.ops.execute) return;
  ZripCommand c;
  c.command = p.command;
  c.item = p.item;
  c.kind = p.kind;
  c.number = p.number_argument;
  c.text = zrip_text_argument(p);
  p.ops.execute(p.context, c, p.provider, p.set);
}

// A command character: the command begins with item 0 and no argument.
ZripNext begin_command(ZripParser& p, uint8_t b) {
  p.command = static_cast<char>(b);
  p.item = 0;
  p.kind = ZripArgument::None;
  p.state = state_item;
  return ZripNext::Continue;
}

void append(ZripParser& p, uint8_t b) {
  p.text[p.text_count % kZripTextSize] = b;
  ++p.text_count;
}

// The number after '.': the item to open.
ZripNext state_number(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    open(p, p.set, p.number);
    return ZripNext::UnitSeparator;
  }
  if (is_command(b)) {
    if (p.command) open(p, p.set, p.number);
    return begin_command(p, b);
  }
  if (!is_digit(b)) return ZripNext::UsWait;
  p.number = static_cast<uint16_t>(p.number * 10 + (b - '0'));
  return ZripNext::Continue;
}

// After ':': the set's name, then '.' (an item), '*' (the download target) or a command.
ZripNext state_set(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    open(p, p.set, 0);
    return ZripNext::UnitSeparator;
  }
  if (is_command(b)) {
    if (p.command) open(p, p.set, 0);
    return begin_command(p, b);
  }
  if (b == '*') {
    if (p.ops.target) p.ops.target(p.context, p.provider);
    return ZripNext::UsWait;
  }
  if (b == '.') {
    p.number = 0;
    p.state = state_number;
  } else if (char c = name_character(b); c && p.set.size() < kZripNameMax) {
    p.set += c;
  }
  return ZripNext::Continue;
}

// The provider's name, then ':' (a set), '.' (an item) or a command.
ZripNext state_provider(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    open(p, "STANDARD", 0);
    return ZripNext::UnitSeparator;
  }
  if (is_command(b)) {
    if (p.command) open(p, "STANDARD", 0);
    return begin_command(p, b);
  }
  if (b == ':') {
    p.set.clear();
    p.state = state_set;
  } else if (b == '.') {
    p.set.clear();
    p.command = '.';
    p.number = 0;
    p.state = state_number;
  } else if (char c = name_character(b); c && p.provider.size() < kZripNameMax) {
    p.provider += c;
  }
  return ZripNext::Continue;
}

// Before anything: US alone closes the provider; a command or a provider name begins.
ZripNext state_start(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    if (!p.parsed && p.ops.close) p.ops.close(p.context);
    return ZripNext::UnitSeparator;
  }
  if (is_command(b)) {
    p.parsed = true;
    return begin_command(p, b);
  }
  if (char c = name_character(b)) {
    p.provider.assign(1, c);
    p.parsed = true;
    p.state = state_provider;
  }
  return ZripNext::Continue;
}

// The digits after a number argument's first.
ZripNext state_number_argument(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    execute(p);
    return ZripNext::UnitSeparator;
  }
  if (is_command(b)) {
    execute(p);
    return begin_command(p, b);
  }
  if (!is_digit(b)) return ZripNext::UsWait;
  p.number_argument = static_cast<uint16_t>(p.number_argument * 10 + (b - '0'));
  return ZripNext::Continue;
}

// After '=': a quoted text or a number.
ZripNext state_argument(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    execute(p);
    return ZripNext::UnitSeparator;
  }
  if (b == '"') {
    p.kind = ZripArgument::Text;
    p.escape = false;
    p.state = state_text;
    return ZripNext::Continue;
  }
  if (!is_digit(b)) return ZripNext::UsWait;
  p.kind = ZripArgument::Number;
  p.number_argument = static_cast<uint16_t>(b - '0');
  p.state = state_number_argument;
  return ZripNext::Continue;
}

// The command's item number, then '=' (an argument) or the next command.
ZripNext state_item(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    execute(p);
    return ZripNext::UnitSeparator;
  }
  if (is_command(b)) {
    execute(p);
    return begin_command(p, b);
  }
  if (b == '=') {
    p.text_count = 0;
    p.number_argument = 0;
    p.state = state_argument;
  } else if (is_digit(b)) {
    p.item = static_cast<uint16_t>(p.item * 10 + (b - '0'));
  } else {
    p.state = state_start;  // the byte is dropped
  }
  return ZripNext::Continue;
}

// \x: two hexadecimal digits give the byte.
ZripNext state_hex(ZripParser& p, uint8_t b) {
  if (b == kUs) return ZripNext::UnitSeparator;  // nothing is executed
  const int v = hex_value(b);
  if (v < 0) return ZripNext::UsWait;
  p.value = static_cast<uint8_t>(p.value * 16 + v);
  if (--p.digits == 0) {
    append(p, p.value);
    p.state = state_text;
  }
  return ZripNext::Continue;
}

// \d: the digit and two more octal digits give the byte.
ZripNext state_octal(ZripParser& p, uint8_t b) {
  if (b == kUs) return ZripNext::UnitSeparator;  // nothing is executed
  if (b < '0' || b > '7') return ZripNext::UsWait;
  p.value = static_cast<uint8_t>(p.value * 8 + (b - '0'));
  if (--p.digits == 0) {
    append(p, p.value);
    p.state = state_text;
  }
  return ZripNext::Continue;
}

// The byte after '\' inside a text.
ZripNext escaped(ZripParser& p, uint8_t b) {
  p.escape = false;
  switch (b) {
    case '"':
    case '\\': append(p, b); break;
    case '#': append(p, 0x1C); break;  // TER
    case '*': append(p, 0x13); break;  // INI
    case 'D':
    case 'd': append(p, 0x1A); break;  // DCT
    case 'N':
    case 'n': append(p, 0x0A); break;
    case 'R':
    case 'r': append(p, 0x0D); break;
    case 'X':
    case 'x':
      p.value = 0;
      p.digits = 2;
      p.state = state_hex;
      break;
    default:
      if (!is_digit(b)) return ZripNext::UsWait;
      p.value = static_cast<uint8_t>(b - '0');
      p.digits = 2;
      p.state = state_octal;
      break;
  }
  return ZripNext::Continue;
}

// A quoted text argument up to its closing '"'.
ZripNext state_text(ZripParser& p, uint8_t b) {
  if (b == kUs) {
    execute(p);
    return ZripNext::UnitSeparator;
  }
  if (p.escape) return escaped(p, b);
  if (b == '"') {
    execute(p);
    p.state = state_start;
  } else if (b == '\\') {
    p.escape = true;
  } else {
    append(p, b);
  }
  return ZripNext::Continue;
}

ZripParser& parser_of(Decoder& d) {
  return *static_cast<ZripParser*>(d.units[kUnitProviderResources].context);
}

// The decoder's state while a sequence runs.
void state_zrip(Decoder& d, uint8_t byte) {
  switch (zrip_parse_byte(parser_of(d), byte)) {
    case ZripNext::Continue: break;
    case ZripNext::UnitSeparator: d.state = state_unit_separator; break;
    case ZripNext::UsWait: d.state = state_us_wait; break;
  }
}

// US 0x21. Recognition off: the 0x21 is passed over, the next byte is read as if it
// followed the US.
void zrip_begin(Decoder& d, void* context) {
  ZripParser& p = *static_cast<ZripParser*>(context);
  if (!p.enabled) {
    d.state = state_unit_separator;
    return;
  }
  zrip_parser_reset(p);
  d.state = state_zrip;
}

}  // namespace

void zrip_parser_reset(ZripParser& p) {
  p.state = state_start;
  p.parsed = false;
  p.command = 0;
  p.item = 0;
  p.kind = ZripArgument::None;
  p.number_argument = 0;
  p.text_count = 0;
  p.escape = false;
  p.digits = 0;
  p.value = 0;
  p.provider.clear();
  p.set.clear();
  p.number = 0;
}

ZripNext zrip_parse_byte(ZripParser& p, uint8_t byte) {
  if (!p.state) zrip_parser_reset(p);
  return p.state(p, byte);
}

std::string zrip_text_argument(const ZripParser& p) {
  const size_t n = p.text_count < kZripTextSize ? p.text_count : kZripTextSize;
  return std::string(reinterpret_cast<const char*>(p.text.data()), n);
}

void zrip_attach(ZripParser& p, Decoder& d) {
  d.units[kUnitProviderResources] = {zrip_begin, &p};
}

}  // namespace zeti
