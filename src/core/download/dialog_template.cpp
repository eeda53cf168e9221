/*
 * Converts between the byte layout of a dialog template and a DialogTemplate record, and answers
 * lookups on the record. Parsing moves one cursor forward through the data in the same field order
 * that writing uses, so a change to one side needs the same change in the other.
 */
#include "download/dialog_template.h"

#include <cstdio>

#include "download/byte_cursor.h"

namespace zeti {
namespace {

// A std::string can hold a NUL, which in a terminated field would end the text early and shift
// every field behind it.
bool has_nul(const std::string& s) {
  return s.find('\0') != std::string::npos;
}

}  // namespace

bool dialog_template_parse(std::span<const uint8_t> data, DialogTemplate& out) {
  out = DialogTemplate{};
  ByteCursor c{data};
  out.style = cursor_u32(c);
  unsigned count = cursor_u8(c);
  out.x = cursor_i16(c);
  out.y = cursor_i16(c);
  out.cx = cursor_i16(c);
  out.cy = cursor_i16(c);
  // A first byte of 0xFF means that a number follows in place of a name. cursor_has guards the
  // direct look into data.
  if (cursor_has(c, 1) && data[c.pos] == 0xFF) {
    ++c.pos;
    out.menu_number = cursor_u16(c);
  } else {
    out.menu = cursor_cstring(c);
  }
  out.class_name = cursor_cstring(c);
  out.caption = cursor_cstring(c);
  if (out.style & kDialogSetFont) {
    out.font_size = cursor_u16(c);
    out.font_name = cursor_cstring(c);
  }
  if (!c.ok) return false;
  out.items.reserve(count);
  for (unsigned i = 0; i < count && c.ok; ++i) {
    DialogItem item;
    item.x = cursor_i16(c);
    item.y = cursor_i16(c);
    item.cx = cursor_i16(c);
    item.cy = cursor_i16(c);
    item.id = cursor_u16(c);
    item.style = cursor_u32(c);
    // The top bit tells the two forms apart: 0x81 is taken as a class code, while 'M' (0x4D)
    // begins a name.
    if (cursor_has(c, 1) && (data[c.pos] & 0x80)) {
      item.class_code = data[c.pos++];
    } else {
      item.class_name = cursor_cstring(c);
    }
    item.text = cursor_cstring(c);
    unsigned extra = cursor_u8(c);
    if (cursor_has(c, extra)) {
      item.extra.assign(data.begin() + c.pos, data.begin() + c.pos + extra);
      c.pos += extra;
    }
    out.items.push_back(std::move(item));
  }
  out.parsed_size = c.pos;
  return c.ok;
}

bool dialog_template_write(const DialogTemplate& dlg, std::vector<uint8_t>& out) {
  if (dlg.items.size() > 255 || has_nul(dlg.menu) || has_nul(dlg.class_name) ||
      has_nul(dlg.caption) || has_nul(dlg.font_name))
    return false;
  // Built aside and appended at the end, so a refusal halfway through the items leaves out as it
  // was.
  std::vector<uint8_t> b;
  put_u32(b, dlg.style);
  put_u8(b, uint8_t(dlg.items.size()));
  put_u16(b, uint16_t(dlg.x));
  put_u16(b, uint16_t(dlg.y));
  put_u16(b, uint16_t(dlg.cx));
  put_u16(b, uint16_t(dlg.cy));
  // A name takes precedence over a number, and number 0 without a name is written as an empty
  // string.
  if (dlg.menu.empty() && dlg.menu_number) {
    put_u8(b, 0xFF);
    put_u16(b, dlg.menu_number);
  } else {
    put_cstring(b, dlg.menu);
  }
  put_cstring(b, dlg.class_name);
  put_cstring(b, dlg.caption);
  if (dlg.style & kDialogSetFont) {
    put_u16(b, dlg.font_size);
    put_cstring(b, dlg.font_name);
  }
  for (const DialogItem& item : dlg.items) {
    if (has_nul(item.text) || has_nul(item.class_name) || item.extra.size() > 255) return false;
    // A class string must not begin with a byte that reads as a predefined class.
    if (!item.class_code && (item.class_name.empty() || (uint8_t(item.class_name[0]) & 0x80)))
      return false;
    put_u16(b, uint16_t(item.x));
    put_u16(b, uint16_t(item.y));
    put_u16(b, uint16_t(item.cx));
    put_u16(b, uint16_t(item.cy));
    put_u16(b, item.id);
    put_u32(b, item.style);
    if (item.class_code)
      put_u8(b, item.class_code);
    else
      put_cstring(b, item.class_name);
    put_cstring(b, item.text);
    put_u8(b, uint8_t(item.extra.size()));
    b.insert(b.end(), item.extra.begin(), item.extra.end());
  }
  out.insert(out.end(), b.begin(), b.end());
  return true;
}

std::string dialog_item_class(const DialogItem& item) {
  switch (item.class_code) {
    case kClassButton: return "BUTTON";
    case kClassEdit: return "EDIT";
    case kClassStatic: return "STATIC";
    case kClassListBox: return "LISTBOX";
    case kClassScrollBar: return "SCROLLBAR";
    case kClassComboBox: return "COMBOBOX";
    case 0: return item.class_name;
    // Other codes are shown in hex, so 0x86 gives "0x86"; four characters and the NUL fit the
    // buffer.
    default: {
      char buf[8];
      std::snprintf(buf, sizeof buf, "0x%02X", item.class_code);
      return buf;
    }
  }
}

// The cast lets -1 find items with kNoItemId. The first match in template order wins, and the
// pointer holds only while dlg.items is unchanged.
const DialogItem* dialog_find_item(const DialogTemplate& dlg, int id) {
  for (const DialogItem& item : dlg.items)
    if (item.id == uint16_t(id)) return &item;
  return nullptr;
}

}  // namespace zeti
