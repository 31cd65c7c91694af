/*
 * Holds the toolbar's buttons from a toolbar resource and their enabled and checked states, while
 * an observer shows them and lends a device context. LoadToolBar fills the button list and numbers
 * the images. OnUpdateCmdUI asks the target's update handlers about each button through a CCmdUI
 * that records their answers, then notifies the observer once if any state changed. Prompt and
 * tooltip texts come from the command's string resource, split at its first newline.
 */
#include "CToolBar.h"

#include "CCmdTarget.h"
#include "platform/system/Resources.h"

BEGIN_MESSAGE_MAP(CToolBar, CWnd)
END_MESSAGE_MAP()

namespace {

std::string LineOf(UINT id, int line) {
  std::string text = AfxLoadString(id);
  size_t nl = text.find('\n');
  if (line == 0) return nl == std::string::npos ? text : text.substr(0, nl);
  return nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

// Collects what an update handler says about one button.
class CToolCmdUI final : public CCmdUI {
 public:
  bool enabled = true;
  bool checked = false;
  void Enable(BOOL on) override {
    enabled = on != FALSE;
    // Sets the base class's flag that Enable was called; SetCheck sets no such flag.
    m_bEnableChanged = true;
  }
  void SetCheck(int check) override { checked = check != 0; }
};

}  // namespace

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, const RECT&, UINT id) {
  m_dwStyle = style;
  m_dwCtrlStyle = ctrlStyle;
  // Bar alignment and tooltip bits are the bar's own, not the window's.
  const DWORD barBits = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM |
                        CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  // The bar bits are cleared from the window style and the control style is added; the full bar
  // style stays in m_dwStyle.
  return CWnd::CreateEx(0, "ToolbarWindow32", "", (style & ~barBits) | ctrlStyle, RECT{}, parent,
                        id);
}

BOOL CToolBar::LoadToolBar(UINT id) {
  auto& toolbars = ResourceTable::Get().toolbars;
  auto it = toolbars.find(id);
  if (it == toolbars.end()) return FALSE;
  m_nIDResource = id;
  // Button size and image strip are replaced only when the resource exists; a missing id leaves
  // the bar unchanged.
  m_sizeButton = SIZE{it->second.buttonWidth, it->second.buttonHeight};
  m_strip = it->second.strip;
  m_buttons.clear();
  int image = 0;
  for (UINT cmd : it->second.buttons) {
    Button button;
    button.id = cmd;
    // Separators take no image, so images count only real buttons: buttons {A, separator, B} get
    // images 0, -1 and 1.
    if (cmd != ID_SEPARATOR) button.image = image++;
    m_buttons.push_back(button);
  }
  if (m_observer != nullptr) m_observer->ButtonsChanged(*this);
  return TRUE;
}

int CToolBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CToolBar::GetItemID(int index) const {
  // Out-of-range indexes read as a separator.
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

bool CToolBar::SetButtonState(int index, bool enabled, bool checked) {
  if (index < 0 || index >= GetCount()) return false;
  Button& b = m_buttons[static_cast<size_t>(index)];
  if (b.enabled == enabled && b.checked == checked) return false;
  b.enabled = enabled;
  b.checked = checked;
  return true;
}

std::string CToolBar::PromptFor(UINT id) {
  return LineOf(id, 0);
}

std::string CToolBar::TooltipFor(UINT id) {
  return LineOf(id, 1);
}

void CToolBar::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return;
  bool changed = false;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    const Button& b = m_buttons[i];
    if (b.id == ID_SEPARATOR) continue;
    CToolCmdUI ui;
    ui.m_nID = b.id;
    ui.m_nIndex = static_cast<UINT>(i);
    // Seeded with the current state, so a handler that sets only one of the two leaves the other
    // as it was.
    ui.enabled = b.enabled;
    ui.checked = b.checked;
    ui.DoUpdate(target, disableIfNoHandler != FALSE);
    // The call comes before the OR so every button's state is stored even after a change was
    // already found.
    changed = SetButtonState(static_cast<int>(i), ui.enabled, ui.checked) || changed;
  }
  // The observer hears of it at most once per update pass.
  if (changed && m_observer != nullptr) m_observer->ButtonsChanged(*this);
}

CDC* CToolBar::GetDC() {
  // Without an observer there is no device context, and ReleaseDC then returns 0.
  return m_observer != nullptr ? m_observer->GetDC(*this) : nullptr;
}

int CToolBar::ReleaseDC(CDC* dc) {
  if (dc == nullptr || m_observer == nullptr) return 0;
  m_observer->ReleaseDC(*this, dc);
  return 1;
}
