// The access dialogs: the choice between the videotex service and another host
// (template 102), the videotex access data (136), the mailbox access data (135) and
// the password check (103). They edit AccountSettings in place; entry fields are
// limited so that no more reaches a setting than its scrambled form can hold.
#pragma once

#include <cstdint>

#include "download/resource_file.h"
#include "platform/dialog_host.h"
#include "session/account_settings.h"

namespace zeti {

struct AccessDialogs {
  DialogHost& host;
  const ResourceFile& resources;  // the program's templates
  AccountSettings& account;
};

// Item numbers.
enum : int {
  kItemChoiceService = 10201,
  kItemChoiceMailbox = 10202,
  kItemChoiceEdit = 12748,
  kItemCheckEntry = 10301,
  kItemCheckAttempt = 10302,
  kItemMailboxNumber = 13501,
  kItemMailboxPassword = 13502,
  kItemMailboxMacro = 13503,
  kItemAutoLogin = 13601,
  kItemDxjNumber = 13602,
  kItemFreizuegig = 13603,
  kItemProtection = 13604,
  kItemPassword = 13605,
  kItemSoftwareId = 13606,
  kItemSuffix = 13607,
  kItemSys708 = 13608,
  kItemTelephone = 13609,
};

// Edit style: each character shown as "X".
constexpr uint32_t kEditPassword = 0x0020;

// Command 20002 "Zugangsdaten": the choice sets DATEXJ on "Ok!". The dialog's result.
int access_choice_run(AccessDialogs& a, uint8_t& datexj);
// The videotex access data; 1 when "Ok!" stored them.
int videotex_access_run(AccessDialogs& a);
// The mailbox access data; 1 when "Ok!" stored them.
int mailbox_access_run(AccessDialogs& a);
// The password check before the dial protection is switched off: 1 when passed (or
// no password is stored), 0 when it failed or was cancelled.
int password_check(AccessDialogs& a);

// Runs modal template `number` with its procedure; shared by the four dialogs.
int access_dialog_run(AccessDialogs& a, int number, DialogProc proc);

// Message boxes of the videotex access dialog.
constexpr const char* kMsgManipulated =
    "Das Passwort wurde manipuliert! Alle Einstellungen zur\xfc"
    "ckgesetzt.";
constexpr const char* kCaptionWarning = "!!!WARNUNG!!!";
constexpr const char* kMsgNoSuffix =
    "Keine Mitbenutzernummer angegeben! Mitbenutzer 0001 eintragen?";
constexpr const char* kMsgNoSoftwareId = "Keine Softwarekennung angegeben!";
constexpr const char* kMsgSoftwareIdLength = "Softwarekennung hat keine 12 Stellen!";
constexpr const char* kMsgNoPassword = "Kein Kennwort angegeben!";
constexpr const char* kMsgNoTelephone = "Keine Teilnehmernummer angegeben!";
constexpr const char* kCaptionMissing = "Fehlende Eingabe";
constexpr const char* kCaptionConfirm = "Best\xe4tigen";

}  // namespace zeti
