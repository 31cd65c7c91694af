/*
 * Builds a QMenu from a CMenu and reports menu activity back to the owner window as WM_MENUSELECT.
 * Fill walks the items by position, recursing into submenus, and adds exactly one action per item:
 * a separator, the submenu's action or a command action whose data holds the command ID, which
 * CommandOf reads back. Because positions line up one to one, SyncStates can copy enabled and
 * checked states from item i to action i.
 */
#include "QtMenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"

namespace {

void Select(CWnd* owner, UINT id, UINT flags) {
  // Nothing is sent when there is no owner or its window is already gone.
  if (owner != nullptr && IsWindow(owner->m_hWnd))
    owner->SendMessage(WM_MENUSELECT, MAKEWPARAM(id, flags), 1);
}

}  // namespace

QString QtMenuBuilder::Text(const std::string& text) {
  // "&" marks the mnemonic in both worlds. A blank at either end shows nothing and would be
  // read out as part of the item's name.
  return QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
}

unsigned QtMenuBuilder::CommandOf(const QAction* action) {
  // Submenu actions and separators carry no data and read back as 0.
  return action != nullptr ? action->data().toUInt() : 0u;
}

void QtMenuBuilder::Fill(QMenu* qmenu, CMenu& menu, CWnd* owner) {
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    const int pos = static_cast<int>(i);
    const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      qmenu->addSeparator();
      continue;
    }
    if (CMenu* sub = menu.GetSubMenu(pos)) {
      QMenu* qsub = qmenu->addMenu(Text(menu.GetMenuString(pos)));
      Fill(qsub, *sub, owner);
      QObject::connect(qsub->menuAction(), &QAction::hovered,
                       [owner] { Select(owner, 0, MF_POPUP); });
      continue;
    }
    const UINT id = menu.GetMenuItemID(pos);
    QAction* action = qmenu->addAction(Text(menu.GetMenuString(pos)));
    action->setData(id);
    QObject::connect(action, &QAction::hovered, [owner, id] { Select(owner, id, 0); });
  }
  // Each QMenu, submenus included, tells the owner on hiding that the menu is closing, with flags
  // 0xFFFF and lParam 0.
  QObject::connect(qmenu, &QMenu::aboutToHide, [owner] {
    if (owner != nullptr && IsWindow(owner->m_hWnd))
      owner->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  });
  SyncStates(qmenu, menu);
}

void QtMenuBuilder::SyncStates(QMenu* qmenu, CMenu& menu) {
  const QList<QAction*> actions = qmenu->actions();
  for (UINT i = 0; i < menu.GetMenuItemCount() && static_cast<int>(i) < actions.size(); ++i) {
    QAction* action = actions[static_cast<int>(i)];
    const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
    // Separators and submenus have no command state to copy.
    if ((state & (MF_SEPARATOR | MF_POPUP)) != 0) continue;
    action->setEnabled((state & (MF_GRAYED | MF_DISABLED)) == 0);
    // Only checked items show the indicator column entry, as plain commands have none.
    const bool checked = (state & MF_CHECKED) != 0;
    action->setCheckable(checked);
    action->setChecked(checked);
  }
}
