/*
 * Converts between the binary menu template and a tree of MenuItem. Reading and writing both
 * recurse once per popup level, and kMenuEnd exists only in the bytes: the parser strips it and
 * the writer sets it again from an item's place in its vector.
 */
#include "download/menu_template.h"

#include "download/byte_cursor.h"

namespace zeti {
namespace {

bool parse_level(ByteCursor& c, std::vector<MenuItem>& items, int depth) {
  // The top level counts as 1, so eight nested levels pass and a ninth fails.
  if (depth > kMaxMenuDepth) return false;
  for (;;) {
    MenuItem item;
    uint16_t flags = cursor_u16(c);
    if (!(flags & kMenuPopup)) item.id = cursor_u16(c);
    item.text = cursor_cstring(c);
    if (!c.ok) return false;
    item.flags = flags & uint16_t(~kMenuEnd);
    if ((flags & kMenuPopup) && !parse_level(c, item.children, depth + 1)) return false;
    // Added only after its children were read, so a failed parse leaves no half-read popup in the
    // list.
    items.push_back(std::move(item));
    if (flags & kMenuEnd) return true;
  }
}

bool write_level(const std::vector<MenuItem>& items, std::vector<uint8_t>& out) {
  if (items.empty()) return false;
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    // A NUL would end the text early for the parser, which would take the rest as the next item.
    if (item.text.find('\0') != std::string::npos) return false;
    bool popup = !item.children.empty() || (item.flags & kMenuPopup);
    uint16_t flags = uint16_t(item.flags & ~kMenuEnd);
    if (popup) flags |= kMenuPopup;
    if (i + 1 == items.size()) flags |= kMenuEnd;
    put_u16(out, flags);
    if (!popup) put_u16(out, item.id);
    put_cstring(out, item.text);
    if (popup && !write_level(item.children, out)) return false;
  }
  return true;
}

}  // namespace

bool menu_template_parse(std::span<const uint8_t> data, MenuTemplate& out) {
  out = MenuTemplate{};
  ByteCursor c{data};
  cursor_u16(c);  // version
  uint16_t offset = cursor_u16(c);
  if (!cursor_has(c, offset)) return false;
  c.pos += offset;
  return parse_level(c, out.items, 1);
}

bool menu_template_write(const MenuTemplate& menu, std::vector<uint8_t>& out) {
  // Built apart, so `out` is unchanged on failure; on success the template is appended to what
  // `out` holds.
  std::vector<uint8_t> b;
  put_u16(b, 0);
  put_u16(b, 0);
  if (!write_level(menu.items, b)) return false;
  out.insert(out.end(), b.begin(), b.end());
  return true;
}

void menu_split_text(const std::string& text, std::string& label, std::string& accelerator) {
  size_t tab = text.find('\t');
  label = text.substr(0, tab);
  accelerator = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

}  // namespace zeti
