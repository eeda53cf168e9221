// The Windows 3.x dialog template as a plain record, and its byte layout:
//   style (4), item count (1), x, y, cx, cy (2 each, dialog units),
//   menu name (string, or 0xFF and a number), class name, caption (strings),
//   with style bit 0x40 (set font) a point size (2) and a face name;
//   per item: x, y, cx, cy, id (2 each), style (4), class (one byte 0x80 Button,
//   0x81 Edit, 0x82 Static, 0x83 ListBox, 0x84 ScrollBar, 0x85 ComboBox, or a
//   string), text (string), a count of extra bytes and those bytes.
// Texts are bytes in the Windows character set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeti {

// Predefined item classes.
enum : uint8_t {
  kClassButton = 0x80,
  kClassEdit = 0x81,
  kClassStatic = 0x82,
  kClassListBox = 0x83,
  kClassScrollBar = 0x84,
  kClassComboBox = 0x85,
};

// Style bits shared by dialogs and items.
enum : uint32_t {
  kStylePopup = 0x80000000,
  kStyleChild = 0x40000000,
  kStyleVisible = 0x10000000,
  kStyleDisabled = 0x08000000,
  kStyleCaption = 0x00C00000,
  kStyleBorder = 0x00800000,
  kStyleVScroll = 0x00200000,
  kStyleHScroll = 0x00100000,
  kStyleSysMenu = 0x00080000,
  kStyleGroup = 0x00020000,
  kStyleTabStop = 0x00010000,
  kDialogAbsAlign = 0x00000001,
  kDialogSetFont = 0x00000040,
};

constexpr uint16_t kNoItemId = 0xFFFF;  // static texts without a number (-1)

struct DialogItem {
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  uint32_t style = 0;
  uint8_t class_code = 0;  // kClass..., or 0 when class_name names the class
  std::string class_name;
  std::string text;
  std::vector<uint8_t> extra;
};

struct DialogTemplate {
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;          // empty: no menu, or a numbered one
  uint16_t menu_number = 0;  // the menu's number when given as 0xFF and a number
  std::string class_name;
  std::string caption;
  uint16_t font_size = 0;  // with kDialogSetFont
  std::string font_name;
  std::vector<DialogItem> items;
  size_t parsed_size = 0;  // bytes the parser consumed
};

// False when the data ends inside the template; the record is then unspecified.
bool dialog_template_parse(std::span<const uint8_t> data, DialogTemplate& out);
// False when the template cannot be written (more than 255 items, a NUL inside a text).
bool dialog_template_write(const DialogTemplate& dlg, std::vector<uint8_t>& out);

// "BUTTON", "EDIT", ... for a predefined class, else the class name.
std::string dialog_item_class(const DialogItem& item);
const DialogItem* dialog_find_item(const DialogTemplate& dlg, int id);

// Offsets of the dialog's x and y inside its template data (moved dialogs write here).
constexpr size_t kDialogXOffset = 5;
constexpr size_t kDialogYOffset = 7;

}  // namespace zeti
