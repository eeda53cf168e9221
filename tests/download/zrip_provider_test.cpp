// A provider's resource set (tests/fixtures/zrip/ACME.rc, compiled by rc16) driven by
// commands as the page stream brings them: its dialogs shown, the control table for
// every kind of control, the replies of OK, Cancel and the other buttons, a moved
// dialog written back, programs started only after the user agreed, and the paths
// that must not leave the resource root.
#include "download/zrip_provider.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "decoder/decoder.h"
#include "download/zrip_strings.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

using zeti_test::read_file;
using zeti_test::TestDialog;
using zeti_test::write_file;

// Records what it was asked to start and end.
struct RecordingRunner final : zeti::ProgramRunner {
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> directories;
  std::vector<int> ended;
  int start(const std::vector<std::string>& argv, const std::string& directory,
            std::string&) override {
    started.push_back(argv);
    directories.push_back(directory);
    return 100 + int(started.size());
  }
  void end(int id) override { ended.push_back(id); }
};

struct Provider : ::testing::Test {
  zeti_test::TempDir dir;
  zeti_test::TestDialogHost host;
  RecordingRunner runner;
  zeti::Decoder d;
  zeti::ZripState z;
  std::string fixture = read_file(ZETI_ZRIP_FIXTURE);

  void SetUp() override {
    ASSERT_FALSE(fixture.empty());
    zeti::decoder_init(d, nullptr);
    z.root = dir.file("ZRIP");
    z.host = &host;
    z.programs = &runner;
    zeti::zrip_init(z);
    zeti::zrip_attach(z.parser, d);
    ASSERT_EQ(::mkdir(z.root.c_str(), 0700), 0);
    place("ACME", "STANDARD.RES", fixture);
  }
  void place(const std::string& provider, const std::string& name, const std::string& bytes) {
    ::mkdir((z.root + "/" + provider).c_str(), 0700);
    ASSERT_TRUE(write_file(z.root + "/" + provider + "/" + name, bytes));
  }
  // One command sequence as it comes in the page stream: US ! ... US.
  void command(const std::string& body) {
    const std::string s = "\x1f!" + body + "\x1f";
    zeti::decode_bytes(d, reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  TestDialog* shown() { return static_cast<TestDialog*>(z.dialog); }
  std::vector<zeti::ZripReply> replies() {
    std::vector<zeti::ZripReply> out;
    zeti::ZripReply r;
    while (zeti::zrip_take_reply(z, r)) out.push_back(r);
    return out;
  }
  std::string answer() {
    auto r = replies();
    return r.size() == 1 && !r[0].close && r[0].list.empty() ? r[0].text : "(none)";
  }
};

TEST_F(Provider, OpeningShowsTheFirstDialogWithLimitsAndBitmaps) {
  command("acme");
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->caption(), "ACME Bestellung");
  EXPECT_EQ(z.provider, "ACME");
  EXPECT_EQ(z.set, "STANDARD");
  EXPECT_EQ(z.dialog_number, 3);
  EXPECT_EQ(shown()->find(10)->limit, 8) << "one line as wide as the string";
  EXPECT_EQ(shown()->find(11)->limit, 2 * (4 + 2) - 2) << "two lines of four";
  EXPECT_EQ(shown()->find(16)->bitmap, 16) << "owner-drawn: the bitmap of its number";
  EXPECT_EQ(shown()->find(17)->limit, 0);

  command("ACME");  // the same provider and dialog again: nothing new
  EXPECT_EQ(host.dialogs.size(), 1u);
  command("+5");  // no control 5: item 5 of the provider, the second dialog
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->caption(), "ACME Hinweis");
  EXPECT_TRUE(host.dialogs[0]->ended()) << "one dialog at a time";
  command("+5");
  EXPECT_EQ(host.dialogs.size(), 2u) << "sent twice it does nothing the second time";
  command("-5");
  EXPECT_EQ(z.dialog, nullptr) << "releasing the dialog's own number closes it";
  command("");
  EXPECT_EQ(z.provider, "") << "US ! US closes the provider";
}

TEST_F(Provider, ControlTable) {
  command("ACME.3");
  TestDialog& dlg = *shown();
  // List box: entries added, the selection answered as index + 10.
  command("+12=\"Eins\"+12=\"Zwei\"+12=\"Drei\"");
  EXPECT_EQ(dlg.find(12)->entries, (std::vector<std::string>{"Eins", "Zwei", "Drei"}));
  command("?12");
  EXPECT_EQ(answer(), "0");
  dlg.select(12, 2);
  command("?12");
  EXPECT_EQ(answer(), "12");
  command("-12");
  EXPECT_TRUE(dlg.find(12)->entries.empty());
  // Combo box: the answer cut to, or ended short of, the string's width of four.
  command("+13=\"rot\"");
  EXPECT_EQ(dlg.find(13)->entries, std::vector<std::string>{"rot"});
  dlg.type(13, "ab");
  command("?13");
  EXPECT_EQ(answer(), "ab\r");
  dlg.type(13, "abcdef");
  command("?13");
  EXPECT_EQ(answer(), "abcd");
  command("-13");
  EXPECT_EQ(dlg.item_text(13), "");
  // Check boxes: the auto check box answers its state, the other its caption.
  command("+14");
  command("?14");
  EXPECT_EQ(answer(), "1");
  command("-14?14");
  EXPECT_EQ(answer(), "0");
  command("+15?15");
  EXPECT_EQ(dlg.check_state(15), 1);
  EXPECT_EQ(answer(), "Versand");
  command("+15=\"Post\"?15");
  EXPECT_EQ(answer(), "Post");
  // Edit: text inserted at the caret with CR LF, emptied by press and release.
  command("+11=\"AB\"+11=\"CD\"");
  EXPECT_EQ(dlg.item_text(11), "AB\r\nCD\r\n");
  command("?11");
  EXPECT_EQ(answer(), "(none)") << "an edit has no answer";
  command("+11");
  EXPECT_EQ(dlg.item_text(11), "");
  // Push buttons: the caption, disabled on release; a static text does nothing.
  command("+18=\"Mehr\"?18");
  EXPECT_EQ(answer(), "Mehr");
  command("-18");
  EXPECT_FALSE(dlg.enabled(18));
  command("+19=\"x\"?19+19");
  EXPECT_EQ(answer(), "(none)");
  EXPECT_EQ(dlg.item_text(19), "Name");
}

TEST_F(Provider, ButtonsReplyAndOkSendsTheEdits) {
  command("ACME");
  TestDialog* dlg = shown();
  dlg->click(18);  // a string that is no program: sent, the provider stays
  auto r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "*9#");
  EXPECT_FALSE(r[0].close);

  dlg->type(10, "MUSTERMANN");  // cut to its limit of 8
  dlg->type(11, "AB\r\nCDEFG");
  command("+1");  // pressing OK from the page stream is a click
  r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "*1234#");
  EXPECT_EQ(r[0].list, (std::vector<std::string>{"MUSTERMA", "AB\r", "CDEF"}));
  EXPECT_TRUE(r[0].close);

  command("ACME");
  shown()->click(2);
  r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "*0#");
  EXPECT_TRUE(r[0].close);

  shown()->close();  // the close box: no text, the provider closes
  r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].text.empty() && r[0].list.empty() && r[0].close);
}

TEST_F(Provider, AMovedDialogIsWrittenBackOnClose) {
  command("ACME");
  shown()->move_to(40, 50);
  command("");
  const std::string file = read_file(z.root + "/ACME/STANDARD.RES");
  ASSERT_EQ(file.size(), fixture.size());
  zeti::ResourceFile res;
  ASSERT_TRUE(
      zeti::res_load(res, std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size())));
  zeti::ResourceEntry e;
  ASSERT_TRUE(zeti::find_resource(res, zeti::kResDialog, 3, e));
  zeti::DialogTemplate t;
  ASSERT_TRUE(zeti::dialog_template_parse(zeti::res_data(res, e), t));
  EXPECT_EQ(t.x, 40);
  EXPECT_EQ(t.y, 50);
  EXPECT_EQ(t.caption, "ACME Bestellung");
}

TEST_F(Provider, ProgramsAskFirstAndNeedARunner) {
  ASSERT_TRUE(write_file(z.root + "/ACME/KATALOG.EXE", "MZ"));
  command("ACME");
  shown()->click(17);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("KATALOG.EXE"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("RUNNER"), std::string::npos) << "no runner: refused";
  EXPECT_TRUE(runner.started.empty());

  z.runner = "wine --quiet";
  host.answer(zeti::kIdNo);
  shown()->click(17);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].style.buttons, zeti::MessageBoxButtons::YesNo);
  EXPECT_NE(host.boxes[1].text.find("ACME"), std::string::npos);
  EXPECT_NE(host.boxes[1].text.find("Argumente: /k"), std::string::npos);
  EXPECT_TRUE(runner.started.empty()) << "No: nothing starts";

  command("+17=\"; rm -rf ~\"");  // a text for a button: its caption, not an argument
  host.answer(zeti::kIdYes);
  shown()->click(17);
  ASSERT_EQ(runner.started.size(), 1u);
  char real[4096];
  ASSERT_NE(::realpath((z.root + "/ACME").c_str(), real), nullptr);
  EXPECT_EQ(runner.started[0], (std::vector<std::string>{
                                   "wine", "--quiet", std::string(real) + "/KATALOG.EXE", "/k"}));
  EXPECT_EQ(runner.directories[0], z.root + "/ACME");

  // Item 20 has no control: the text is appended to its arguments, each word its own.
  ASSERT_TRUE(write_file(z.root + "/ACME/HELFER.EXE", "MZ"));
  host.answer(zeti::kIdYes);
  command("+20=\"; rm -rf ~\"");
  ASSERT_EQ(runner.started.size(), 2u);
  EXPECT_EQ(runner.started[1],
            (std::vector<std::string>{"wine", "--quiet", std::string(real) + "/HELFER.EXE",
                                      std::string(real) + "/DATEN.TXT", ";", "rm", "-rf", "~"}));
  command("-20");
  EXPECT_EQ(runner.ended, std::vector<int>{102});
  command("");
  EXPECT_EQ(runner.ended, (std::vector<int>{102, 101})) << "closing ends the rest";
}

TEST_F(Provider, PathsNeverLeaveTheRoot) {
  // A provider directory that is a link to elsewhere is neither read nor a target.
  zeti_test::TempDir outside;
  ASSERT_TRUE(write_file(outside.file("STANDARD.RES"), fixture));
  ASSERT_EQ(::symlink(outside.path().c_str(), (z.root + "/EVIL").c_str()), 0);
  command("EVIL");
  EXPECT_EQ(z.dialog, nullptr);
  command("EVIL:*");
  EXPECT_FALSE(z.target.active);
  // A set file that is a link is not read either.
  ASSERT_EQ(::symlink(outside.file("STANDARD.RES").c_str(), (z.root + "/ACME/LINK.RES").c_str()),
            0);
  command("ACME:LINK");
  EXPECT_EQ(z.dialog, nullptr);
  // The download target is the provider's own directory.
  command("NEU:*");
  EXPECT_TRUE(z.target.active);
  EXPECT_EQ(z.target.directory, z.root + "/NEU");
  struct stat st;
  EXPECT_EQ(::lstat(z.target.directory.c_str(), &st), 0);

  // Program paths inside the provider's directory only.
  const std::string acme = z.root + "/ACME";
  ASSERT_TRUE(write_file(acme + "/OK.EXE", "MZ"));
  ASSERT_TRUE(write_file(outside.file("BAD.EXE"), "MZ"));
  ASSERT_EQ(::symlink(outside.file("BAD.EXE").c_str(), (acme + "/LINKED.EXE").c_str()), 0);
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"OK.EXE", true},
      {".\\OK.EXE a", true},
      {"./OK.EXE", true},
      {"..\\ACME\\OK.EXE", false},
      {"SUB\\..\\..\\X.EXE", false},
      {"/bin/sh.EXE", false},
      {"LINKED.EXE", false},
      {"MISSING.EXE", false},
  };
  for (const Case& c : cases) {
    zeti::ZripProgram p;
    EXPECT_EQ(zeti::zrip_program_resolve(acme, c.text, "", "wine", p), c.ok) << c.text;
  }
}

TEST(ZripStrings, ProgramsEditShapesNamesAndBitmapPlaces) {
  struct Program {
    const char* text;
    bool program;
  } programs[] = {{"KATALOG.EXE /k", true}, {"x.exe", true},       {"A.EXE", true},
                  {"C:\\X.EXE", false},     {"\\X.EXE", false},    {"EXE", false},
                  {"*1234#", false},        {"KATALOG.EXE", true}, {"DATEI.EXE.TXT", false}};
  for (const Program& p : programs) EXPECT_EQ(zeti::zrip_is_program(p.text), p.program) << p.text;

  struct Shape {
    const char* text;
    int lines;
    size_t width;
    int limit;
  } shapes[] = {{"ABCDEFGH", 1, 8, 8},
                {"2 \"WXYZ\"", 2, 4, 10},
                {"0 \"AB\"", 1, 2, 2},
                {"\"AB\"", 1, 2, 2},
                {"3 \"12345\"", 3, 5, 19}};
  for (const Shape& s : shapes) {
    const zeti::ZripEditShape shape = zeti::zrip_edit_shape(s.text);
    EXPECT_EQ(shape.lines, s.lines) << s.text;
    EXPECT_EQ(shape.width, s.width) << s.text;
    EXPECT_EQ(zeti::zrip_edit_limit(shape), s.limit) << s.text;
  }
  for (const char* name : {"ACME", "A_1", "ABCDEFGH"}) EXPECT_TRUE(zeti::zrip_valid_name(name));
  for (const char* name : {"", "..", "ABCDEFGHI", "A/B", "acme", "A.B"})
    EXPECT_FALSE(zeti::zrip_valid_name(name)) << name;

  struct Place {
    int w, h, bw, bh;
    zeti::ItemRect r;
  } places[] = {{60, 60, 40, 40, {10, 10, 40, 40}},
                {30, 60, 40, 40, {0, 0, 30, 60}},
                {60, 30, 40, 40, {0, 0, 60, 30}},
                {40, 40, 40, 40, {0, 0, 40, 40}}};
  for (const Place& p : places) {
    const zeti::ItemRect r = zeti::zrip_bitmap_place(p.w, p.h, p.bw, p.bh);
    EXPECT_EQ(r.x, p.r.x);
    EXPECT_EQ(r.y, p.r.y);
    EXPECT_EQ(r.cx, p.r.cx);
    EXPECT_EQ(r.cy, p.r.cy);
  }
}

TEST_F(Provider, BrokenFilesDoNothing) {
  place("ACME", "KURZ.RES", fixture.substr(0, fixture.size() - 5));
  command("ACME:KURZ");
  EXPECT_EQ(z.dialog, nullptr);
  EXPECT_EQ(z.set, "") << "without an image the set is empty";
  command("+3");
  EXPECT_EQ(z.dialog, nullptr);
  command("FEHLT");
  EXPECT_EQ(z.dialog, nullptr);
  EXPECT_EQ(z.provider, "FEHLT");
}

}  // namespace
