/*
 * Implements the frame window. LoadFrame takes the menu, accelerators and title for its resource
 * id and creates the window, whose OnCreate makes the single view through m_viewFactory and ties
 * it to a document. OnCmdMsg routes commands to the active view, then the frame's own map, then
 * the application. The status bar's message pane is driven by m_nIDTracking (the id whose prompt
 * should show, set by menu selection and toolbar fly-by) and m_nIDLastMessage (what is shown now).
 * WM_SETMESSAGESTRING makes the change, and the idle update resends it whenever the two differ.
 */
#include "CFrameWnd.h"

#include "CDocument.h"
#include "CStatusBar.h"
#include "CToolBar.h"
#include "CView.h"
#include "CWinApp.h"
#include "platform/system/Resources.h"

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
ON_MESSAGE(WM_CLOSE, OnCloseMessage)
ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

namespace {

// Shows or hides an indicator pane's text the way its update handler says.
class CStatusCmdUI final : public CCmdUI {
 public:
  // The index is the pane's position, and the id is read from the bar at that position.
  CStatusCmdUI(CStatusBar& bar, int index) : m_bar(bar) {
    m_nIndex = static_cast<UINT>(index);
    m_nID = bar.GetItemID(index);
  }
  void Enable(BOOL on) override {
    m_bEnableChanged = true;
    const CStatusBar::Pane& pane = m_bar.GetPane(static_cast<int>(m_nIndex));
    // Disabling sets SBPS_DISABLED and enabling clears it. The pane is rewritten only when its
    // style actually changes, so repeated idle updates leave unchanged panes alone.
    UINT style = on ? (pane.style & ~SBPS_DISABLED) : (pane.style | SBPS_DISABLED);
    if (style != pane.style)
      m_bar.SetPaneInfo(static_cast<int>(m_nIndex), pane.id, style, pane.width);
  }
  void SetCheck(int check) override {
    const CStatusBar::Pane& pane = m_bar.GetPane(static_cast<int>(m_nIndex));
    // A checked indicator is drawn popped out (SBPS_POPOUT).
    UINT style = check ? (pane.style | SBPS_POPOUT) : (pane.style & ~SBPS_POPOUT);
    if (style != pane.style)
      m_bar.SetPaneInfo(static_cast<int>(m_nIndex), pane.id, style, pane.width);
  }

 private:
  CStatusBar& m_bar;
};

}  // namespace

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, void* createParams) {
  m_nIDResource = nIDResource;
  // A missing menu leaves the frame without one, so GetMenu returns null. Missing accelerators
  // leave the previous list as it was.
  m_menuDefault.LoadMenu(nIDResource);
  auto& accelerators = ResourceTable::Get().accelerators;
  if (auto it = accelerators.find(nIDResource); it != accelerators.end())
    m_accelerators = it->second;
  std::string title = AfxLoadString(nIDResource);
  // The document string holds fields separated by line feeds; the first is the title.
  if (auto nl = title.find('\n'); nl != std::string::npos) title.resize(nl);
  RECT rect{0, 0, 800, 500};
  return CreateEx(0, "AfxFrameOrView", title, style, rect, parent, 0, createParams);
}

CStatusBar* CFrameWnd::GetMessageBar() const {
  // Returns the child with id AFX_IDW_STATUS_BAR; the dynamic cast gives null if that child is not
  // a CStatusBar.
  return dynamic_cast<CStatusBar*>(GetDlgItem(static_cast<int>(AFX_IDW_STATUS_BAR)));
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  // Creation fails (-1) when the view cannot be made.
  return OnCreateClient(cs) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT cs) {
  // Without a factory the frame has no view and still creates successfully.
  if (!m_viewFactory) return TRUE;
  m_ownedView.reset(m_viewFactory());
  if (!m_ownedView) return FALSE;
  CDocument* doc = m_pDocumentForCreate;
  // The document comes from the create parameters when given, else from m_pDocumentForCreate. It
  // is also passed on as the view window's create parameter.
  if (cs != nullptr && cs->lpCreateParams != nullptr)
    doc = static_cast<CDocument*>(cs->lpCreateParams);
  if (doc != nullptr) doc->AddView(m_ownedView.get());
  RECT rect{0, 0, cs != nullptr ? cs->cx : 0, cs != nullptr ? cs->cy : 0};
  if (!m_ownedView->CreateEx(0, "AfxFrameOrView", "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this,
                             AFX_IDW_PANE_FIRST, doc)) {
    // The view is taken off the document again, so the document keeps no pointer to a deleted
    // view.
    if (doc != nullptr) doc->RemoveView(m_ownedView.get());
    m_ownedView.reset();
    return FALSE;
  }
  // Only a view whose window was created becomes active.
  m_pViewActive = m_ownedView.get();
  return TRUE;
}

bool CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  // The user gave a command: what stood in the message pane has been seen.
  if (nCode == CN_COMMAND && pExtra == nullptr && !m_strStanding.empty()) {
    m_strStanding.clear();
    // If the pane is showing the idle prompt, it is redrawn at once so the standing text
    // disappears.
    if (m_nIDTracking == AFX_IDS_IDLEMESSAGE) SetMessageText(AFX_IDS_IDLEMESSAGE);
  }
  // The view gets the first try, the frame's map next and the application last; the first that
  // handles the command ends the search.
  if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra)) return true;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra);
}

void CFrameWnd::UpdateCommandState(CCmdUI& ui) {
  // With true, a command that no handler answers is disabled.
  ui.DoUpdate(this, true);
}

void CFrameWnd::SetMessageText(const std::string& text) {
  // When there is no status bar child, the text is dropped.
  if (CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_STATUS_BAR))) bar->SetWindowText(text);
}

void CFrameWnd::SetStandingMessage(const std::string& text) {
  m_strStanding = text;
  // Shows the standing text at once by asking for the idle prompt, which SetMessageText(UINT)
  // replaces with the standing text.
  SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::SetMessageText(UINT id) {
  if (id == AFX_IDS_IDLEMESSAGE && !m_strStanding.empty()) {
    SetMessageText(m_strStanding);
    return;
  }
  std::string text = AfxLoadString(id);
  // Only the first line of the string is shown.
  if (auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
  SetMessageText(text);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // A literal string records 0 as the last id, so the next idle update resends the tracked id's
  // prompt over it unless the tracked id is 0. An id records itself, so it is not resent.
  m_nIDLastMessage = lParam != 0 ? 0 : static_cast<UINT>(wParam);
  if (lParam != 0)
    SetMessageText(std::string(reinterpret_cast<const char*>(lParam)));
  else
    SetMessageText(static_cast<UINT>(wParam));
  return 0;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // The view gets its initial update before the frame is shown.
  if (m_pViewActive != nullptr) m_pViewActive->OnInitialUpdate();
  if (makeVisible) ShowWindow(SW_SHOW);
}

UINT CFrameWnd::TranslateAccelerator(UINT key, bool ctrl, bool shift, bool alt) const {
  for (const AcceleratorResource& a : m_accelerators)
    if (a.key == key && a.ctrl == ctrl && a.shift == shift && a.alt == alt) return a.id;
  return 0;
}

CToolBar* CFrameWnd::GetToolBar() const {
  return dynamic_cast<CToolBar*>(GetDlgItem(static_cast<int>(AFX_IDW_TOOLBAR)));
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
  if (CToolBar* bar = GetToolBar()) bar->OnUpdateCmdUI(this, TRUE);
  if (CStatusBar* bar = GetMessageBar()) {
    // Indicators without a handler (the online count) keep their text as it is.
    for (int i = 0; i < bar->GetCount(); ++i) {
      // Separator panes have no command and are not updated.
      if (bar->GetItemID(i) == ID_SEPARATOR) continue;
      CStatusCmdUI ui(*bar, i);
      ui.DoUpdate(this, false);
    }
  }
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup) {
  if (popup != nullptr) CMenu::UpdateItemStates(*popup, this);
}

void CFrameWnd::SetFlyByCommand(UINT id) {
  CToolBar* bar = GetToolBar();
  // Without a toolbar, or with fly-by prompts off, hovering changes nothing.
  if (bar == nullptr || (bar->GetBarStyle() & CBRS_FLYBY) == 0) return;
  // An id of 0 means the pointer left the buttons, so the pane goes back to the idle prompt.
  m_nIDTracking = id != 0 ? id : AFX_IDS_IDLEMESSAGE;
  SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT flags = HIWORD(wParam);
  // Flags of 0xFFFF with a null lParam mean the menu closed; CMenu::TrackPopupMenu sends exactly
  // this after a pop-up.
  if (flags == 0xFFFF && lParam == 0) {
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;  // the menu closed
  } else if (id == 0 || (flags & (MF_SEPARATOR | MF_POPUP)) != 0) {
    m_nIDTracking = 0;  // pop-up titles and separators have no prompt
  } else {
    m_nIDTracking = id;
  }
  SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
  return 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM) {
  OnIdleUpdateCmdUI();
  return 0;
}

LRESULT CFrameWnd::OnCloseMessage(WPARAM, LPARAM) {
  // The main window's closing ends the program; the windows go with the objects later.
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) app->PostQuit(0);
  ShowWindow(SW_HIDE);
  return 0;
}

void CFrameWnd::OnBarCheck(UINT id) {
  // The bar's window id is the command id of its show/hide item.
  CWnd* bar = GetDlgItem(static_cast<int>(id));
  if (bar == nullptr) return;
  // Toggles the bar's visibility.
  bar->ShowWindow(bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
  // The command id is also the bar's window id. With no such bar, routing continues instead of
  // setting the item's check.
  CWnd* bar = GetDlgItem(static_cast<int>(ui->m_nID));
  if (bar == nullptr) {
    ui->ContinueRouting();
    return;
  }
  ui->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* ui) {
  // Any id other than caps lock and num lock is treated as scroll lock. Without m_lockKeyState
  // every indicator shows as disabled.
  UINT vk = ui->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
            : ui->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                            : VK_SCROLL;
  ui->Enable(m_lockKeyState && m_lockKeyState(vk) ? TRUE : FALSE);
}
