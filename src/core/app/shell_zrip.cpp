// The shell's side of the provider resources: the resource root and the parser at
// start, the replies sent by the send-texts script (message 1280), the provider
// closed at the end, and the dialog "ZRIP Resourcen" (command 20078).
#include "app/zeti.h"
#include "config/program_path.h"
#include "platform/file_io.h"
#include "session/connection_scripts.h"
#include "ui/zrip_list_dialog.h"

namespace zeti {

void save_settings(Zeti& z);

void shell_zrip_start(Zeti& z) {
  ZripState& zr = z.zrip;
  zrip_init(zr);
  zr.root = program_path(z.options.home, z.zrip_settings.pathname);
  while (zr.root.size() > 1 && zr.root.back() == '/') zr.root.pop_back();
  make_directories(zr.root);
  zr.runner = z.zrip_settings.runner;
  zr.parser.enabled = z.zrip_settings.enabled & 1;
  zr.host = z.dialogs;
  zr.programs = z.programs;
  zrip_attach(zr.parser, *z.decoder);
  z.tsw.target = &zr.target;
  z.fif.target = &zr.target;
}

// Each waiting reply is one message 1280, handled with the timer's other messages.
void shell_zrip_tick(Zeti& z) {
  z.zrip.host = z.dialogs;
  z.zrip.programs = z.programs;
  if (z.programs) z.programs->reap();
  for (size_t i = 0; i < z.zrip.replies.size(); ++i) z.shell.messages.push_back(kMessageSendTexts);
}

namespace {

// A send-texts script written but not yet read: writing the next one now would
// replace its file before it is read, so the next reply waits a tick.
bool send_script_waiting(const MacroContext& m) {
  constexpr std::string_view kName = "~SENDTXT.MAK";
  for (const MacroContext* c = &m; c; c = c->link.get()) {
    const std::string& f = c->file_name;
    if (!c->open && f.size() >= kName.size() &&
        f.compare(f.size() - kName.size(), kName.size(), kName) == 0)
      return true;
  }
  return false;
}

}  // namespace

// Message 1280: the texts typed to the centre by "~SENDTXT.MAK"; with the flag the
// provider is closed afterwards.
void shell_send_texts(Zeti& z) {
  ZripReply r;
  if (send_script_waiting(z.session.macro) || !zrip_take_reply(z.zrip, r)) return;
  if (!r.text.empty() || !r.list.empty()) script_send_texts(z.session, r.text, r.list);
  if (r.close) zrip_close_provider(z.zrip);
}

void shell_zrip_stop(Zeti& z) {
  z.zrip.replies.clear();
  zrip_close_provider(z.zrip);
}

void shell_zrip_dialog(Zeti& z) {
  if (!z.dialogs) return;
  z.zrip.host = z.dialogs;
  if (zrip_list_dialog_run(*z.dialogs, z.resources, z.zrip, z.zrip_settings) == kIdOk)
    save_settings(z);
}

}  // namespace zeti
