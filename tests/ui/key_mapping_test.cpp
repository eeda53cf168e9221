// The key mapping: key events in, bytes sent and commands posted out.
#include "ui/key_mapping.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using zeti::KeyMapping;

// Records what the mapping emits. Each send_raw call becomes one entry, so a sequence such as C8
// 75 sent in one call differs from two calls with one byte each.
struct RecordingOutput : zeti::KeyOutput {
  std::vector<Bytes> sent;
  std::vector<int> commands;
  void send_raw(const uint8_t* bytes, size_t count) override {
    // The bytes are copied, so the record does not depend on the caller's buffer after the call.
    sent.emplace_back(bytes, bytes + count);
  }
  void post_command(int command) override { commands.push_back(command); }
};

// Keyboard state for the resync: a code in down counts as held and one in toggled as a lock that
// is on. Codes in neither set read as off.
struct FakeKeyStates : zeti::KeyStates {
  std::set<int> down, toggled;
  bool key_down(int vk) const override { return down.count(vk) != 0; }
  bool key_toggled(int vk) const override { return toggled.count(vk) != 0; }
};

constexpr uint32_t kRelease = zeti::kKeyDataReleased;
constexpr uint32_t kExtended = zeti::kKeyDataExtended;
constexpr int kCept = zeti::kTerminalCept;
constexpr int kAnsi = zeti::kTerminalAnsi;

// The mode is handed to the filter with each event, so a test can switch between CEPT and ANSI
// without rebuilding the tables.
struct KeyMappingTest : ::testing::Test {
  KeyMapping keys;
  RecordingOutput out;
  int mode = kCept;
  void SetUp() override { ASSERT_TRUE(zeti::key_tables_init(keys)); }
  // True means that the mapping has consumed the event, false that it is left to the platform. A
  // consumed key need not send anything.
  bool press(int code, uint32_t data = 0) { return zeti::key_filter(keys, mode, code, data, out); }
  // Sends the same code as press with the release bit added, so flags such as kExtended are given
  // the same way for both.
  bool release(int code, uint32_t data = 0) {
    return zeti::key_filter(keys, mode, code, data | kRelease, out);
  }
};

// One key pressed and released with the modifier bits already set.
struct KeyCase {
  const char* what;
  int mode;
  uint8_t modifiers;
  int code;
  Bytes sent;       // empty: nothing sent
  int command = 0;  // 0: none posted
};

constexpr uint8_t kShift = zeti::kModShift, kCtrl = zeti::kModCtrl, kAltGr = zeti::kModAltGr,
                  kAlt = zeti::kModAlt, kCaps = zeti::kModCapsLock, kNum = zeti::kModNumLock;

// Caps Lock and Num Lock act by exchanging the plain and the Shift column, only on keys that
// follow that lock. Num 8 therefore gives 38 with Num Lock, but 0B again when Shift is added.
const KeyCase kKeyCases[] = {
    {"Page Up is INI", kCept, 0, 33, {0x13}},
    {"Page Down is TER", kCept, 0, 34, {0x1C}},
    {"End is DCT", kCept, 0, 35, {0x1A}},
    {"F8 is DCT", kCept, 0, 119, {0x1A}},
    {"F9 is INI", kCept, 0, 120, {0x13}},
    {"F10 is TER", kCept, 0, 121, {0x1C}},
    {"Shift+Page Up sends nothing", kCept, kShift, 33, {}},
    {"Ü is diaeresis and u", kCept, 0, 186, {0xC8, 0x75}},
    {"Caps Lock gives Ü the Shift column", kCept, kCaps, 186, {0xC8, 0x55}},
    {"Caps Lock and Shift cancel", kCept, kCaps | kShift, 186, {0xC8, 0x75}},
    {"Ü in ANSI is code page 437", kAnsi, 0, 186, {0x81}},
    {"Ü in ANSI with Caps Lock", kAnsi, kCaps, 186, {0x9A}},
    {"Num Lock does not swap letters", kCept, kNum, 65, {0x61}},
    {"Caps Lock does not swap digits", kCept, kCaps, 49, {0x31}},
    {"Num 8 without Num Lock is cursor up", kCept, 0, 104, {0x0B}},
    {"Num 8 with Num Lock is the digit", kCept, kNum, 104, {0x38}},
    {"Num 8 with Num Lock and Shift is cursor up", kCept, kNum | kShift, 104, {0x0B}},
    {"Num 8 in ANSI with Num Lock", kAnsi, kNum, 104, {0x38}},
    {"Num 1 without Num Lock is DCT", kCept, 0, 97, {0x1A}},
    {"Num 0 without Num Lock sends nothing", kCept, 0, 96, {}},
    {"Num 0 with Num Lock", kCept, kNum, 96, {0x30}},
    {"Num 2 with AltGr", kCept, kAltGr, 98, {0xAF}},
    {"Num 2 with AltGr in ANSI", kAnsi, kAltGr, 98, {}},
    {"Ctrl+1 is black foreground", kCept, kCtrl, 49, {0x80}},
    {"Ctrl+1 in ANSI sends nothing", kAnsi, kCtrl, 49, {}},
    {"Ctrl+Shift+8", kCept, kCtrl | kShift, 56, {0x97}},
    {"AltGr+A", kCept, kAltGr, 65, {0xE3}},
    {"AltGr+A in ANSI", kAnsi, kAltGr, 65, {0xE0}},
    {"AltGr+Ctrl+Ä", kCept, kAltGr | kCtrl, 222, {0xCA, 0x61}},
    {"Ctrl+plus is a tilde and a blank", kCept, kCtrl, 187, {0xC4, 0x20}},
    {"# is TER", kCept, 0, 191, {0x1C}},
    {"Shift+plus (*) is INI", kCept, kShift, 187, {0x13}},
    {"plus stays plus", kCept, 0, 187, {0x2B}},
    {"the apostrophe on # stays", kCept, kShift, 191, {0x27}},
    {"Num * is INI", kCept, 0, 106, {0x13}},
    {"Num * with Ctrl is INI", kCept, kCtrl, 106, {0x13}},
    {"# in ANSI is the character", kAnsi, 0, 191, {0x23}},
    {"* in ANSI is the character", kAnsi, kShift, 187, {0x2A}},
    {"Return in every state", kCept, kAltGr | kCtrl | kShift, 13, {0x0D}},
    {"Ctrl+A", kAnsi, kCtrl, 65, {0x01}},
    {"F3 is consumed without effect", kCept, 0, 114, {}},
    {"Insert is consumed without effect", kCept, 0, 45, {}},
    {"Delete is consumed without effect", kAnsi, 0, 46, {}},
    {"a key without a record", kCept, 0, 200, {}},
    {"F1 is help", kCept, 0, 112, {}, 20085},
    {"F1 in ANSI is the about box", kAnsi, 0, 112, {}, 20001},
    {"Shift+F2 hangs up", kCept, kShift, 113, {}, 20016},
    {"F2 dials", kAnsi, 0, 113, {}, 20013},
    {"Alt+X ends", kCept, kAlt, 88, {}, 20076},
    {"Alt+X ends in ANSI", kAnsi, kAlt, 88, {}, 20076},
    {"Alt+1", kCept, kAlt, 49, {}, 20059},
    {"Alt+F12 in CEPT", kCept, kAlt, 123, {}, 20078},
    {"Alt+Shift+X is not the command", kCept, kAlt | kShift, 88, {}},
};

// The modifier bits are written straight into the state, so no modifier events are involved. Press
// and release both run before the output is compared, which shows that a release sends or posts
// nothing a second time.
TEST_F(KeyMappingTest, KeysSendTheirBytesOrPostTheirCommand) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    // Output from the case before would otherwise be counted for this one.
    out = RecordingOutput{};
    mode = c.mode;
    keys.key_modifiers = c.modifiers;
    // Only an Alt combination without a command is left to the platform, on press and release
    // alike. Alt+X with command 20076 is consumed, Alt+Shift+X is not; a key that does nothing
    // without Alt, such as F3, is still consumed.
    bool passes_on = (c.modifiers & kAlt) && !c.command;
    EXPECT_EQ(press(c.code), !passes_on);
    EXPECT_EQ(release(c.code), !passes_on);
    // A case with bytes expects exactly one entry holding the whole sequence.
    if (c.sent.empty())
      EXPECT_TRUE(out.sent.empty());
    else
      EXPECT_EQ(out.sent, std::vector<Bytes>{c.sent});
    if (c.command)
      EXPECT_EQ(out.commands, std::vector<int>{c.command});
    else
      EXPECT_TRUE(out.commands.empty());
  }
}

TEST_F(KeyMappingTest, StarAndHashGiveTheirCharactersBackWhenTheSettingIsOff) {
  // The changed setting is applied to the tables before any key is pressed; the same two steps
  // turn it on again below.
  keys.settings.star_hash = 0;
  zeti::key_tables_apply_settings(keys);
  // Shift+plus, #, Num * and AltGr+Num *, so the multiplication key is covered in a state besides
  // the plain one.
  const std::pair<uint8_t, int> presses[] = {{kShift, 187}, {0, 191}, {0, 106}, {kAltGr, 106}};
  for (const auto& [modifiers, code] : presses) {
    keys.key_modifiers = modifiers;
    press(code);
    release(code);
  }
  EXPECT_EQ(out.sent, (std::vector<Bytes>{{0x2A}, {0x23}, {0x2A}, {0x2A}}));
  keys.settings.star_hash = 1;
  zeti::key_tables_apply_settings(keys);
  keys.key_modifiers = 0;
  press(191);
  // With the setting on again, # must send TER as it did at the start, so switching it off may not
  // lose the assignment.
  EXPECT_EQ(out.sent.back(), Bytes{0x1C});
}

// Modifier events return false in both directions, while the letters between them are consumed.
// The bytes of all letter presses are compared at the end, in order, so each one shows the state
// at its time.
TEST_F(KeyMappingTest, ModifierKeysReachThePlatformAndChangeTheState) {
  EXPECT_FALSE(press(16));
  EXPECT_TRUE(press(65));
  EXPECT_TRUE(release(65));
  EXPECT_FALSE(release(16));
  EXPECT_TRUE(press(65));

  // The extended flag tells AltGr from Alt, as both arrive with code 18.
  EXPECT_FALSE(press(18, kExtended));  // AltGr
  EXPECT_EQ(keys.key_modifiers, zeti::kModAltGr);
  // Consumed although nothing is sent, so it leaves no entry in the final comparison.
  EXPECT_TRUE(press(81));  // AltGr+Q has nothing in CEPT
  EXPECT_FALSE(release(18, kExtended));
  EXPECT_EQ(keys.key_modifiers, 0);

  EXPECT_FALSE(press(20));  // Caps Lock toggles on the press only
  EXPECT_FALSE(release(20));
  EXPECT_TRUE(press(65));
  EXPECT_FALSE(press(20));
  EXPECT_TRUE(press(65));
  EXPECT_FALSE(press(145));  // Scroll Lock does nothing
  EXPECT_EQ(keys.key_modifiers, 0);

  // In order: A under Shift, A after its release, A under Caps Lock and A after the second Caps
  // Lock press. Neither AltGr+Q nor Scroll Lock adds anything.
  EXPECT_EQ(out.sent, (std::vector<Bytes>{{0x41}, {0x61}, {0x41}, {0x61}}));
}

TEST_F(KeyMappingTest, AltCombinationsPassOnWithTheirAltRelease) {
  EXPECT_FALSE(press(18));
  EXPECT_FALSE(press(65));  // Alt+A: the platform's (menu mnemonic)
  // The mark records that the held Alt took part in a combination the platform received. It
  // decides what happens to the release of Alt.
  EXPECT_TRUE(keys.key_modifiers & zeti::kModAltUsed);
  EXPECT_FALSE(release(65));
  EXPECT_FALSE(release(18));  // the release belongs to the combination as well
  EXPECT_TRUE(out.sent.empty());

  // A lone Alt afterwards is consumed at its release again.
  EXPECT_FALSE(press(18));
  EXPECT_TRUE(release(18));
  EXPECT_EQ(keys.key_modifiers, 0);
}

// The counterpart of the test above: an Alt that the platform has not used in a combination is
// kept from it at the release, whether it was pressed alone or for a command.
TEST_F(KeyMappingTest, ALoneAltAndAnAltCommandAreConsumedAtTheRelease) {
  EXPECT_FALSE(press(18));
  EXPECT_TRUE(release(18));

  EXPECT_FALSE(press(18));
  EXPECT_TRUE(press(79));  // Alt+O
  EXPECT_TRUE(release(79));
  EXPECT_TRUE(release(18));
  // Press and release of Alt+O post the command once.
  EXPECT_EQ(out.commands, std::vector<int>{20046});
}

TEST_F(KeyMappingTest, AnsiAltCharactersAreNeverSent) {
  mode = kAnsi;
  EXPECT_FALSE(press(18));
  EXPECT_FALSE(press(17));
  EXPECT_FALSE(press(192));  // Alt+Ctrl+Ö holds 1B, which only the dialog shows
  EXPECT_TRUE(out.sent.empty());
  // The key was passed on rather than sent, so the Alt release follows it to the platform.
  EXPECT_FALSE(release(18));
}

TEST_F(KeyMappingTest, SuspendedKeysPassOnUntilTheResync) {
  zeti::key_suspend(keys);
  // While suspended, even keys that are otherwise consumed return false, such as F3 (114), which
  // has no effect of its own.
  EXPECT_FALSE(press(33));
  EXPECT_FALSE(press(16));
  EXPECT_FALSE(press(114));
  EXPECT_TRUE(out.sent.empty());

  FakeKeyStates states;
  states.down = {16};
  states.toggled = {144};
  // The resync ends the suspension and takes the modifiers from the keyboard's state, since events
  // may have passed by in the meantime. Code 16 held and 144 toggled give Shift and Num Lock.
  zeti::key_modifiers_resync(keys, states);
  EXPECT_EQ(keys.key_modifiers, zeti::kModShift | zeti::kModNumLock);
  EXPECT_TRUE(press(65));
  EXPECT_TRUE(press(104));  // Num Lock and Shift: cursor up
  EXPECT_EQ(out.sent, (std::vector<Bytes>{{0x41}, {0x0B}}));
}

TEST_F(KeyMappingTest, ResyncKeepsTheKindOfAltAndClearsTheMarks) {
  FakeKeyStates states;
  // Code 18 alone does not say which Alt is held, so the result depends on the bits that the
  // mapping had before the resync.
  states.down = {17, 18};
  states.toggled = {20};

  // Alt was already known, so it stays Alt. The used and suspended marks go, while Ctrl and Caps
  // Lock are added from the keyboard.
  keys.key_modifiers = zeti::kModAlt | zeti::kModAltUsed | zeti::kModSuspended;
  zeti::key_modifiers_resync(keys, states);
  EXPECT_EQ(keys.key_modifiers, zeti::kModCtrl | zeti::kModAlt | zeti::kModCapsLock);

  // No Alt was known before. With 17 and 18 both down the resync takes it for AltGr and keeps Ctrl
  // set beside it.
  keys.key_modifiers = zeti::kModShift | zeti::kModSuspended;  // Shift no longer held
  zeti::key_modifiers_resync(keys, states);
  EXPECT_EQ(keys.key_modifiers, zeti::kModCtrl | zeti::kModAltGr | zeti::kModCapsLock);

  // Nothing held and nothing toggled must clear all bits, including the locks.
  zeti::key_modifiers_resync(keys, FakeKeyStates{});
  EXPECT_EQ(keys.key_modifiers, 0);
}

TEST_F(KeyMappingTest, WithoutTablesEveryKeyPassesOn) {
  zeti::key_tables_free(keys);
  EXPECT_FALSE(press(33));
  // Without tables a modifier key changes no state either, which the check of key_modifiers
  // confirms.
  EXPECT_FALSE(press(16));
  EXPECT_EQ(keys.key_modifiers, 0);
  EXPECT_TRUE(out.sent.empty());
}

// The expected numbers add up as 1 for Shift, 2 for Ctrl, 4 for AltGr and 8 for Alt. A lock the
// record follows flips the 1, so AltGr, Ctrl and Caps Lock give 4 + 2 + 1 = 7. Under Alt neither
// AltGr nor the locks count: Alt, AltGr and Ctrl give 8 + 2 = 10.
TEST(KeyStateIndex, AltStatesIgnoreAltGrAndTheLocks) {
  zeti::KeyRecord caps;
  caps.caps = 1;
  EXPECT_EQ(zeti::key_state_index(zeti::kModAlt | zeti::kModCapsLock, caps), 8);
  EXPECT_EQ(zeti::key_state_index(zeti::kModAlt | zeti::kModAltGr | zeti::kModCtrl, caps), 10);
  EXPECT_EQ(zeti::key_state_index(zeti::kModAltGr | zeti::kModCtrl | zeti::kModCapsLock, caps), 7);
  zeti::KeyRecord both;
  both.caps = both.num = 1;
  // Both locks apply to this record and cancel each other, giving state 0 and not 1.
  EXPECT_EQ(zeti::key_state_index(zeti::kModCapsLock | zeti::kModNumLock, both), 0);
  EXPECT_EQ(zeti::key_state_index(zeti::kModNumLock | zeti::kModAltUsed, both), 1);
}

}  // namespace

// A key of another layout that typed a character does what the German key for that
// character does in both modes, whatever modifiers the other layout needed for it.
TEST_F(KeyMappingTest, ATypedCharacterActsAsTheGermanKeyThatTypesIt) {
  struct Case {
    uint8_t character;
    uint8_t held;  // the modifiers the foreign layout held for it
    int code;      // the German key
    uint8_t german_modifiers;
  } cases[] = {
      {'#', kShift, 191, 0},       // US Shift+3
      {'*', kShift, 187, kShift},  // US Shift+8
      {';', 0, 188, kShift},       // US semicolon
      {'(', kShift, 56, kShift},   // US Shift+9
      {'z', 0, 'Z', 0},
      {'Z', kShift, 'Z', kShift},
      {0xFC, 0, 186, 0},            // ü
      {'[', 0, 56, kAltGr},         // US bracket
      {0xA7, kShift, '3', kShift},  // § on the German layout itself
  };
  for (int m : {kCept, kAnsi}) {
    mode = m;
    for (const Case& c : cases) {
      // The expected output is taken from the German key itself through key_filter. The test thus
      // compares the two ways in and needs no byte values for either mode.
      RecordingOutput german;
      keys.key_modifiers = c.german_modifiers;
      zeti::key_filter(keys, mode, c.code, 0, german);
      // From here the state is that of the foreign layout: for '#' Shift is held, though the
      // German key types it without.
      keys.key_modifiers = c.held;
      out = {};
      EXPECT_TRUE(zeti::key_character(keys, mode, c.character, false, out)) << int(c.character);
      EXPECT_EQ(out.sent, german.sent) << "mode " << m << ": " << int(c.character);
      EXPECT_EQ(out.commands, german.commands) << int(c.character);
      // Two empty outputs would be equal too, so at least one byte or command is required.
      EXPECT_FALSE(out.sent.empty() && out.commands.empty()) << int(c.character);
      EXPECT_TRUE(zeti::key_character(keys, mode, c.character, true, out));
    }
  }
  mode = kCept;
  keys.key_modifiers = kShift;
  out = {};
  EXPECT_TRUE(zeti::key_character(keys, mode, '@', false, out)) << "ASCII no German key types";
  // The character goes out under its own code, although Shift is held and no table entry leads to
  // it.
  EXPECT_EQ(out.sent, (std::vector<Bytes>{{0x40}}));
  // Ctrl, Alt and AltGr keep the tables' own assignments; other characters pass.
  for (uint8_t held : {kCtrl, kAlt, kAltGr, uint8_t(zeti::kModSuspended)}) {
    keys.key_modifiers = held;
    EXPECT_FALSE(zeti::key_character(keys, mode, 'a', false, out)) << int(held);
  }
  keys.key_modifiers = 0;
  EXPECT_FALSE(zeti::key_character(keys, mode, 0xE9, false, out)) << "é: no German key";
  EXPECT_FALSE(zeti::key_character(keys, mode, '\r', false, out));
}
