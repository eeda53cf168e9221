// The access dialogs on the test host: the "Ok!" checks row by row, the protection
// box and the password check, fresh and manipulated settings, the choice and the
// mailbox data.
#include <gtest/gtest.h>

#include "config/scramble.h"
#include "session/access_dialogs.h"
#include "support/test_dialog_host.h"
#include "ui/dialog_helpers.h"

namespace zeti_test {
namespace {

using zeti::AccountSettings;

// Shared ground of the access tests: fresh account settings, the program's templates and a host
// that plays scripts and records message boxes. A test queues its scripts and answers first, then
// runs a dialog through a, and afterwards reads the results from acc and host.
class AccessDialogTest : public ::testing::Test {
 protected:
  // EXPECT, because a fatal assertion contains a return statement that a constructor does not
  // permit.
  AccessDialogTest() { EXPECT_TRUE(load_program_resources(res)); }
  // The result includes the protection marker that is stored in front of the password, so the
  // tests compare it with marker plus password.
  std::string plain_password() const { return zeti::unscramble_text(acc.password); }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const MessageBoxRecord& b : host.boxes) out.push_back(b.text);
    return out;
  }

  zeti::ResourceFile res;
  TestDialogHost host;
  AccountSettings acc;
  // Must stay the last member: members are built in the order of their declaration, and this one
  // is given the three above.
  zeti::AccessDialogs a{host, res, acc};
};

// One row of the "Ok!" checks: what is typed, how the message boxes are answered, which boxes must
// appear in which order, and where the focus must end up.
struct OkCase {
  const char* name;
  bool freizuegig;
  const char* suffix;
  const char* id;
  const char* password;
  // Typed only when freizuegig is set; in the other rows it has no effect.
  const char* telephone;
  std::vector<int> answers;
  std::vector<std::string> boxes;
  int focus;  // 0: accepted
};

class OkChecks : public AccessDialogTest, public ::testing::WithParamInterface<OkCase> {};

// Fills in the dialog, clicks "Ok!" once and notes the state inside the script, since the dialog
// is gone when the call returns.
TEST_P(OkChecks, FirstFailingCheckKeepsTheDialogOpen) {
  const OkCase& c = GetParam();
  // Needed for every row: without automatic login, empty entries are accepted and the checks would
  // not show.
  acc.autologin = 1;
  acc.freizuegig = c.freizuegig;
  // The answers are queued before the dialog runs and used up by its message boxes in this order.
  for (int answer : c.answers) host.answer(answer);
  bool ended = false;
  int focus = 0;
  host.on_modal([&](TestDialog& d) {
    d.type(zeti::kItemSuffix, c.suffix);
    d.type(zeti::kItemSoftwareId, c.id);
    d.type(zeti::kItemPassword, c.password);
    if (c.freizuegig) d.type(zeti::kItemTelephone, c.telephone);
    d.click(zeti::kIdOk);
    ended = d.ended();
    focus = d.focused_item();
  });
  int r = zeti::videotex_access_run(a);
  EXPECT_EQ(box_texts(), c.boxes);
  if (c.focus == 0) {
    EXPECT_TRUE(ended);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(zeti::unscramble_text(acc.softwareid), c.id);
    // An accepted password is stored with the marker for "protection off" in front, as the script
    // never touches the protection box.
    EXPECT_EQ(plain_password(), std::string(zeti::kProtectionOff) + c.password);
  } else {
    // A refused entry leaves the dialog open and puts the focus on the field that has to be
    // corrected.
    EXPECT_FALSE(ended);
    EXPECT_EQ(focus, c.focus);
    EXPECT_STREQ(acc.softwareid, "");  // nothing scrambled was stored
  }
}

const std::vector<int> kOk = {zeti::kIdOk}, kCancel = {zeti::kIdCancel};

// A question answered with "Ok!" lets the checks go on, and one answered with cancel sends the
// user back to the field. The identifier of 11 digits shows both outcomes, since 12 are expected.
// The last argument makes the row's name part of the test name, so names must be unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Access, OkChecks,
    ::testing::Values(
        OkCase{"AllGiven", false, "0001", "123456789012", "pw", "", {}, {}, 0},
        OkCase{"NoSuffixOk", false, "", "123456789012", "pw", "", kOk, {zeti::kMsgNoSuffix}, 0},
        OkCase{"NoSuffixCancel",
               false,
               "",
               "123456789012",
               "pw",
               "",
               kCancel,
               {zeti::kMsgNoSuffix},
               zeti::kItemSuffix},
        OkCase{"NoId",
               false,
               "0001",
               "",
               "pw",
               "",
               {},
               {zeti::kMsgNoSoftwareId},
               zeti::kItemSoftwareId},
        OkCase{"ShortIdOk",
               false,
               "0001",
               "12345678901",
               "pw",
               "",
               kOk,
               {zeti::kMsgSoftwareIdLength},
               0},
        OkCase{"ShortIdCancel",
               false,
               "0001",
               "12345678901",
               "pw",
               "",
               kCancel,
               {zeti::kMsgSoftwareIdLength},
               zeti::kItemSoftwareId},
        OkCase{"NoPassword",
               false,
               "0001",
               "123456789012",
               "",
               "",
               {},
               {zeti::kMsgNoPassword},
               zeti::kItemPassword},
        OkCase{"FreizuegigWithoutTelephone",
               true,
               "0001",
               "123456789012",
               "pw",
               "",
               {},
               {zeti::kMsgNoTelephone},
               zeti::kItemTelephone},
        OkCase{"FreizuegigWithTelephone", true, "0001", "123456789012", "pw", "0301", {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessDialogTest, WithoutAutoLoginEmptyEntriesAreAccepted) {
  host.on_modal([](TestDialog& d) {
    EXPECT_FALSE(d.enabled(zeti::kItemSoftwareId));
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(zeti::videotex_access_run(a), 1);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_STREQ(acc.softwareid, "");
  // Even an empty password is stored with its marker, while the identifier stays a truly empty
  // string.
  EXPECT_EQ(plain_password(), zeti::kProtectionOff);
}

TEST_F(AccessDialogTest, NoSuffixAnsweredOkStoresTheDefaultAndChecksGoOn) {
  acc.autologin = 1;
  // Answers the question about the suffix only. The missing identifier then raises the second box.
  host.answer(zeti::kIdOk);
  host.on_modal([](TestDialog& d) {
    d.type(zeti::kItemSuffix, "");
    d.click(zeti::kIdOk);
  });
  zeti::videotex_access_run(a);
  // The default is written as soon as the question is answered, although the missing identifier
  // then keeps the dialog from being accepted.
  EXPECT_STREQ(acc.suffix, "0001");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{zeti::kMsgNoSuffix, zeti::kMsgNoSoftwareId}));
  EXPECT_EQ(host.boxes[1].caption, zeti::kCaptionMissing);
  EXPECT_EQ(host.boxes[1].style.icon, zeti::MessageBoxIcon::Error);
}

TEST_F(AccessDialogTest, FreshSettingsOpenWithoutWarningAndEntriesAreLimited) {
  acc.autologin = 1;
  host.on_modal([](TestDialog& d) {
    EXPECT_EQ(zeti::get_check(d, zeti::kItemProtection), 0);
    EXPECT_FALSE(d.enabled(zeti::kItemTelephone));
    EXPECT_TRUE(d.item_style(zeti::kItemPassword) & zeti::kEditPassword);
    // Typed beyond the limits on purpose: of the 20 digits 16 are kept, and of the 13 characters
    // of the password 8. As 16 is not 12 either, the question about the length follows.
    d.type(zeti::kItemSoftwareId, "12345678901234567890");
    d.type(zeti::kItemPassword, "0123456789abc");
    d.click(zeti::kIdOk);
  });
  host.answer(zeti::kIdOk);  // the identifier is not 12 long
  EXPECT_EQ(zeti::videotex_access_run(a), 1);
  EXPECT_EQ(zeti::unscramble_text(acc.softwareid), "1234567890123456");
  EXPECT_EQ(plain_password(), std::string(zeti::kProtectionOff) + "01234567");
  EXPECT_EQ(box_texts(), std::vector<std::string>{zeti::kMsgSoftwareIdLength});
}

TEST_F(AccessDialogTest, ManipulatedMarkerClearsTheSecretsAndWarns) {
  // "XXXX" stands where the protection marker belongs, so the stored text has no valid marker in
  // front of the password.
  zeti::set_text_setting(acc.password, zeti::scramble_text("XXXXgeheim"));
  zeti::set_text_setting(acc.softwareid, zeti::scramble_text("123456789012"));
  host.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kItemSoftwareId), "");
    EXPECT_EQ(d.item_text(zeti::kItemPassword), "");
  });
  zeti::videotex_access_run(a);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, zeti::kMsgManipulated);
  EXPECT_EQ(host.boxes[0].caption, zeti::kCaptionWarning);
  EXPECT_EQ(host.boxes[0].style.icon, zeti::MessageBoxIcon::Error);
  // The settings themselves are emptied and not just the fields on display, although the script
  // never clicks "Ok!".
  EXPECT_STREQ(acc.password, "");
  EXPECT_STREQ(acc.softwareid, "");
}

TEST_F(AccessDialogTest, ProtectionOffNeedsThePasswordThreeWrongThenRight) {
  acc.autologin = 1;
  zeti::set_text_setting(acc.softwareid, zeti::scramble_text("123456789012"));
  zeti::account_store_password(acc, true, "Geheim");
  std::vector<std::string> attempts;
  // Script for the password check that fails. The number of the attempt is read before each entry,
  // and after the third wrong one the dialog must have ended by itself.
  auto wrong = [&](TestDialog& d) {
    for (int i = 0; i < 3; ++i) {
      attempts.push_back(d.item_text(zeti::kItemCheckAttempt));
      d.type(zeti::kItemCheckEntry, "geheim");  // case matters
      d.click(zeti::kIdOk);
    }
    EXPECT_TRUE(d.ended());
  };
  // The scripts are used in the order in which dialogs open: this one for the access data, the
  // wrong entries for the first click on the protection box, the right entry for the second.
  // Changing the order of the on_modal() calls would give a script to the wrong dialog.
  host.on_modal([&](TestDialog& d) {
    EXPECT_EQ(zeti::get_check(d, zeti::kItemProtection), 1);
    EXPECT_EQ(d.item_text(zeti::kItemPassword), "Geheim");
    d.click(zeti::kItemProtection);
    EXPECT_EQ(zeti::get_check(d, zeti::kItemProtection), 1);  // failed: checked again
    d.click(zeti::kItemProtection);
    EXPECT_EQ(zeti::get_check(d, zeti::kItemProtection), 0);  // passed
    d.click(zeti::kIdOk);
  });
  host.on_modal(wrong);
  host.on_modal([](TestDialog& d) {
    d.type(zeti::kItemCheckEntry, "Geheim");
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(zeti::videotex_access_run(a), 1);
  EXPECT_EQ(attempts, (std::vector<std::string>{"1", "2", "3"}));
  // The password is unchanged; only the marker in front has gone from on to off.
  EXPECT_EQ(plain_password(), std::string(zeti::kProtectionOff) + "Geheim");
}

TEST_F(AccessDialogTest, MarkerOnlyPasswordPassesWithAnEmptyEntry) {
  // Stores a marker with no password after it, so the stored text is not empty and the check still
  // has to ask.
  zeti::account_store_password(acc, true, "");
  host.on_modal([](TestDialog& d) { d.click(zeti::kIdOk); });
  EXPECT_EQ(zeti::password_check(a), 1);
  EXPECT_EQ(host.dialogs.size(), 1u);
  acc.password[0] = 0;
  EXPECT_EQ(zeti::password_check(a), 1);  // nothing stored: no dialog
  // Still the one dialog from the first call, which proves that the second check passed without
  // opening another.
  EXPECT_EQ(host.dialogs.size(), 1u);
}

// The data dialog opened from the choice saves on its own "Ok!". Cancelling the choice afterwards
// takes back the selection but not the saved data.
TEST_F(AccessDialogTest, ChoiceKeepsSavedDataButNotACancelledChoice) {
  uint8_t datexj = 1;
  host.on_modal([](TestDialog& d) {
    EXPECT_EQ(zeti::get_check(d, zeti::kItemChoiceService), 1);
    // Opens the data dialog while this script is still running; the second script below plays it,
    // and then this one continues.
    d.click(zeti::kItemChoiceEdit);
    d.click(zeti::kItemChoiceMailbox);
    d.click(zeti::kIdCancel);
  });
  host.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.template_number(), 136);
    d.type(zeti::kItemDxjNumber, "0190");
    d.click(zeti::kIdOk);
  });
  zeti::access_choice_run(a, datexj);
  EXPECT_EQ(datexj, 1);
  EXPECT_STREQ(acc.dxjnumber, "0190");
  host.on_modal([](TestDialog& d) {
    d.click(zeti::kItemChoiceMailbox);
    d.click(zeti::kIdOk);
  });
  zeti::access_choice_run(a, datexj);
  EXPECT_EQ(datexj, 0);
}

TEST_F(AccessDialogTest, MailboxDataStoredScrambledWithinTheirLimits) {
  host.on_modal([](TestDialog& d) {
    d.type(zeti::kItemMailboxNumber, "030123");
    // Sixteen characters are typed and ten kept; of the eight letters of the macro name below
    // seven remain.
    d.type(zeti::kItemMailboxPassword, "0123456789abcdef");
    d.type(zeti::kItemMailboxMacro, "LONGNAME");
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(zeti::mailbox_access_run(a), 1);
  EXPECT_STREQ(acc.mbxnumber, "030123");
  EXPECT_EQ(zeti::unscramble_text(acc.mbxpassword), "0123456789");
  EXPECT_STREQ(acc.after_connect, "LONGNAM");
  host.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kItemMailboxPassword), "0123456789");
    // Cancelled in the next step, so this number must not reach the settings.
    d.type(zeti::kItemMailboxNumber, "x");
    d.click(zeti::kIdCancel);
  });
  zeti::mailbox_access_run(a);
  EXPECT_STREQ(acc.mbxnumber, "030123");
}

}  // namespace
}  // namespace zeti_test
