// Qt key events as the key tables know keys: the same virtual-key codes on any
// layout for letters, digits, function keys, the cursor block and the keypad; the
// German punctuation keys by their characters.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "qt_keys.h"

namespace {

struct Case {
  const char* what;
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scan_code;  // X11 key code; 0 where the platform gives none
  int virtual_key;
  bool extended;
};

TEST(QtKeys, KeyEventsBecomeVirtualKeyCodes) {
  const Case cases[] = {
      {"a letter", Qt::Key_A, Qt::NoModifier, 0, 'A', false},
      {"a shifted letter", Qt::Key_Z, Qt::ShiftModifier, 0, 'Z', false},
      {"a digit", Qt::Key_7, Qt::NoModifier, 16, '7', false},
      {"a shifted digit on any layout", Qt::Key_Exclam, Qt::ShiftModifier, 10, '1', false},
      {"the keypad's 3", Qt::Key_3, Qt::KeypadModifier, 0, 99, false},
      {"the keypad's +", Qt::Key_Plus, Qt::KeypadModifier, 0, 107, false},
      {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, 0, 13, true},
      {"Return", Qt::Key_Return, Qt::NoModifier, 0, 13, false},
      {"F10 (TER)", Qt::Key_F10, Qt::NoModifier, 0, 121, false},
      {"Page Up (INI)", Qt::Key_PageUp, Qt::NoModifier, 0, 33, true},
      {"cursor left", Qt::Key_Left, Qt::NoModifier, 0, 37, true},
      {"AltGr", Qt::Key_AltGr, Qt::NoModifier, 0, 18, true},
      {"left Alt", Qt::Key_Alt, Qt::AltModifier, 0, 18, false},
      {"the German Ü key", Qt::Key_Udiaeresis, Qt::NoModifier, 0, 186, false},
      {"the German # key", Qt::Key_NumberSign, Qt::NoModifier, 0, 191, false},
      {"its shifted '", Qt::Key_Apostrophe, Qt::ShiftModifier, 0, 191, false},
      {"the German < key", Qt::Key_Less, Qt::NoModifier, 0, 226, false},
      {"a key the tables do not know", Qt::Key_MediaPlay, Qt::NoModifier, 0, 0, false},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, c.scan_code, 0, 0);
    const zeti_qt::TranslatedKey t = zeti_qt::translate_key(e, false);
    EXPECT_EQ(t.virtual_key, c.virtual_key) << c.what;
    EXPECT_EQ((t.key_data & 0x01000000u) != 0, c.extended) << c.what;
    EXPECT_EQ(t.key_data & 0x80000000u, 0u) << c.what;
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(zeti_qt::translate_key(release, true).key_data & 0x80000000u, 0x80000000u);
}

// Printable keys also carry the character the layout typed (cp1252), which the key
// mapping prefers; keys without one, the keypad and control characters carry none.
TEST(QtKeys, PrintableKeysCarryTheirCharacter) {
  struct CharCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scan_code;
    const char* text;  // UTF-8
    int character;
  } cases[] = {
      {"US Shift+3", Qt::Key_NumberSign, Qt::ShiftModifier, 12, "#", '#'},
      {"US Shift+8", Qt::Key_Asterisk, Qt::ShiftModifier, 17, "*", '*'},
      {"US semicolon", Qt::Key_Semicolon, Qt::NoModifier, 47, ";", ';'},
      {"German Shift+3", Qt::Key_section, Qt::ShiftModifier, 12, "§", 0xA7},
      {"German ü", Qt::Key_Udiaeresis, Qt::NoModifier, 34, "ü", 0xFC},
      {"the keypad's *", Qt::Key_Asterisk, Qt::KeypadModifier, 63, "*", 0},
      {"F5", Qt::Key_F5, Qt::NoModifier, 71, "", 0},
      {"cursor left", Qt::Key_Left, Qt::NoModifier, 113, "", 0},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, 38, "\x01", 0},
      {"Return", Qt::Key_Return, Qt::NoModifier, 36, "\r", 0},
  };
  for (const CharCase& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, c.scan_code, 0, 0, QString::fromUtf8(c.text));
    EXPECT_EQ(zeti_qt::translate_key(e, false).character, c.character) << c.what;
  }
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, 71, 0, 0);
  EXPECT_EQ(zeti_qt::translate_key(f5, false).virtual_key, 0x74) << "the table's meaning stays";
}

}  // namespace
