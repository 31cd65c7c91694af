/*
 * Keeps menus as an in-memory tree of MenuObject items built from the resource table, with CMenu
 * as a handle that may own its tree. Items are looked up either by position within one level or by
 * command id through every pop-up, and the check and enable calls edit an item's flags. Before a
 * menu opens, UpdateItemStates runs each command item's update handler through CMenuItemCmdUI,
 * which writes enable and check into the flags. TrackPopupMenu does this against the owning frame,
 * hands the menu to the desktop service, then sends the close notification and, unless the caller
 * asked for the id back, the chosen command.
 */
#include "CMenu.h"

#include "CCmdTarget.h"
#include "CFrameWnd.h"
#include "CWinApp.h"
#include "platform/system/Services.h"

namespace {

// Builds the tree recursively: an entry with children becomes a pop-up with its own subtree, a
// separator gets no id, and any other entry becomes a command item with its id. Every entry keeps
// its text.
std::unique_ptr<MenuObject> BuildMenu(const MenuResource& res) {
  auto menu = std::make_unique<MenuObject>();
  for (const MenuResource& r : res.items) {
    MenuItem item;
    item.text = r.text;
    if (r.separator) {
      item.flags = MF_SEPARATOR;
    } else if (!r.items.empty()) {
      item.flags = MF_POPUP;
      item.popup = BuildMenu(r);
    } else {
      item.id = r.id;
    }
    menu->items.push_back(std::move(item));
  }
  return menu;
}

// Searches depth-first in item order, so with duplicate ids the first one met wins, even inside an
// earlier pop-up. Pop-up titles and separators never match.
MenuItem* FindById(MenuObject* menu, UINT id) {
  for (MenuItem& item : menu->items) {
    if (item.popup) {
      if (MenuItem* found = FindById(item.popup.get(), id)) return found;
    } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

// Copies what an update handler says into one menu item.
class CMenuItemCmdUI final : public CCmdUI {
 public:
  explicit CMenuItemCmdUI(MenuItem& item) : m_item(item) { m_nID = item.id; }
  void Enable(BOOL on) override {
    // Disabling sets only MF_GRAYED, while enabling clears both MF_GRAYED and MF_DISABLED.
    m_item.flags = on ? (m_item.flags & ~(MF_GRAYED | MF_DISABLED)) : (m_item.flags | MF_GRAYED);
    m_bEnableChanged = true;
  }
  void SetCheck(int check) override {
    m_item.flags = check != 0 ? (m_item.flags | MF_CHECKED) : (m_item.flags & ~MF_CHECKED);
  }

 private:
  MenuItem& m_item;
};

}  // namespace

CMenu::~CMenu() {
  DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT id) {
  // Any previous menu is released first, so for a missing id the object ends up empty and FALSE is
  // returned.
  DestroyMenu();
  auto& menus = ResourceTable::Get().menus;
  auto it = menus.find(id);
  if (it == menus.end()) return FALSE;
  // Ownership of the built tree passes to this CMenu.
  return Attach(BuildMenu(it->second).release());
}

BOOL CMenu::DestroyMenu() {
  // The sub-menu wrappers point into the tree, so they are dropped before it.
  m_subMenus.clear();
  if (m_hMenu == nullptr) return FALSE;
  // Only attached trees are owned; sub-menu wrappers never delete the part they point at.
  if (m_owned) delete m_hMenu;
  m_hMenu = nullptr;
  m_owned = false;
  return TRUE;
}

BOOL CMenu::Attach(HMENU menu) {
  DestroyMenu();
  if (menu == nullptr) return FALSE;
  m_hMenu = menu;
  m_owned = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  // Hands the tree to the caller without deleting it.
  m_subMenus.clear();
  m_hMenu = nullptr;
  m_owned = false;
  return menu;
}

CMenu* CMenu::GetSubMenu(int pos) const {
  if (m_hMenu == nullptr || pos < 0 || static_cast<size_t>(pos) >= m_hMenu->items.size())
    return nullptr;
  MenuObject* popup = m_hMenu->items[static_cast<size_t>(pos)].popup.get();
  if (popup == nullptr) return nullptr;
  // Wrappers are made on demand and cached, so repeated calls for the same pop-up return the same
  // pointer. It stays valid until this menu is destroyed, detached or reloaded.
  for (auto& sub : m_subMenus)
    if (sub->m_hMenu == popup) return sub.get();
  auto sub = std::make_unique<CMenu>();
  sub->m_hMenu = popup;  // not owned: it lives inside this menu
  m_subMenus.push_back(std::move(sub));
  return m_subMenus.back().get();
}

UINT CMenu::GetMenuItemCount() const {
  return m_hMenu != nullptr ? static_cast<UINT>(m_hMenu->items.size()) : 0;
}

UINT CMenu::GetMenuItemID(int pos) const {
  if (m_hMenu == nullptr || pos < 0 || static_cast<size_t>(pos) >= m_hMenu->items.size()) return 0;
  const MenuItem& item = m_hMenu->items[static_cast<size_t>(pos)];
  // A pop-up gives -1 as UINT in place of an id.
  return item.popup ? static_cast<UINT>(-1) : item.id;
}

std::string CMenu::GetMenuString(int pos) const {
  if (m_hMenu == nullptr || pos < 0 || static_cast<size_t>(pos) >= m_hMenu->items.size()) return {};
  return m_hMenu->items[static_cast<size_t>(pos)].text;
}

MenuItem* CMenu::FindItem(UINT item, UINT flags) const {
  if (m_hMenu == nullptr) return nullptr;
  // With MF_BYPOSITION, item is an index into the top level only; otherwise it is a command id
  // searched through all pop-ups.
  if ((flags & MF_BYPOSITION) != 0)
    return item < m_hMenu->items.size() ? &m_hMenu->items[item] : nullptr;
  return FindById(m_hMenu, item);
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
  MenuItem* found = FindItem(item, check);
  if (found == nullptr) return static_cast<UINT>(-1);
  UINT old = found->flags & MF_CHECKED;
  // Only the MF_CHECKED bit of check is applied. The old checked bit is returned, or -1 as UINT
  // when the item is not found.
  found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  MenuItem* found = FindItem(item, enable);
  if (found == nullptr) return static_cast<UINT>(-1);
  UINT old = found->flags & (MF_GRAYED | MF_DISABLED);
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  MenuItem* found = FindItem(item, flags);
  return found != nullptr ? found->flags : static_cast<UINT>(-1);
}

void CMenu::UpdateItemStates(CMenu& menu, CWnd* frame) {
  if (menu.m_hMenu == nullptr || frame == nullptr) return;
  UINT index = 0;
  for (MenuItem& item : menu.m_hMenu->items) {
    // Only the top level is updated: pop-ups, separators and items with id 0 are skipped, while
    // m_nIndex still counts them in the position.
    if (!item.popup && (item.flags & MF_SEPARATOR) == 0 && item.id != 0) {
      CMenuItemCmdUI ui(item);
      ui.m_nIndex = index;
      ui.DoUpdate(frame, true);
    }
    ++index;
  }
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
  if (m_hMenu == nullptr) return FALSE;
  // The pop-up belongs to the frame, so its commands route and update like the menu bar's.
  CWnd* frame = owner;
  // A child window such as a view is replaced by its parent frame when it has one; with no owner
  // at all, the main window is used.
  if (frame != nullptr && !frame->IsFrameWnd()) {
    CWnd* parentFrame = owner->GetParentFrame();
    if (parentFrame != nullptr) frame = parentFrame;
  }
  if (frame == nullptr) frame = AfxGetMainWnd();
  UpdateItemStates(*this, frame);
  // Item states are updated even when no desktop service exists, and FALSE is returned in that
  // case.
  if (AfxServices().desktop == nullptr) return FALSE;
  UINT chosen = AfxServices().desktop->TrackPopupMenu(*this, flags, POINT{x, y}, frame);
  // The menu has closed: the message pane goes back to its idle text.
  if (frame != nullptr && IsWindow(frame->m_hWnd))
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  // With TPM_RETURNCMD the chosen id is returned and not sent. Otherwise a nonzero choice goes to
  // the frame as WM_COMMAND, but only while the frame's window exists.
  if ((flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(chosen);
  if (chosen != 0 && frame != nullptr && IsWindow(frame->m_hWnd))
    frame->SendMessage(WM_COMMAND, chosen, 0);
  return chosen != 0 ? TRUE : FALSE;
}
