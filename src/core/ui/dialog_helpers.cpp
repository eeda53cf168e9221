/*
 * Opens dialogs from numbered templates and reads or changes their items for dialog procedures.
 * Both ways of opening share one loader, so the host gets a template only after it was found and
 * parsed. The item helpers check that the item exists before they touch it, so a procedure can
 * name an item its template lacks. Check boxes, radio groups and style tests all read the item's
 * style word.
 */
#include "ui/dialog_helpers.h"

#include <cstdarg>
#include <cstdio>

#include "download/dialog_template.h"

namespace zeti {
namespace {

bool load_template(const ResourceFile& resources, int number, DialogTemplate& dlg) {
  ResourceEntry entry;
  // The range test comes before the cast: 65650 would otherwise wrap to 114 and find another
  // dialog.
  return number > 0 && number <= 0xFFFF &&
         find_resource(resources, kResDialog, uint16_t(number), entry) &&
         dialog_template_parse(res_data(resources, entry), dlg);
}

}  // namespace

int dialog_run(DialogHost& host, const ResourceFile& resources, int number, DialogProc proc) {
  DialogTemplate dlg;
  if (!load_template(resources, number, dlg)) return -1;
  return host.run_modal(dlg, number, std::move(proc));
}

Dialog* dialog_create(DialogHost& host, const ResourceFile& resources, int number,
                      DialogProc proc) {
  DialogTemplate dlg;
  if (!load_template(resources, number, dlg)) return nullptr;
  return host.create_modeless(dlg, number, std::move(proc));
}

int set_item_text(Dialog& dlg, int item, const char* format, ...) {
  if (!dlg.has_item(item)) return 0;
  char buf[256];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n < 0) return 0;
  // vsnprintf returns the length of the uncut text, so a 300-character result is brought down to
  // the 255 that buf holds.
  if (n > 255) n = 255;
  std::string_view text(buf, size_t(n));
  if (dlg.item_text(item) != text) dlg.set_item_text_raw(item, text);
  return n;
}

bool is_owner_drawn_button(const Dialog& dlg, int item) {
  // The button type is a number in the low four bits, not a set of flags: 0x0F contains all bits
  // of 0x0B but is another type, so has_style_bits would not do here.
  return dlg.has_item(item) && dlg.item_class(item) == kClassButton &&
         (dlg.item_style(item) & kButtonTypeMask) == kButtonOwnerDraw;
}

void set_check(Dialog& dlg, int item, int state) {
  if (!dlg.has_item(item)) return;
  if (is_owner_drawn_button(dlg, item)) {
    uint32_t style = dlg.item_style(item);
    uint32_t want = state ? style | kCheckedBit : style & ~kCheckedBit;
    if (want != style) {
      dlg.set_item_style(item, want);
      if (dlg.visible(item)) dlg.redraw(item);
    }
  } else {
    dlg.set_check_state(item, state);
  }
}

int get_check(const Dialog& dlg, int item) {
  return dlg.has_item(item) && (dlg.item_style(item) & kCheckedBit) ? 1 : 0;
}

void set_radio_group(Dialog& dlg, int index, std::span<const int> items) {
  // An index outside the list, such as -1, clears all items up to the first 0.
  for (size_t i = 0; i < items.size() && items[i]; ++i)
    set_check(dlg, items[i], int(i) == index ? 1 : 0);
}

int get_radio_group(const Dialog& dlg, std::span<const int> items) {
  for (size_t i = 0; i < items.size() && items[i]; ++i)
    if (get_check(dlg, items[i])) return int(i);
  return 0;
}

bool set_style_bits(Dialog& dlg, int item, uint32_t bits) {
  if (!dlg.has_item(item)) return false;
  uint32_t style = dlg.item_style(item);
  if ((style | bits) != style) dlg.set_item_style(item, style | bits);
  return true;
}

bool clear_style_bits(Dialog& dlg, int item, uint32_t bits) {
  if (!dlg.has_item(item)) return false;
  uint32_t style = dlg.item_style(item);
  if ((style & ~bits) != style) dlg.set_item_style(item, style & ~bits);
  return true;
}

bool has_style_bits(const Dialog& dlg, int item, uint32_t bits) {
  return dlg.has_item(item) && (dlg.item_style(item) & bits) == bits;
}

bool static_text_clicked(Dialog& dlg, int item) {
  if (item == -1 || item == kNoItemId || !dlg.has_item(item) ||
      dlg.item_class(item) != kClassStatic)
    return false;
  dlg.send_command(item, kNotifyClicked);
  return true;
}

}  // namespace zeti
