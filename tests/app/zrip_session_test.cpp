// A provider's session through the running program: the centre aims a Telesoftware
// download at the provider's directory, sends its resource file on the line, opens
// the provider's dialog from the page stream, fills and queries its controls, and the
// replies come back to it typed on the line by the send-texts script. F12 lists the
// providers and deletes one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/zeti.h"
#include "support/build_start_options.h"
#include "support/shell_keys.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "transport/layer2_fixtures.h"
#include "ui/zrip_list_dialog.h"

namespace {

using zeti_test::ly2_block;
using zeti_test::ly2_transparent;
using zeti_test::read_file;

// The Telesoftware file header and blocks, as a centre sends them in transparent data.
std::string tsw_header(const std::string& name, uint32_t length) {
  std::string params = std::string("\x65") + char(name.size()) + name;
  params += std::string("\x67\x04") + char(length >> 24) + char(length >> 16) + char(length >> 8) +
            char(length);
  params += std::string("\x69\x03RES") + "\x7f\x0c" + "961224120000";
  return std::string("\x63") + char(params.size() + 1) + "\x01" + params;
}

// A page of the provider: no clearing, a redefined colour, the page
// number where the log-in watch reads it, the commands, a footer in the last cell.
std::string page(const std::string& commands) {
  return "\x1f\x26\x20\x1f\x26\x31\x37\x40\x41"  // colour 17 redefined
         "\x1f\x41\x65L200"                      // row 1, column 37
         "\x1f\x42\x41"
         "ACME Versand - Bestellung" +
         commands + "\x1f\x58\x41" + std::string(22, ' ') + "Weiter mit Taste #" + "\x1f\x58\x68#";
}

std::string download(const std::string& name, const std::string& file) {
  std::string s = ly2_block("\x1f\x3e\x27\x40\x43\x22\x41\x41");
  std::vector<std::string> blocks{tsw_header(name, uint32_t(file.size()))};
  for (size_t at = 0; at < file.size(); at += 1000)
    blocks.push_back(std::string("\x50\x01\x00", 3) + file.substr(at, 1000));
  int number = 1;
  for (const std::string& b : blocks) {
    s += ly2_transparent(std::string("\x1f\x3e") + char(0x40 + number) + b) +
         ly2_block("\x1f\x58\x41");
    ++number;
  }
  return s + ly2_block("\x1f\x3e\x33");
}

struct ZripSession : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::TestDialogHost dialogs;
  zeti_test::TestLine line;
  zeti::Zeti z;
  std::string root;
  void SetUp() override {
    z.dialogs = &dialogs;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
    line.open_result = zeti::kLayer2Ly2;
    line_close(z.transport);
    zeti_test::test_line_install(z.transport, line);
    line_open(z.transport);
    root = home.path() + "/ZRIP";
  }
  void TearDown() override { zeti::zeti_stop(z); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) zeti::zeti_tick(z);
  }
  zeti_test::TestDialog* provider_dialog() {
    return static_cast<zeti_test::TestDialog*>(z.zrip.dialog);
  }
};

TEST_F(ZripSession, TheCentreSendsItsResourcesOpensTheDialogAndReceivesTheReplies) {
  const std::string res = read_file(ZETI_ZRIP_FIXTURE);
  ASSERT_GT(res.size(), 1000u) << "the file takes several blocks";
  struct stat st;
  ASSERT_EQ(::stat(root.c_str(), &st), 0) << "the resource root is made at start";

  line.to_read = ly2_block(page("\x1f!ACME:*\x1f")) + download("STANDARD.RES", res);
  ticks(60);
  EXPECT_EQ(read_file(root + "/ACME/STANDARD.RES"), res) << "into the provider's directory";
  EXPECT_EQ(read_file(z.tsw.directory + "/STANDARD.RES"), "");
  EXPECT_FALSE(z.zrip.target.active) << "the closed file clears the resource flag";

  line.to_read = ly2_block(page("\x1f!ACME\x1f\x1f!+12=\"Brot\"+12=\"Milch\"+12=\"Eier\"\x1f"));
  ticks(20);
  zeti_test::TestDialog* dlg = provider_dialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->caption(), "ACME Bestellung");
  EXPECT_EQ(dlg->find(12)->entries, (std::vector<std::string>{"Brot", "Milch", "Eier"}));

  dlg->select(12, 2);
  line.written.clear();
  line.to_read = ly2_block(page("\x1f!?12\x1f"));
  ticks(80);
  EXPECT_NE(read_file(home.path() + "/MAKRO/~SENDTXT.MAK").find("SEND \"12\""), std::string::npos);
  EXPECT_NE(line.written.find("12"), std::string::npos) << "the answer typed on the line";
  EXPECT_NE(provider_dialog(), nullptr) << "an answer leaves the dialog open";

  dlg->type(10, "MUSTERMANN");
  dlg->type(11, "Hauptstr\r\n5");
  line.written.clear();
  dlg->click(1);
  ticks(80);
  const std::string sent = line.written;
  EXPECT_NE(sent.find("1234"), std::string::npos);
  EXPECT_NE(sent.find("MUSTERMA"), std::string::npos);
  EXPECT_NE(sent.find("Haup"), std::string::npos);
  EXPECT_EQ(sent.find("MUSTERMAN"), std::string::npos) << "cut to the edit's width";
  EXPECT_LT(sent.find("1234"), sent.find("MUSTERMA"));
  EXPECT_LT(sent.find("MUSTERMA"), sent.find("Haup"));
  EXPECT_EQ(z.zrip.dialog, nullptr) << "OK closes the provider after sending";
  EXPECT_EQ(z.zrip.provider, "");
  EXPECT_NE(read_file(home.path() + "/MAKRO/~SENDTXT.MAK").find("WAIT LOG"), std::string::npos);
}

TEST_F(ZripSession, RecognitionOffAndTheProviderListWithDeletion) {
  const std::string res = read_file(ZETI_ZRIP_FIXTURE);
  for (const char* p : {"ACME", "BETA"}) {
    ASSERT_EQ(::mkdir((root + "/" + p).c_str(), 0700), 0);
    ASSERT_TRUE(zeti_test::write_file(root + "/" + p + "/STANDARD.RES", res));
  }
  ASSERT_EQ(::mkdir((root + "/not a provider").c_str(), 0700), 0);
  zeti_test::TempDir outside;  // a link out of the root is no provider, nor deleted
  ASSERT_TRUE(zeti_test::write_file(outside.file("KEEP.TXT"), "x"));
  ASSERT_EQ(::symlink(outside.path().c_str(), (root + "/LINK").c_str()), 0);

  // F12: the list; switching the recognition off is stored.
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    ASSERT_EQ(d.find(13403)->entries, (std::vector<std::string>{"[ACME]", "[BETA]"}));
    EXPECT_EQ(d.check_state(13402), 1);
    d.click(13402);
    d.click(1);
  });
  zeti_test::press_key(z, 123);
  ticks(1);
  ASSERT_EQ(dialogs.dialogs.size(), 1u);
  EXPECT_EQ(dialogs.dialogs[0]->caption(), "ZRIP Resourcen");
  EXPECT_EQ(z.zrip_settings.enabled, 0);
  EXPECT_NE(read_file(home.path() + "/ZETI.INI").find("ENABLED=FALSE"), std::string::npos);
  line.to_read = ly2_block(page("\x1f!ACME\x1f"));
  ticks(10);
  EXPECT_EQ(z.zrip.dialog, nullptr) << "recognition off: the command is passed over";

  // Deleting: nothing selected, then BETA after the question; OK opens ACME.
  dialogs.answer(zeti::kIdOk);
  dialogs.answer(zeti::kIdYes);
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    d.click(13401);
    d.select(13403, 1);
    d.click(13401);
    EXPECT_EQ(d.find(13403)->entries, std::vector<std::string>{"[ACME]"});
    d.click(13402);
    d.select(13403, 0);
    d.click(1);
  });
  zeti::zeti_command(z, 20078);
  ASSERT_GE(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[0].text, "Kein Eintrag ausgew\xe4hlt!");
  EXPECT_EQ(dialogs.boxes[0].caption, "ZRIP Anbieter");
  EXPECT_EQ(dialogs.boxes[1].text, "Anbieter Resourcen komplett l\xf6schen?");
  EXPECT_EQ(dialogs.boxes[1].caption, "BETA");
  struct stat st;
  EXPECT_NE(::lstat((root + "/BETA").c_str(), &st), 0) << "the directory is gone";
  EXPECT_EQ(z.zrip_settings.enabled, 1);
  EXPECT_EQ(read_file(outside.file("KEEP.TXT")), "x");
  EXPECT_FALSE(zeti::zrip_delete_provider(dialogs, root, "LINK")) << "a link is not followed";
  EXPECT_EQ(read_file(outside.file("KEEP.TXT")), "x");
  ASSERT_NE(provider_dialog(), nullptr) << "the chosen provider is opened";
  EXPECT_EQ(provider_dialog()->caption(), "ACME Bestellung");
}

}  // namespace
