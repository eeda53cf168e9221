// The core's file dialogs on Qt: one modal QFileDialog for the viewer and the dialog host.
#pragma once

#include "platform/file_request.h"

class QWidget;

namespace zeti_qt {

// Runs the dialog the request describes; false when the user cancelled it.
bool run_file_dialog(QWidget* parent, const zeti::FileRequest& request, zeti::FileChoice& choice);

}  // namespace zeti_qt
