// Menus from the program's resources: each item of a menu template becomes a QAction
// that reports its command number; the actions are kept by number so the shell can
// grey, check and rename them.
#pragma once

#include <QMenuBar>
#include <functional>
#include <map>

#include "download/menu_template.h"

class QAction;
class QMenu;

namespace zeti_qt {

using MenuActions = std::map<int, QAction*>;

// Fills `bar` from the template; `command` gets the number of a chosen item.
MenuActions build_menu(QMenuBar* bar, const zeti::MenuTemplate& menu,
                       std::function<void(int)> command);
// Fills `menu` with the items of the template's first popup (a context menu).
MenuActions build_popup(QMenu* menu, const zeti::MenuTemplate& source,
                        std::function<void(int)> command);

}  // namespace zeti_qt
