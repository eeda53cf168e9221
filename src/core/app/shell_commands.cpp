// The menu commands the shell carries out itself or hands to their module.
#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "display/page_layout.h"
#include "ui/dialog_helpers.h"
#include "ui/keymap_dialog.h"

namespace zeti {

bool shell_tool_command(Zeti& z, int command);

namespace {

void toggle_attributes(Zeti& z, int value) {
  DisplayOptions& o = z.decoder->options;
  o.attributes = static_cast<uint8_t>(value < 0 ? !o.attributes : value);
  if (z.window) z.window->menu_check(20004, o.attributes == 0);
  redraw_all(*z.decoder, false);
}

void toggle_reveal(Zeti& z, int value) {
  DisplayOptions& o = z.decoder->options;
  o.concealed = static_cast<uint8_t>(value < 0 ? !o.concealed : value);
  if (z.window) z.window->menu_check(20010, o.concealed != 0);
  rerender_concealed(*z.decoder, true);
  z.renderer.flush();
}

// The about box closes on either of its buttons.
bool about_proc(Dialog& dlg, const DialogEvent& e) {
  if (e.kind == DialogEvent::Command && (e.item == kIdOk || e.item == kIdCancel)) {
    dlg.end(e.item);
    return true;
  }
  return e.kind == DialogEvent::Init;
}

}  // namespace

void zeti_command(Zeti& z, int command) {
  switch (command) {
    case 20001:
      if (z.dialogs) dialog_run(*z.dialogs, z.resources, 101, about_proc);
      break;
    case 20004: toggle_attributes(z, -1); break;
    case 20005: toggle_attributes(z, 1); break;
    case 20006: toggle_attributes(z, 0); break;
    case 20010: toggle_reveal(z, -1); break;
    case 20011: toggle_reveal(z, 1); break;
    case 20012: toggle_reveal(z, 0); break;
    case 20014: send_byte(z.transport, 0x1A); break;  // DCT
    case 20020: send_byte(z.transport, 0x13); break;  // INI
    case 20056: send_byte(z.transport, 0x1C); break;  // TER
    case 20017: set_screen_format(*z.decoder, ScreenFormatName::A); break;
    case 20018: set_screen_format(*z.decoder, ScreenFormatName::C); break;
    case 20046:
      z.decoder->options.optimize = !z.decoder->options.optimize;
      if (z.window) z.window->menu_check(20046, z.decoder->options.optimize != 0);
      break;
    case 20058:
      if (z.dialogs)
        keymap_dialog_run(*z.dialogs, z.resources, z.keys,
                          static_cast<int>(z.decoder->terminal_mode));
      break;
    case 20059:
      if (z.window) z.window->resize_page_window(kOneToOneWidth, kOneToOneHeight);
      break;
    case 20076:
      if (z.window) z.window->close();
      break;
    default:
      shell_tool_command(z, command);  // the tool windows' commands; others are greyed
      break;
  }
}

}  // namespace zeti
