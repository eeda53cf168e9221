// US 0x26: redefinition of the colour table entries 16-31 and the assignment of the
// four colours of four-colour DRCS characters.
#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

// Two bytes 0x40-0x7F a colour. Bits 5/2 of a byte are two red bits, 4/1 green, 3/0
// blue; the first byte holds the high two bits of each 4-bit component.
void state_colour_values(Decoder& d, uint8_t byte) {
  ColourDefinition& c = d.colour_definition;
  if (byte >= 0x40 && byte <= 0x7F) {
    if (c.remaining == 0) return;
    if (!c.second_byte) {
      c.first_byte = byte;
      c.second_byte = true;
      return;
    }
    auto component = [&](int high, int low) {
      const int v = ((c.first_byte >> high) & 1) << 3 | ((c.first_byte >> low) & 1) << 2 |
                    ((byte >> high) & 1) << 1 | ((byte >> low) & 1);
      return static_cast<uint8_t>(v * 17);
    };
    d.page.colours[c.entry & 31] = {component(5, 2), component(4, 1), component(3, 0)};
    c.second_byte = false;
    ++c.entry;
    if (--c.remaining == 0) palette_changed(d);
  } else if (byte == 0x1F) {
    palette_changed(d);
    d.state = state_unit_separator;
  } else {
    c.remaining = 0;
    d.state = state_us_wait;
  }
}

// Bytes 0x40-0x5F: the next map entries; the four-colour DRCS cells are drawn anew.
void state_drcs_colours(Decoder& d, uint8_t byte) {
  ColourDefinition& c = d.colour_definition;
  if (byte >= 0x40 && byte <= 0x5F) {
    if (c.remaining == 0) return;
    d.page.drcs_colours[c.entry++ & 3] = byte & 0x1F;
    if (--c.remaining == 0) rerender_drcs4(d, d.options.optimize);
  } else if (byte == 0x1F) {
    rerender_drcs4(d, d.options.optimize);
    d.state = state_unit_separator;
  } else {
    c.remaining = 0;
    d.state = state_us_wait;
  }
}

void state_colour_number(Decoder& d, uint8_t byte) {
  ColourDefinition& c = d.colour_definition;
  if (byte >= 0x30 && byte <= 0x39) {
    c.number = static_cast<uint8_t>(c.number * 10 + (byte - 0x30));
    return;
  }
  if (c.number < 4) {
    c.entry = c.number;
    c.remaining = static_cast<uint8_t>(4 - c.number);
    d.state = state_drcs_colours;
  } else if (c.number >= 16 && c.number <= 31) {
    c.entry = c.number;
    c.remaining = static_cast<uint8_t>(32 - c.number);
    d.state = state_colour_values;
  } else {
    // Dropped; the byte may be the US that starts the next unit.
    d.state = state_us_wait;
  }
  d.state(d, byte);
}

void reset_colours(Decoder& d) {
  const ColourTable reset = colour_table_reset_value();
  for (int i = 16; i < 32; ++i) d.page.colours[i] = reset[i];
  d.page.drcs_colours = kDrcsColourMapReset;
  palette_changed(d);
}

}  // namespace

// US 0x26: a start number, or 0x21 for the reset of the redefinable colours.
void state_colour_definition(Decoder& d, uint8_t byte) {
  if (byte >= 0x30 && byte <= 0x39) {
    d.colour_definition.number = byte - 0x30;
    d.state = state_colour_number;
  } else if (byte == 0x21) {
    reset_colours(d);
    d.state = state_ground;
  } else {
    d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
  }
}

}  // namespace zeti
