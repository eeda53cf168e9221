// The helpers every dialog procedure uses: running a dialog from the program's
// resources, setting an item's text without flicker, check boxes and radio groups,
// style bits, and static value fields that send their command when clicked.
#pragma once

#include <cstdint>
#include <span>

#include "download/resource_file.h"
#include "platform/dialog_host.h"

namespace zeti {

// Loads dialog template `number` from `resources` and runs it modally; -1 when the
// template is missing or unreadable.
int dialog_run(DialogHost& host, const ResourceFile& resources, int number, DialogProc proc);
// The same for a modeless dialog; null when the template is missing.
Dialog* dialog_create(DialogHost& host, const ResourceFile& resources, int number, DialogProc proc);

// Formats printf-style (at most 255 characters) and sets the text only when it
// differs from the item's present text. Returns the formatted length, 0 when the
// item does not exist.
int set_item_text(Dialog& dlg, int item, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Owner-drawn buttons: sets or clears the checked bit and redraws when visible;
// other buttons: the check state (mirrored into the checked bit by the host).
void set_check(Dialog& dlg, int item, int state);
// The item's checked bit as 0 or 1; 0 when the item does not exist.
int get_check(const Dialog& dlg, int item);

// The lists end at their first 0 or at the end of the span.
void set_radio_group(Dialog& dlg, int index, std::span<const int> items);
// The index of the first checked item; 0 when none is checked.
int get_radio_group(const Dialog& dlg, std::span<const int> items);

// Style bits; setting or clearing repaints the item only when a bit changes. The
// setters return false when the item does not exist.
bool set_style_bits(Dialog& dlg, int item, uint32_t bits);
bool clear_style_bits(Dialog& dlg, int item, uint32_t bits);
bool has_style_bits(const Dialog& dlg, int item, uint32_t bits);

constexpr uint32_t kButtonTypeMask = 0x0F;
constexpr uint32_t kButtonOwnerDraw = 0x0B;
bool is_owner_drawn_button(const Dialog& dlg, int item);

// A click released over a static text: a text with an item number (a value field)
// sends that number as a command to its dialog; one without (-1) does nothing.
// Returns true when a command was sent.
bool static_text_clicked(Dialog& dlg, int item);

}  // namespace zeti
