#include "qt_dialog_host.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt_dialog.h"
#include "qt_text.h"

namespace zeti_qt {

QtDialogHost::QtDialogHost(QWidget* owner, std::function<void(int)> post)
    : owner_(owner), post_(std::move(post)) {}

QtDialogHost::~QtDialogHost() = default;

int QtDialogHost::run_modal(const zeti::DialogTemplate& dlg, int number, zeti::DialogProc proc) {
  QtDialog dialog(owner_, dlg, number, std::move(proc), true, pictures_);
  modal_.push_back(&dialog);
  dialog.start();
  if (!dialog.ended()) dialog.widget()->exec();
  std::erase(modal_, &dialog);
  return dialog.result();
}

zeti::Dialog* QtDialogHost::create_modeless(const zeti::DialogTemplate& dlg, int number,
                                            zeti::DialogProc proc) {
  auto dialog = std::make_unique<QtDialog>(owner_, dlg, number, std::move(proc), false, pictures_);
  QtDialog* d = dialog.get();
  modeless_.push_back(std::move(dialog));
  d->start();
  if (!d->ended()) d->widget()->show();
  return d;
}

void QtDialogHost::destroy(zeti::Dialog* dialog) {
  for (auto it = modeless_.begin(); it != modeless_.end(); ++it) {
    if (it->get() != dialog) continue;
    if (!(*it)->ended()) (*it)->deliver({zeti::DialogEvent::Destroy});
    modeless_.erase(it);
    return;
  }
}

int QtDialogHost::message_box(std::string_view text, std::string_view caption,
                              zeti::MessageBoxStyle style) {
  QMessageBox box(owner_);
  box.setText(from_cp1252(text));
  box.setWindowTitle(from_cp1252(caption));
  switch (style.icon) {
    case zeti::MessageBoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case zeti::MessageBoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case zeti::MessageBoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case zeti::MessageBoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case zeti::MessageBoxIcon::None: break;
  }
  struct Choice {
    const char* text;
    int id;
  };
  std::vector<Choice> choices;
  switch (style.buttons) {
    case zeti::MessageBoxButtons::Ok: choices = {{"OK", zeti::kIdOk}}; break;
    case zeti::MessageBoxButtons::OkCancel:
      choices = {{"OK", zeti::kIdOk}, {"Abbrechen", zeti::kIdCancel}};
      break;
    case zeti::MessageBoxButtons::AbortRetryIgnore:
      choices = {{"Abbrechen", zeti::kIdAbort},
                 {"Wiederholen", zeti::kIdRetry},
                 {"Ignorieren", zeti::kIdIgnore}};
      break;
    case zeti::MessageBoxButtons::YesNoCancel:
      choices = {{"Ja", zeti::kIdYes}, {"Nein", zeti::kIdNo}, {"Abbrechen", zeti::kIdCancel}};
      break;
    case zeti::MessageBoxButtons::YesNo:
      choices = {{"Ja", zeti::kIdYes}, {"Nein", zeti::kIdNo}};
      break;
    case zeti::MessageBoxButtons::RetryCancel:
      choices = {{"Wiederholen", zeti::kIdRetry}, {"Abbrechen", zeti::kIdCancel}};
      break;
  }
  std::vector<QPushButton*> buttons;
  for (const Choice& c : choices)
    buttons.push_back(box.addButton(QString::fromUtf8(c.text), QMessageBox::AcceptRole));
  if (style.default_button >= 0 && size_t(style.default_button) < buttons.size())
    box.setDefaultButton(buttons[size_t(style.default_button)]);
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return choices[i].id;
  // Closed without a button: the cancel-like answer, else the only one.
  for (const Choice& c : choices)
    if (c.id == zeti::kIdCancel || c.id == zeti::kIdNo) return c.id;
  return choices.back().id;
}

void QtDialogHost::post_command(int command) {
  QTimer::singleShot(0, owner_, [post = post_, command] { post(command); });
}

std::vector<QtDialog*> QtDialogHost::open_dialogs() const {
  std::vector<QtDialog*> open = modal_;
  for (const auto& d : modeless_)
    if (!d->ended()) open.push_back(d.get());
  return open;
}

}  // namespace zeti_qt
