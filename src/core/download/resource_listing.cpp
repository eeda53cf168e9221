/*
 * Renders a loaded resource file as text: one heading, then a line per entry, followed by decoded
 * details for numbered dialog, string, menu and bitmap types. res_listing drives the walk and
 * hands the data of an entry to the matching list function, which parses it and appends to the
 * same output string. Data that does not parse yields an "unreadable" line and the listing goes
 * on. Texts from the file pass through res_quote, so that control characters cannot break the line
 * layout.
 */
#include "download/resource_listing.h"

#include <cstdarg>
#include <cstdio>

#include "download/bitmap.h"
#include "download/dialog_template.h"
#include "download/menu_template.h"
#include "download/string_table.h"

namespace zeti {
namespace {

// The attribute lets the compiler check the arguments against the format, which is parameter 2,
// with its arguments from parameter 3 on.
void add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& out, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  // Measuring uses up `args`, so the second pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    size_t at = out.size();
    // One byte more than the text, because vsnprintf also writes a NUL; the last resize cuts it
    // off. For "42" the string grows by 3 and then shrinks by 1. The arguments must not point into
    // `out`, whose buffer may move here.
    out.resize(at + size_t(n) + 1);
    std::vsnprintf(out.data() + at, size_t(n) + 1, format, again);
    out.resize(at + size_t(n));
  }
  va_end(again);
}

// Null for a number without a label; res_listing then prints the bare number.
const char* type_label(uint16_t type) {
  switch (type) {
    case kResCursor: return "CURSOR";
    case kResBitmap: return "BITMAP";
    case kResIcon: return "ICON";
    case kResMenu: return "MENU";
    case kResDialog: return "DIALOG";
    case kResString: return "STRING";
    case 7: return "FONTDIR";
    case 8: return "FONT";
    case 9: return "ACCELERATOR";
    case 10: return "RCDATA";
    case kResGroupCursor: return "GROUP_CURSOR";
    case kResGroupIcon: return "GROUP_ICON";
    default: return nullptr;
  }
}

void list_dialog(std::string& out, std::span<const uint8_t> data) {
  DialogTemplate dlg;
  if (!dialog_template_parse(data, dlg)) {
    out += "      DIALOG unreadable\n";
    return;
  }
  // Left unquoted, so a missing font differs from a font whose name is 'None'.
  std::string font = "None";
  if (dlg.style & kDialogSetFont)
    font = "(" + std::to_string(dlg.font_size) + ", " + res_quote(dlg.font_name) + ")";
  std::string menu =
      dlg.menu.empty() && dlg.menu_number ? std::to_string(dlg.menu_number) : res_quote(dlg.menu);
  add(out, "      DIALOG caption=%s rect=(%d, %d, %d, %d) style=0x%08x font=%s menu=%s class=%s ",
      res_quote(dlg.caption).c_str(), dlg.x, dlg.y, dlg.cx, dlg.cy, dlg.style, font.c_str(),
      menu.c_str(), res_quote(dlg.class_name).c_str());
  // When the two parsed figures differ, the parser did not use up all the data of the resource.
  add(out, "items=%zu parsed=%zu/%zu\n", dlg.items.size(), dlg.parsed_size, data.size());
  for (const DialogItem& item : dlg.items) {
    add(out, "        ctl id=%u %s text=%s rect=(%d, %d, %d, %d) style=0x%08x", item.id,
        dialog_item_class(item).c_str(), res_quote(item.text).c_str(), item.x, item.y, item.cx,
        item.cy, item.style);
    if (!item.extra.empty()) add(out, " extra=%zu", item.extra.size());
    out += "\n";
  }
}

void list_strings(std::string& out, uint16_t number, std::span<const uint8_t> data) {
  StringBlock block;
  if (!string_block_parse(data, block)) {
    out += "      STRINGTABLE unreadable\n";
    return;
  }
  add(out, "      STRINGTABLE block %u: [", number);
  bool first = true;
  for (unsigned i = 0; i < 16; ++i) {
    if (block[i].empty()) continue;
    // A block holds 16 consecutive string numbers, and block 1 starts at 0: in block 2 the entry
    // at index 3 is (2 - 1) * 16 + 3 = 19. Number 0 is treated like block 1, since subtracting 1
    // from it would wrap.
    add(out, "%s(%u, %s)", first ? "" : ", ", (number ? number - 1u : 0u) * 16 + i,
        res_quote(block[i]).c_str());
    first = false;
  }
  out += "]\n";
}

// The recursion is bounded because menu_template_parse has already refused menus deeper than
// kMaxMenuDepth. Popups are tested first: they have id 0 too, and one with an empty text would
// otherwise be listed as a separator.
void list_menu_level(std::string& out, const std::vector<MenuItem>& items, int depth) {
  std::string indent(size_t(6 + 2 * depth), ' ');
  for (const MenuItem& item : items) {
    if (item.flags & kMenuPopup) {
      add(out, "%sPOPUP %s flags=0x%04x\n", indent.c_str(), res_quote(item.text).c_str(),
          item.flags);
      list_menu_level(out, item.children, depth + 1);
    } else if (item.text.empty() && item.id == 0) {
      add(out, "%sSEPARATOR\n", indent.c_str());
    } else {
      add(out, "%sMENUITEM %s id=%u flags=0x%04x\n", indent.c_str(), res_quote(item.text).c_str(),
          item.id, item.flags);
    }
  }
}

void list_menu(std::string& out, std::span<const uint8_t> data) {
  MenuTemplate menu;
  if (!menu_template_parse(data, menu)) {
    out += "      MENU unreadable\n";
    return;
  }
  out += "      MENU\n";
  list_menu_level(out, menu.items, 1);
}

void list_bitmap(std::string& out, std::span<const uint8_t> data) {
  DibInfo info;
  if (!dib_parse(data, info)) {
    out += "      BITMAP unreadable\n";
    return;
  }
  add(out, "      BITMAP %dx%d bits=%u colours=%u compression=%u\n", info.width, info.height,
      info.bit_count, info.colour_count, info.compression);
}

}  // namespace

std::string res_quote(const std::string& text) {
  // Double quotes are chosen only when they save escaping: it's becomes "it's", while a text with
  // both kinds stays in single quotes and has its single quotes escaped.
  char quote =
      text.find('\'') != std::string::npos && text.find('"') == std::string::npos ? '"' : '\'';
  std::string out(1, quote);
  // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex digits: 0xFC
  // gives \xfc, where a negative char would be widened to more digits.
  for (unsigned char ch : text) {
    switch (ch) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (ch == uint8_t(quote)) {
          out += '\\';
          out += char(ch);
        } else if (ch < 0x20 || ch > 0x7E) {
          add(out, "\\x%02x", ch);
        } else {
          out += char(ch);
        }
    }
  }
  out += quote;
  return out;
}

std::string res_listing(const ResourceFile& file, const std::string& file_name) {
  std::vector<ResourceEntry> entries = res_entries(file);
  std::string out;
  add(out, "== %s (%zu bytes, %zu entries)\n", file_name.c_str(), file.size, entries.size());
  for (const ResourceEntry& e : entries) {
    std::string type;
    if (e.named_type)
      type = res_quote(e.type_name);
    else if (const char* label = type_label(e.type))
      type = std::string(label) + "(" + std::to_string(e.type) + ")";
    else
      type = std::to_string(e.type);
    std::string name = e.named_name ? res_quote(e.name) : std::to_string(e.number);
    add(out, "   type=%s name=%s flags=0x%04x size=%u\n", type.c_str(), name.c_str(), e.flags,
        e.size);
    // A type given as a string leaves e.type at 0 and says nothing about the data layout, so only
    // the entry line is printed.
    if (e.named_type) continue;
    std::span<const uint8_t> data = res_data(file, e);
    switch (e.type) {
      case kResDialog: list_dialog(out, data); break;
      // For an entry with a string name the number is still 0, the case list_strings provides for.
      case kResString: list_strings(out, e.number, data); break;
      case kResMenu: list_menu(out, data); break;
      case kResBitmap: list_bitmap(out, data); break;
      default: break;
    }
  }
  return out;
}

}  // namespace zeti
