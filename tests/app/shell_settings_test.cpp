// The settings file at start and exit as an unlucky user meets it: a file the program
// cannot read cleanly is kept, never replaced by the defaults, and the user is told
// once; a file that cannot be saved is told at exit; links are written through,
// leftovers of a killed write are removed, a byte-order mark is skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/zeti.h"
#include "support/build_start_options.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

namespace fs = std::filesystem;

// A section with values of its own, so that a port of 20001 in the settings can only have come
// from this file.
const std::string kUserFile = "[TCP]\r\nHOST=\"videotex.example\"\r\nPORT=20001\r\n";

// One user's home with a program on it. The program is declared last and so destroyed first, while
// the dialogs it points to and the directory still exist.
struct Home {
  zeti_test::TempDir home;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  std::string ini() const { return home.file("ZETI.INI"); }
  // The dialogs are attached before the start because complaints about the settings file are
  // raised during it. The result is returned unchecked, so each test asserts it in its own scope.
  bool start() {
    z.dialogs = &dialogs;
    return zeti::zeti_start(z, zeti_test::build_start_options(home.path()));
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const auto& b : dialogs.boxes) texts.push_back(b.text);
    return texts;
  }
};

// Each case runs a whole start and exit in a fresh home, then compares the kept file with what was
// there before.
TEST(SettingsFileAtStart, AFileNotReadCleanlyIsKeptAsideAndTheUserToldOnce) {
  struct Case {
    const char* what;
    std::string bytes;
    bool sparse_large = false;
  };
  // The junk needs an explicit length, since its zero bytes would otherwise end the string early.
  // Its literal is split after \x7f because the E that follows is also a hex digit and would join
  // the escape.
  const Case cases[] = {
      {"junk with control bytes", std::string("\x7f"
                                              "ELF\x02\x01\x01\0\0\0[TCP]\r\n",
                                              16)},
      {"text without any section", "just some words\r\nPORT=20001\r\n"},
      {"larger than what is read", kUserFile, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Home r;
    ASSERT_TRUE(zeti_test::write_file(r.ini(), c.bytes));
    if (c.sparse_large) {
      // Extends the file to 16 MiB and one byte, 16777217 in all. The added part reads as zeros,
      // and the text at the front is still a valid section.
      ASSERT_EQ(::truncate(r.ini().c_str(), (off_t{16} << 20) + 1), 0);
    }
    // Taken before the start, which moves the file away from this name.
    const auto size = fs::file_size(r.ini());
    ASSERT_TRUE(r.start()) << r.z.message;
    ASSERT_EQ(r.dialogs.boxes.size(), 1u) << "told once, in a message box";
    EXPECT_NE(r.dialogs.boxes[0].text.find("\"" + r.ini() + "\""), std::string::npos)
        << r.dialogs.boxes[0].text;
    EXPECT_NE(r.dialogs.boxes[0].text.find("\"" + r.ini() + ".bad\""), std::string::npos);
    // The oversized file begins with PORT=20001, so this also shows that no readable front part of
    // a refused file is applied.
    EXPECT_EQ(r.z.transport.settings.tcp.port, zeti::TransportSettings{}.tcp.port)
        << "the defaults hold";
    EXPECT_EQ(r.z.transport.settings.line.driver, zeti::kDriverTcp) << "those of a first start";
    EXPECT_TRUE(zeti::zeti_stop(r.z));
    // Still the one box from the start: the save at exit succeeds and adds none.
    EXPECT_EQ(r.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fs::file_size(r.ini() + ".bad"), size) << "kept as it was";
    // The large file is compared by its size alone, above.
    if (!c.sparse_large) {
      EXPECT_EQ(zeti_test::read_file(r.ini() + ".bad"), c.bytes);
    }
    EXPECT_NE(zeti_test::read_file(r.ini()).find("[TCP]"), std::string::npos) << "a new file";
  }
}

// With .bad already taken, the next file goes to .bad2, so two bad starts in a row lose neither
// file.
TEST(SettingsFileAtStart, AnEarlierKeptFileIsNotReplaced) {
  Home r;
  ASSERT_TRUE(zeti_test::write_file(r.ini() + ".bad", "the first"));
  ASSERT_TRUE(zeti_test::write_file(r.ini(), std::string("\0\0\0", 3)));
  ASSERT_TRUE(r.start());
  EXPECT_EQ(zeti_test::read_file(r.ini() + ".bad"), "the first");
  EXPECT_EQ(zeti_test::read_file(r.ini() + ".bad2"), std::string("\0\0\0", 3));
  zeti::zeti_stop(r.z);
}

TEST(SettingsFileAtStart, AnUnreadableFileIsKept) {
  // Permission bits do not stop root from reading, so the start would find a good file and show no
  // box.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  Home r;
  ASSERT_TRUE(zeti_test::write_file(r.ini(), kUserFile));
  ASSERT_EQ(::chmod(r.ini().c_str(), 0), 0);
  ASSERT_TRUE(r.start());
  ASSERT_EQ(r.dialogs.boxes.size(), 1u);
  EXPECT_NE(r.dialogs.boxes[0].text.find("nicht lesbar"), std::string::npos);
  zeti::zeti_stop(r.z);
  ::chmod((r.ini() + ".bad").c_str(), 0600);
  // The mode has to be restored first, as the kept file still carries the 000 it had. A process
  // that could not read the file could not have copied it either, so equal contents mean it was
  // renamed.
  EXPECT_EQ(zeti_test::read_file(r.ini() + ".bad"), kUserFile);
}

TEST(SettingsFileAtStart, AFifoADeviceOrADirectoryIsRefusedLeftAloneAndNotWrittenAtExit) {
  for (const char* kind : {"FIFO", "device", "directory"}) {
    SCOPED_TRACE(kind);
    Home r;
    const std::string what = kind;
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a start that read either would hang here instead of failing.
    if (what == "FIFO") {
      ASSERT_EQ(::mkfifo(r.ini().c_str(), 0600), 0);
    } else if (what == "device") {
      fs::create_symlink("/dev/zero", r.ini());
    } else {
      ASSERT_TRUE(fs::create_directory(r.ini()));
    }
    ASSERT_TRUE(r.start()) << "neither is read, so nothing waits or runs on";
    ASSERT_EQ(r.dialogs.boxes.size(), 1u);
    EXPECT_NE(r.dialogs.boxes[0].text.find("keine gew\xf6hnliche Datei"), std::string::npos);
    // False because nothing was saved; the refusal at the start also holds for the exit.
    EXPECT_FALSE(zeti::zeti_stop(r.z));
    EXPECT_EQ(r.dialogs.boxes.size(), 1u) << "said once, at start";
    // Each of the three checks is true for exactly one kind, so together they prove that the path
    // is still what it was. The device check follows the link to /dev/zero.
    EXPECT_EQ(fs::is_fifo(r.ini()), what == "FIFO");
    EXPECT_EQ(fs::is_character_file(r.ini()), what == "device");
    EXPECT_EQ(fs::is_directory(r.ini()), what == "directory");
  }
  // Nor does a save replace one when asked to.
  zeti_test::TempDir home;
  const std::string fifo = home.file("ZETI.INI");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  zeti::SettingsRegistry registry;
  // Calls the save directly, without a start that has already refused the path, so the save must
  // make the check itself.
  EXPECT_FALSE(zeti::settings_save(registry, fifo));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(SettingsFileAtExit, ASaveThatFailsIsToldWithTheFileAndTheReason) {
  Home r;
  ASSERT_TRUE(r.start());
  EXPECT_TRUE(r.dialogs.boxes.empty());
  // Changed only after a clean start, so the save alone meets the missing directory.
  r.z.settings_path = r.home.file("gone/ZETI.INI");
  EXPECT_FALSE(zeti::zeti_stop(r.z));
  ASSERT_EQ(r.dialogs.boxes.size(), 1u);
  EXPECT_EQ(r.dialogs.boxes[0].text, "Die Einstellungen konnten nicht in \"" +
                                         r.home.file("gone/ZETI.INI") +
                                         "\" gespeichert werden (das Verzeichnis fehlt).");
}

TEST(SettingsFileAtStart, ALinkIsWrittenThroughLeftoversGoAndAByteOrderMarkIsSkipped) {
  Home r;
  ASSERT_TRUE(fs::create_directory(r.home.file("real")));
  const std::string target = r.home.file("real/settings.ini");
  ASSERT_TRUE(zeti_test::write_file(target, "\xEF\xBB\xBF" + kUserFile));
  // The link's target is relative and resolves against the home, where the link lies.
  fs::create_symlink("real/settings.ini", r.ini());
  // What a kill during a write leaves, beside a user's file of a similar name.
  ASSERT_TRUE(zeti_test::write_file(r.home.file("real/settings.ini.a1B2c3"), "[TCP]\r\n"));
  ASSERT_TRUE(zeti_test::write_file(r.home.file("real/settings.ini.bak"), "mine"));
  ASSERT_TRUE(r.start());
  EXPECT_TRUE(r.dialogs.boxes.empty()) << (r.box_texts().empty() ? "" : r.box_texts()[0]);
  EXPECT_EQ(r.z.transport.settings.tcp.port, 20001) << "the mark before the first section";
  // The leftover lies beside the link's target, not beside the link, so the clean-up has to work
  // in the resolved directory. Only the six-character suffix is taken for a leftover; .bak stays.
  EXPECT_FALSE(fs::exists(r.home.file("real/settings.ini.a1B2c3")));
  EXPECT_TRUE(fs::exists(r.home.file("real/settings.ini.bak")));
  // A changed value makes the save visible: 20002 can only reach the target if the exit wrote
  // through the link.
  r.z.transport.settings.tcp.port = 20002;
  ASSERT_TRUE(zeti::zeti_stop(r.z));
  EXPECT_TRUE(fs::is_symlink(r.ini())) << "the link stays";
  EXPECT_NE(zeti_test::read_file(target).find("PORT=20002\r\n"), std::string::npos);
}

}  // namespace

namespace {

TEST(SettingsFileRoundTrip, TheLongestTextsReadBackWithTheKeysAfterThem) {
  zeti_test::TempDir home;
  // 127 characters and the terminating zero make up the 128 bytes copied below. Written as
  // escapes, the line in the file is several times longer than the text.
  const std::string long_text(127, '\xfc');  // every byte written as an escape
  // Two characters of prefix and 125 of the text give 127 again.
  const std::string macro_path = ".\\" + long_text.substr(2);
  {
    // This first program lives in its own block, so it is gone before the second one starts on the
    // same home.
    zeti::Zeti z;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path())));
    std::memcpy(z.transport.settings.logfile.filename, long_text.c_str(), 128);
    std::memcpy(z.session.modem.dbffilename, long_text.c_str(), 128);
    // In the home: the macro directory is made from it at the next start.
    std::memcpy(z.session.makro.path, macro_path.c_str(), 128);
    // Short values beside the long ones: a reader that cut a long line or took its rest for a new
    // one would lose or damage them.
    std::strcpy(z.session.modem.name, "Mein Modem");
    std::strcpy(z.session.modem.init1, "ATZ");
    ASSERT_TRUE(zeti::zeti_stop(z));
  }
  const std::string first = zeti_test::read_file(home.file("ZETI.INI"));
  zeti::Zeti z;
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path())));
  EXPECT_EQ(std::string(z.transport.settings.logfile.filename), long_text);
  EXPECT_EQ(std::string(z.session.modem.dbffilename), long_text);
  EXPECT_EQ(std::string(z.session.makro.path), macro_path);
  EXPECT_STREQ(z.session.modem.name, "Mein Modem") << "the key after a long line";
  EXPECT_STREQ(z.session.modem.init1, "ATZ");
  ASSERT_TRUE(zeti::zeti_stop(z));
  // Comparing the whole file also catches changes in keys not checked above, such as an escape
  // that is escaped again at every save.
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI.INI")), first) << "written again unchanged";
}

}  // namespace

namespace {

// Every font file in the home is cut to a third of its length, so whichever font the start picks
// is broken there and must come from the fallback directory.
TEST(HomeFonts, BrokenFontFilesAreToldAndTheInstalledOnesUsed) {
  zeti_test::TempDir home;
  const std::string installed = ZETI_BUILD_DIR "/fonts";
  ASSERT_TRUE(fs::create_directory(home.file("FONTS")));
  for (const auto& e : fs::directory_iterator(installed)) {
    if (e.path().extension() != ".FNT") continue;
    const std::string bytes = zeti_test::read_file(e.path().string());
    ASSERT_TRUE(zeti_test::write_file(home.file("FONTS/" + e.path().filename().string()),
                                      bytes.substr(0, bytes.size() / 3)));  // cut off
  }
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  z.dialogs = &dialogs;
  zeti::StartOptions o = zeti_test::build_start_options(home.path());
  o.font_dir = home.file("FONTS");
  o.fallback_font_dir = installed;
  ASSERT_TRUE(zeti::zeti_start(z, o));
  const zeti::LoadedFont& font = z.renderer.fonts.font;
  // The name is looked up from the font actually loaded, so the test does not depend on which one
  // the start chooses.
  const char* file = zeti::kFontList[font.index].file;
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the message and leaves its further wording open.
  EXPECT_EQ(dialogs.boxes[0].text.rfind("Schriftdatei zu kurz: " + home.file("FONTS/") + file, 0),
            0u)
      << dialogs.boxes[0].text;
  EXPECT_NE(dialogs.boxes[0].text.find("die mitgelieferte Schrift wird verwendet"),
            std::string::npos);
  const std::string glyphs(font.glyphs.begin(), font.glyphs.end());
  EXPECT_EQ(glyphs, zeti_test::read_file(installed + "/" + file)) << "the installed glyphs";
  zeti::zeti_stop(z);
}

}  // namespace
