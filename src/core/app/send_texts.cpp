/*
 * Reads a text file the user picks, turns it into CR-ended lines in the character set the terminal
 * mode needs and hands them to the send script. The menu command leads to send_file, which checks
 * the connection, asks for the file, reads it with a size limit and has send_text_lines convert
 * and split it. Each failure on the way ends the command with a message, before the script has
 * been started.
 */
#include "app/send_texts.h"

#include <cstring>

#include "app/zeti.h"
#include "platform/file_io.h"
#include "session/connection_scripts.h"
#include "ui/code_pages.h"
#include "ui/cp1252.h"

namespace zeti {

namespace {

constexpr int kSendDos = 20032, kSendWindows = 20025;
constexpr char kDosEndOfFile = 0x1A;

// Without a dialog host the text goes to the status line and the caption is dropped; without a
// window too, nothing is shown.
void refuse(Zeti& z, const std::string& text, const char* caption) {
  if (z.dialogs)
    z.dialogs->message_box(text, caption, {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
  else if (z.window)
    z.window->status_text(StatusField::Message, text);
}

// Paths and the system's reasons are UTF-8; the window shows cp1252.
std::string window_text(const std::string& utf8) {
  std::string out;
  // A text that cp1252 cannot hold is shown as its raw UTF-8 bytes rather than lost.
  return cp1252_from_utf8(utf8, out) ? out : utf8;
}

// The whole file, if it is a regular file of at most `limit` bytes; else the reason.
bool read_text_file(const std::string& path, size_t limit, std::string& out, std::string& error) {
  int err = 0;
  switch (file_read_bounded(path, limit, out, err)) {
    case ReadStatus::Ok: return true;
    case ReadStatus::Failed: error = window_text(std::strerror(err)); break;
    case ReadStatus::TooLarge:
      error =
          "gr\xf6\xdf"
          "er als 64 KB";
      break;
    case ReadStatus::NotRegular: error = "keine gew\xf6hnliche Datei"; break;
  }
  return false;
}

void send_file(Zeti& z, bool dos) {
  const char* caption = dos ? "OEM Text senden" : "ANSI Text senden";
  if (!z.shell.online) {
    refuse(z, "Ein Text kann nur bei bestehender Verbindung gesendet werden.", caption);
    return;
  }
  if (!z.dialogs) return;
  FileRequest request;
  request.title = dos ? "Text (MS-DOS) senden" : "Text (Windows) senden";
  request.filters = {{"Textdateien (*.TXT)", "*.TXT"}, {"Alle Dateien (*.*)", "*.*"}};
  request.directory = keep_pages_folder(z);
  FileChoice choice;
  if (!z.dialogs->choose_file(request, choice) || choice.name.empty()) return;
  const std::string path =
      choice.directory.empty() ? choice.name : choice.directory + "/" + choice.name;
  std::string file, error;
  if (!read_text_file(path, kSendTextLargest, file, error)) {
    refuse(z, "Die Datei " + window_text(path) + " kann nicht gesendet werden (" + error + ").",
           caption);
    return;
  }
  const bool pc_set = z.decoder->terminal_mode == TerminalMode::Vt100;
  std::vector<std::string> lines;
  if (!send_text_lines(file, dos, pc_set, lines, error)) {
    refuse(z, "Die Datei " + window_text(path) + " kann nicht gesendet werden (" + error + ").",
           caption);
    return;
  }
  // Taking the first line apart needs at least one line; send_text_lines returns true only after
  // finding a line that is not blank.
  const std::vector<std::string> rest(lines.begin() + 1, lines.end());
  if (!script_send_texts(z.session, lines.front(), rest)) {
    refuse(z, "Das Makro zum Senden kann nicht geschrieben werden.", caption);
    return;
  }
  if (z.window)
    z.window->status_text(StatusField::Message, "Text senden: " + std::to_string(lines.size()) +
                                                    (lines.size() == 1 ? " Zeile" : " Zeilen"));
}

}  // namespace

bool send_text_lines(std::string_view file, bool dos_file, bool pc_set,
                     std::vector<std::string>& lines, std::string& error) {
  lines.clear();
  // Without the mark, find gives npos and substr keeps the whole file. The cut comes before the
  // conversion and applies to Windows files as well.
  file = file.substr(0, file.find(kDosEndOfFile));
  // Equal flags mean the file is already in the wanted set: a DOS file in VT100 mode goes
  // unchanged, while in CEPT mode it is converted to the Windows set.
  const std::string text = dos_file == pc_set ? std::string(file)
                           : dos_file         ? dos_to_windows(file)
                                              : windows_to_dos(file);
  bool any = false;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find_first_of("\r\n", at);
    std::string line;
    for (size_t i = at; i < (end == std::string::npos ? text.size() : end); ++i) {
      // Unsigned, because umlauts above 0x7F would be negative as a signed char and fail the test
      // against 0x20.
      const uint8_t c = static_cast<uint8_t>(text[i]);
      // Controls would be videotex functions (INI, TER, DCT ...) or a macro's pause.
      if ((c >= 0x20 && c != 0x7F) || c == '\t') line += text[i];
    }
    any = any || line.find_first_not_of(" \t") != std::string::npos;
    // Tested before the line is added, so exactly 1000 lines pass and the next one refuses the
    // whole file.
    if (lines.size() == kSendTextMostLines) {
      error = "mehr als " + std::to_string(kSendTextMostLines) + " Zeilen";
      lines.clear();
      return false;
    }
    lines.push_back(line + '\r');
    if (end == std::string::npos) break;
    at = end + 1;
    // CR LF counts as one end, so "a", CR, LF, "b" gives two lines; LF CR counts as two and puts
    // an empty line between. An end at the very end of the file adds no further line.
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  if (!any) {
    error = "kein Text darin";
    lines.clear();
    return false;
  }
  return true;
}

bool send_texts_command(Zeti& z, int command) {
  if (command != kSendDos && command != kSendWindows) return false;
  send_file(z, command == kSendDos);
  return true;
}

void send_texts_menu(Zeti& z, bool online) {
  if (!z.window) return;
  z.window->menu_enable(kSendDos, online);
  z.window->menu_enable(kSendWindows, online);
}

}  // namespace zeti
