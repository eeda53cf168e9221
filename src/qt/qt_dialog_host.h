// The dialog host on Qt: a parsed template becomes a QDialog with one widget per item,
// placed by converting dialog units with the dialog font's metrics; events from the
// widgets reach the core's dialog procedure.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "download/dialog_template.h"
#include "download/resource_file.h"
#include "platform/dialog_host.h"

namespace zeti_qt {

class QtDialog;

class QtDialogHost final : public zeti::DialogHost {
 public:
  // Commands posted to the main window go to `post`.
  QtDialogHost(QWidget* owner, std::function<void(int)> post);
  ~QtDialogHost() override;

  int run_modal(const zeti::DialogTemplate& dlg, int number, zeti::DialogProc proc) override;
  zeti::Dialog* create_modeless(const zeti::DialogTemplate& dlg, int number,
                                zeti::DialogProc proc) override;
  void destroy(zeti::Dialog* dialog) override;
  int message_box(std::string_view text, std::string_view caption,
                  zeti::MessageBoxStyle style) override;
  bool choose_file(const zeti::FileRequest& request, zeti::FileChoice& choice) override;
  void post_command(int command) override;

  // The resources the bitmap buttons' pictures come from.
  void set_pictures(const zeti::ResourceFile* pictures) { pictures_ = pictures; }
  // A run without anyone at the screen (a snapshot): message boxes are written to
  // standard error and answered as if closed, so nothing waits for a click.
  void set_unattended(bool on) { unattended_ = on; }
  // The dialogs open now (for the front end's tests).
  std::vector<QtDialog*> open_dialogs() const;

 private:
  QWidget* owner_;
  std::function<void(int)> post_;
  const zeti::ResourceFile* pictures_ = nullptr;
  bool unattended_ = false;
  std::vector<std::unique_ptr<QtDialog>> modeless_;
  std::vector<QtDialog*> modal_;
};

}  // namespace zeti_qt
