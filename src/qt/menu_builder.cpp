/*
 * Turns menu templates into Qt menus. The two build functions walk the top-level items and hand a
 * popup's children to add_items(), which calls itself for submenus, so the nesting follows the
 * template. One map of actions is passed down by reference through the walk and returned at the
 * end. Popups and separators get no entry in it.
 */
#include "menu_builder.h"

#include <QAction>
#include <QMenu>

#include "qt_text.h"

namespace zeti_qt {

namespace {

void add_items(QMenu* menu, const std::vector<zeti::MenuItem>& items, MenuActions& actions,
               const std::function<void(int)>& command) {
  for (const zeti::MenuItem& item : items) {
    if (item.flags & zeti::kMenuPopup) {
      add_items(menu->addMenu(from_cp1252(item.text)), item.children, actions, command);
    } else if (item.id == 0 && item.text.empty()) {
      menu->addSeparator();
    } else {
      // "Text\tShortcut": Qt shows the part after the tab right-aligned, as a hint only;
      // the keys themselves reach the key mapping.
      QAction* a = menu->addAction(from_cp1252(item.text));
      // Either flag is enough to grey the item.
      a->setEnabled(!(item.flags & (zeti::kMenuGrayed | zeti::kMenuDisabled)));
      if (item.flags & zeti::kMenuChecked) {
        a->setCheckable(true);
        a->setChecked(true);
      }
      // The lambda holds copies of the number and the callback, since the template may be gone
      // when the item is chosen.
      const int id = item.id;
      QObject::connect(a, &QAction::triggered, a, [command, id] { command(id); });
      actions[id] = a;
    }
  }
}

}  // namespace

MenuActions build_menu(QMenuBar* bar, const zeti::MenuTemplate& menu,
                       std::function<void(int)> command) {
  MenuActions actions;
  for (const zeti::MenuItem& top : menu.items) {
    if (top.flags & zeti::kMenuPopup) {
      add_items(bar->addMenu(from_cp1252(top.text)), top.children, actions, command);
    } else {
      QAction* a = bar->addAction(from_cp1252(top.text));
      const int id = top.id;
      QObject::connect(a, &QAction::triggered, a, [command, id] { command(id); });
      actions[id] = a;
    }
  }
  return actions;
}

MenuActions build_popup(QMenu* menu, const zeti::MenuTemplate& source,
                        std::function<void(int)> command) {
  MenuActions actions;
  for (const zeti::MenuItem& top : source.items) {
    // Top-level items before the first popup are skipped. Without a popup the map comes back
    // empty.
    if (!(top.flags & zeti::kMenuPopup)) continue;
    add_items(menu, top.children, actions, command);
    break;
  }
  return actions;
}

}  // namespace zeti_qt
