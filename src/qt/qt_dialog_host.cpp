/*
 * Runs the core's dialogs as QtDialog objects and handles message boxes, file choice and posted
 * commands beside them. A dialog is built, entered in modal_ or modeless_ and then started, so its
 * procedure gets Init before the window shows and may end it there. Modal dialogs live on the
 * stack of run_modal; modeless ones belong to modeless_ until destroy. A message box is first made
 * into a template and then takes the run_modal path, unless the host is unattended.
 */
#include "qt_dialog_host.h"

#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "file_dialog.h"
#include "qt_dialog.h"
#include "qt_text.h"

namespace zeti_qt {

QtDialogHost::QtDialogHost(QWidget* owner, std::function<void(int)> post)
    : owner_(owner), post_(std::move(post)) {}

// Defined here, where QtDialog is complete: the header just declares it, and destroying the
// unique_ptrs in modeless_ needs the full class.
QtDialogHost::~QtDialogHost() = default;

int QtDialogHost::run_modal(const zeti::DialogTemplate& dlg, int number, zeti::DialogProc proc) {
  QtDialog dialog(owner_, dlg, number, std::move(proc), true, pictures_);
  modal_.push_back(&dialog);
  dialog.start();
  // Init may already have ended the dialog; exec would then wait on one that is over.
  if (!dialog.ended()) dialog.widget()->exec();
  // The dialog is a local, so its pointer has to leave the list before the return. Removal by
  // value does not depend on the order in which nested dialogs finish.
  std::erase(modal_, &dialog);
  return dialog.result();
}

zeti::Dialog* QtDialogHost::create_modeless(const zeti::DialogTemplate& dlg, int number,
                                            zeti::DialogProc proc) {
  auto dialog = std::make_unique<QtDialog>(owner_, dlg, number, std::move(proc), false, pictures_);
  QtDialog* d = dialog.get();
  modeless_.push_back(std::move(dialog));
  d->start();
  // A dialog ended during Init is not shown but stays in modeless_, so the returned pointer still
  // needs its destroy.
  if (!d->ended()) d->widget()->show();
  return d;
}

// A pointer not found in modeless_ is ignored. Destroy is delivered while the object still exists,
// and left out for a dialog that has already ended.
void QtDialogHost::destroy(zeti::Dialog* dialog) {
  for (auto it = modeless_.begin(); it != modeless_.end(); ++it) {
    if (it->get() != dialog) continue;
    if (!(*it)->ended()) (*it)->deliver({zeti::DialogEvent::Destroy});
    modeless_.erase(it);
    return;
  }
}

namespace {

struct Choice {
  const char* text;  // cp1252
  int id;
};

// The order is that of the buttons from left to right, and default_button is an index into it.
std::vector<Choice> choices_of(zeti::MessageBoxButtons buttons) {
  using zeti::MessageBoxButtons;
  switch (buttons) {
    case MessageBoxButtons::Ok: return {{"Ok!", zeti::kIdOk}};
    case MessageBoxButtons::OkCancel: return {{"Ok!", zeti::kIdOk}, {"Abbruch", zeti::kIdCancel}};
    case MessageBoxButtons::AbortRetryIgnore:
      return {{"Abbrechen", zeti::kIdAbort},
              {"Wiederholen", zeti::kIdRetry},
              {"Ignorieren", zeti::kIdIgnore}};
    case MessageBoxButtons::YesNoCancel:
      return {{"Ja", zeti::kIdYes}, {"Nein", zeti::kIdNo}, {"Abbruch", zeti::kIdCancel}};
    case MessageBoxButtons::YesNo: return {{"Ja", zeti::kIdYes}, {"Nein", zeti::kIdNo}};
    case MessageBoxButtons::RetryCancel:
      return {{"Wiederholen", zeti::kIdRetry}, {"Abbruch", zeti::kIdCancel}};
  }
  return {{"Ok!", zeti::kIdOk}};
}

// The text in lines of at most `width` characters, broken at blanks where it can be.
std::vector<std::string> wrap(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= a text that is empty or ends in a newline keeps its final empty line: "a\n" gives "a"
  // and "". After the last line start is size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view rest = text.substr(start, end - start);
    while (rest.size() > width) {
      // Position width itself is searched too, so a word ending exactly there stays whole. With
      // width 5, "ab cde f" is cut at 2 into "ab" and "cde f", the blank between them dropped.
      size_t cut = rest.rfind(' ', width);
      // A blank at 0 would give an empty line, so this cuts hard at width, as for a long word
      // without blanks.
      if (cut == std::string_view::npos || cut == 0) cut = width;
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(std::min(rest.size(), cut + (rest[cut] == ' ' ? 1 : 0)));
    }
    lines.emplace_back(rest);
    start = end + 1;
  }
  return lines;
}

// A message box as a template of the toolkit (dialog units: about four to a
// character, eight to a line): the text above a row of buttons, the default button
// marked as such.
zeti::DialogTemplate message_template(std::string_view text, std::string_view caption,
                                      const std::vector<Choice>& choices, int default_button) {
  zeti::DialogTemplate dlg;
  dlg.style = zeti::kStylePopup | zeti::kStyleCaption | zeti::kStyleSysMenu | zeti::kDialogSetFont;
  dlg.caption = std::string(caption);
  dlg.font_size = 8;
  const std::vector<std::string> lines = wrap(text, 60);
  size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  constexpr int kButtonWidth = 50, kButtonGap = 6, kMargin = 10;
  const int buttons_width = int(choices.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  const int text_height = int(lines.size()) * 9;
  // Two buttons take 2 * 56 - 6 = 106 units; over a single line of 5 characters (20 units) they
  // decide the width, 106 + 20 = 126. The height is then 10 + 9 + 8 + 14 + 10 = 51.
  dlg.cx = int16_t(std::max(int(longest) * 4, buttons_width) + 2 * kMargin);
  dlg.cy = int16_t(kMargin + text_height + 8 + 14 + kMargin);
  zeti::DialogItem label;
  label.class_code = zeti::kClassStatic;
  label.id = zeti::kNoItemId;
  label.style = zeti::kStyleChild | zeti::kStyleVisible;
  label.x = kMargin;
  label.y = kMargin;
  label.cx = int16_t(dlg.cx - 2 * kMargin);
  label.cy = int16_t(text_height);
  for (size_t i = 0; i < lines.size(); ++i) label.text += (i ? "\n" : "") + lines[i];
  dlg.items.push_back(label);
  // Centres the row: in the 126 units above, the buttons start at 10 and 66.
  int x = (dlg.cx - buttons_width) / 2;
  for (size_t i = 0; i < choices.size(); ++i) {
    zeti::DialogItem b;
    b.class_code = zeti::kClassButton;
    b.id = uint16_t(choices[i].id);
    b.style = zeti::kStyleChild | zeti::kStyleVisible | zeti::kStyleTabStop |
              (int(i) == default_button ? 1u : 0u);  // the default push button
    b.x = int16_t(x);
    b.y = int16_t(kMargin + text_height + 8);
    b.cx = kButtonWidth;
    b.cy = 14;
    b.text = choices[i].text;
    dlg.items.push_back(b);
    x += kButtonWidth + kButtonGap;
  }
  return dlg;
}

}  // namespace

// Message boxes are dialogs of the toolkit like every other, with its look and its
// "Ok!"; closing one gives the cancel-like answer, else the only one.
int QtDialogHost::message_box(std::string_view text, std::string_view caption,
                              zeti::MessageBoxStyle style) {
  const std::vector<Choice> choices = choices_of(style.buttons);
  // The last choice stands unless a Cancel or No is found, and the later match wins: Yes/No/Cancel
  // gives Cancel, Yes/No gives No, Abort/Retry/Ignore keeps Ignore.
  int answer = choices.back().id;
  for (const Choice& c : choices)
    if (c.id == zeti::kIdCancel || c.id == zeti::kIdNo) answer = c.id;
  if (unattended_) {
    std::fprintf(stderr, "%s: %s\n", zeti::cp1252_to_utf8(caption).c_str(),
                 zeti::cp1252_to_utf8(text).c_str());
    return answer;
  }
  const int focus = style.default_button >= 0 && size_t(style.default_button) < choices.size()
                        ? choices[size_t(style.default_button)].id
                        : choices.front().id;
  // The result travels in answer, not in the return value; the captures by reference hold because
  // run_modal returns after the dialog is over.
  run_modal(message_template(text, caption, choices, style.default_button), 0,
            [&](zeti::Dialog& d, const zeti::DialogEvent& e) {
              if (e.kind == zeti::DialogEvent::Init) d.focus(focus);
              if (e.kind == zeti::DialogEvent::Command && e.notification == zeti::kNotifyClicked) {
                answer = e.item;
                d.end(e.item);
              }
              if (e.kind == zeti::DialogEvent::Close) d.end(answer);
              return true;
            });
  return answer;
}

bool QtDialogHost::choose_file(const zeti::FileRequest& request, zeti::FileChoice& choice) {
  if (unattended_) return false;
  return run_file_dialog(owner_, request, choice);
}

void QtDialogHost::post_command(int command) {
  // The zero timer runs the command from the event loop, after the present handler has returned.
  // With owner_ as context it is dropped if the owner is destroyed first, and the copied post does
  // not depend on this host.
  QTimer::singleShot(0, owner_, [post = post_, command] { post(command); });
}

std::vector<QtDialog*> QtDialogHost::open_dialogs() const {
  // Modal dialogs come first, in opening order; run_modal removes them itself, while ended
  // modeless ones are filtered out below.
  std::vector<QtDialog*> open = modal_;
  for (const auto& d : modeless_)
    if (!d->ended()) open.push_back(d.get());
  return open;
}

}  // namespace zeti_qt
