/*
 * Translates a Qt key event into a virtual-key code, a keystroke word and, outside the keypad, the
 * cp1252 character typed. translate_key gets code and word from translate_key_code, which tries
 * the keypad, letters, digits, function keys, the digit row's scan codes and lastly the table, the
 * first hit winning. No state is kept between events, so press and release differ just by the flag
 * passed in.
 */
#include "qt_keys.h"

#include "ui/cp1252.h"

namespace zeti_qt {

namespace {

constexpr uint32_t kReleased = 0x80000000u;
constexpr uint32_t kExtended = 0x01000000u;

// One row of kKeys. Several Qt keys may share a code, as comma and semicolon both give 188;
// extended adds bit 24 to the keystroke word.
struct KeyEntry {
  int qt_key;
  int virtual_key;
  bool extended;
};

// Keys away from the letters and digits.
constexpr KeyEntry kKeys[] = {
    {Qt::Key_Backspace, 8, false},
    {Qt::Key_Tab, 9, false},
    {Qt::Key_Backtab, 9, false},
    {Qt::Key_Return, 13, false},
    {Qt::Key_Enter, 13, true},
    {Qt::Key_Shift, 16, false},
    {Qt::Key_Control, 17, false},
    {Qt::Key_Alt, 18, false},
    {Qt::Key_AltGr, 18, true},
    {Qt::Key_Pause, 19, false},
    {Qt::Key_CapsLock, 20, false},
    {Qt::Key_Escape, 27, false},
    {Qt::Key_Space, 32, false},
    {Qt::Key_PageUp, 33, true},
    {Qt::Key_PageDown, 34, true},
    {Qt::Key_End, 35, true},
    {Qt::Key_Home, 36, true},
    {Qt::Key_Left, 37, true},
    {Qt::Key_Up, 38, true},
    {Qt::Key_Right, 39, true},
    {Qt::Key_Down, 40, true},
    {Qt::Key_Print, 44, false},
    {Qt::Key_Insert, 45, true},
    {Qt::Key_Delete, 46, true},
    {Qt::Key_NumLock, 144, false},
    {Qt::Key_ScrollLock, 145, false},
    // The German punctuation keys, by either of their characters.
    {Qt::Key_Udiaeresis, 186, false},
    {Qt::Key_Plus, 187, false},
    {Qt::Key_Asterisk, 187, false},
    {Qt::Key_AsciiTilde, 187, false},
    {Qt::Key_Comma, 188, false},
    {Qt::Key_Semicolon, 188, false},
    {Qt::Key_Minus, 189, false},
    {Qt::Key_Underscore, 189, false},
    {Qt::Key_Period, 190, false},
    {Qt::Key_Colon, 190, false},
    {Qt::Key_NumberSign, 191, false},
    {Qt::Key_Apostrophe, 191, false},
    {Qt::Key_Odiaeresis, 192, false},
    {Qt::Key_ssharp, 219, false},
    {Qt::Key_Question, 219, false},
    {Qt::Key_Backslash, 219, false},
    {Qt::Key_AsciiCircum, 220, false},
    {Qt::Key_Dead_Circumflex, 220, false},
    {Qt::Key_degree, 220, false},
    {Qt::Key_Dead_Acute, 221, false},
    {Qt::Key_Dead_Grave, 221, false},
    {Qt::Key_Adiaeresis, 222, false},
    {Qt::Key_Less, 226, false},
    {Qt::Key_Greater, 226, false},
    {Qt::Key_Bar, 226, false},
};

// The keypad's keys: digits 96-105, * + - . / 106, 107, 109, 110, 111.
int keypad_key(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    // The decimal key may arrive as any of these three; Delete with the keypad modifier thus gives
    // 110, not the table's 46.
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Delete: return 110;
    case Qt::Key_Slash: return 111;
    // 0 sends the caller on to its later tests, so keypad Home still finds 36 in the table.
    default: return 0;
  }
}

// Shifted digits come as their symbols; the key's position in the digit row tells
// the digit on every layout (X11 key codes 10 to 19 are the keys 1 to 0).
int digit_row_key(quint32 scan_code) {
  // Code 16, for example, gives '1' + 6 = '7'. The 0 key follows the 9, so 19 needs its own case.
  if (scan_code >= 10 && scan_code <= 18) return '1' + static_cast<int>(scan_code - 10);
  if (scan_code == 19) return '0';
  return 0;
}

// The one printable character a key typed, in cp1252; 0 for none (control
// characters, several characters, or one cp1252 lacks).
uint8_t typed_character(const QKeyEvent& event) {
  // Counted in code points, so a surrogate pair is one character and not two.
  const QList<uint> text = event.text().toUcs4();
  if (text.size() != 1 || text[0] < 0x20 || text[0] == 0x7F) return 0;
  const int c = zeti::cp1252_from_code_point(char32_t(text[0]));
  // A result below 0x20, negative ones included, counts as no character.
  return c < 0x20 ? 0 : uint8_t(c);
}

TranslatedKey translate_key_code(const QKeyEvent& event, bool released) {
  TranslatedKey t;
  const int key = event.key();
  const uint32_t state = released ? kReleased : 0;
  // The keypad has to come first: its 7 must give 96 + 7 = 103, while the digit test below would
  // make it '7' (55). Of the codes from keypad_key, just the divide key, 111, is marked extended.
  if (event.modifiers() & Qt::KeypadModifier) {
    if (int vk = keypad_key(key)) return {vk, state | (vk == 111 ? kExtended : 0)};
    if (key == Qt::Key_Enter) return {13, state | kExtended};
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return {'A' + (key - Qt::Key_A), state};
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return {'0' + (key - Qt::Key_0), state};
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return {0x70 + (key - Qt::Key_F1), state};
  // Must precede the table: where Shift+8 types an asterisk, scan code 17 gives '8' here, but the
  // table would answer 187.
  if (int digit = digit_row_key(event.nativeScanCode())) return {digit, state};
  for (const KeyEntry& e : kKeys)
    if (e.qt_key == key) return {e.virtual_key, state | (e.extended ? kExtended : 0)};
  // An unknown key leaves both fields 0, even on release, without the released bit.
  return t;
}

}  // namespace

bool is_dead_key(int key) {
  // Relies on Qt numbering its dead keys in one run between these two.
  return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
}

bool is_modifier_key(int key) {
  // The range holds Shift, Control, Meta, Alt and the three lock keys; AltGr and the Super keys
  // have values outside it and are named singly.
  return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr ||
         key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

TranslatedKey translate_key(const QKeyEvent& event, bool released) {
  TranslatedKey t = translate_key_code(event, released);
  // The character is filled in even when virtual_key is 0, so a key missing from the tables can
  // still be used by what it types. Keypad keys keep 0 and are known by their code alone.
  if (!(event.modifiers() & Qt::KeypadModifier)) t.character = typed_character(event);
  return t;
}

}  // namespace zeti_qt
