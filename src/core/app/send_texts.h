// Sending a text file to the centre: "Text (MS-DOS)" (code page 437) and "Text
// (Windows)" (code page 1252) of the input menu. The user picks the file; its lines,
// each ended with CR as the Return key ends a typed line, go out through the
// send-texts script in the character set the line's send conversion expects: the
// Windows set, which becomes the CEPT codes, in CEPT mode; the PC set in VT100 mode
// (on a videotex line with the German letters as the national variant's codes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeti {

struct Zeti;

// Larger files are refused: every line is a line of the script, sent a macro tick each.
constexpr size_t kSendTextLargest = size_t{64} << 10;
constexpr size_t kSendTextMostLines = 1000;

// The lines of a text file (CR LF, LF or CR between them; a DOS end-of-file mark ends
// it) as they are to be sent: converted to the PC set (`pc_set`) or the Windows set,
// controls other than the tab dropped, each ended with CR. False with a German reason
// when the file holds nothing but blanks or too many lines.
bool send_text_lines(std::string_view file, bool dos_file, bool pc_set,
                     std::vector<std::string>& lines, std::string& error);

// The commands 20032 (MS-DOS) and 20025 (Windows); false for any other command.
bool send_texts_command(Zeti& z, int command);
// The items can only be used while a connection is up.
void send_texts_menu(Zeti& z, bool online);

}  // namespace zeti
