/*
 * Ties framework window objects to window-system windows. CreateEx fills a CREATESTRUCT, lets
 * PreCreateWindow adjust or refuse it, and creates the window with a callback that attaches this
 * object to the new handle. Attach subclasses the window with AfxWndProc, which sends each message
 * to WindowProc. OnWndMsg there tries WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and then the message
 * table, and anything unhandled goes to DefWindowProc. At WM_NCDESTROY the object detaches and
 * PostNcDestroy runs; the remaining methods wrap window-system calls on m_hWnd and map handles
 * back to objects with FromHandle.
 */
#include "CWnd.h"

#include <vector>

#include "CFrameWnd.h"
#include "platform/system/Services.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
  if (m_hWnd != nullptr) {
    HWND h = m_hWnd;
    ::DestroyWindow(h);
    // The handle is cleared here whatever the destruction did.
    m_hWnd = nullptr;
  }
}

void CWnd::DestroyThenDelete::operator()(CWnd* wnd) const {
  if (wnd == nullptr) return;
  // The window goes first while the derived object's message table can still answer; only then is
  // the object deleted.
  wnd->DestroyWindow();
  delete wnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const std::string& className, const std::string& name,
                    DWORD style, const RECT& rect, CWnd* parent, UINT id, void* createParams) {
  CREATESTRUCT cs;
  cs.exStyle = exStyle;
  cs.className = className;
  cs.name = name;
  cs.style = style;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.hwndParent = parent != nullptr ? parent->m_hWnd : nullptr;
  cs.id = id;
  cs.lpCreateParams = createParams;
  // PreCreateWindow may rewrite any field of cs; returning FALSE aborts creation.
  if (!PreCreateWindow(cs)) return FALSE;
  // The callback attaches this object to the created handle; the return value only says whether
  // creation succeeded.
  HWND h = ::CreateWindowExA(
      cs.exStyle, cs.className, cs.name, cs.style, cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.id,
      [this](HWND hwnd) { Attach(hwnd); }, cs.lpCreateParams);
  return h != nullptr ? TRUE : FALSE;
}

BOOL CWnd::Create(const std::string& className, const std::string& name, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, className, name, style, rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  // An unattached object returns FALSE without calling the window system.
  return ::DestroyWindow(m_hWnd);
}

void CWnd::Attach(HWND hwnd) {
  m_hWnd = hwnd;
  ::SubclassWindow(hwnd, &AfxWndProc, this);
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  // The subclass is removed only when this object is the one registered, but m_hWnd is cleared and
  // PostNcDestroy runs in every case.
  if (FromHandle(h) == this) ::SubclassWindow(h, nullptr, nullptr);
  m_hWnd = nullptr;
  PostNcDestroy();
  return h;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  // Invalid handles and windows not subclassed with AfxWndProc give null, so no foreign window
  // object is cast to CWnd.
  if (!IsWindow(hwnd) || hwnd->wndProc != &AfxWndProc) return nullptr;
  return static_cast<CWnd*>(hwnd->wndObject);
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* wnd = static_cast<CWnd*>(hwnd->wndObject);
  // WM_NCDESTROY reaches neither the message table nor default processing; the object lets go of
  // the window and 0 is returned.
  if (message == WM_NCDESTROY) {
    wnd->Detach();
    return 0;
  }
  return wnd->WindowProc(message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // WM_COMMAND is decided by OnCommand alone: if unhandled, it goes to default processing without
  // a table lookup, and a handled command yields 1.
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) {
      *result = 1;
      return true;
    }
    return false;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (OnNotify(wParam, lParam, &r)) {
      *result = r;
      return true;
    }
    return false;
  }
  // Only when the item's handle maps to a framework object; otherwise WM_DRAWITEM falls through to
  // the table lookup.
  if (message == WM_DRAWITEM) {
    // Owner draw goes back to the control's own object.
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    CWnd* item = dis != nullptr ? FromHandle(dis->hwndItem) : nullptr;
    if (item != nullptr) {
      item->DrawItem(dis);
      *result = TRUE;
      return true;
    }
  }
  const MsgMapEntry* e = FindEntry(MsgKind::Message, message, 0, 0);
  if (e == nullptr) return false;
  MsgArgs args;
  args.message = message;
  args.wParam = wParam;
  args.lParam = lParam;
  // A handler returning false counts as unhandled, so default processing runs and args.result is
  // dropped.
  if (!e->fn(this, args)) return false;
  *result = args.result;
  return true;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  // A control's notification goes to the control first (reflection), then to this window.
  if (CWnd* child = FromHandle(control)) {
    LRESULT r = 0;
    // Only a child that handles the notification stops it here; CWnd's own OnChildNotify passes on
    // WM_COMMAND, so by default it reaches command routing.
    if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
  }
  return OnCmdMsg(id, CN_COMMAND, nullptr) ? TRUE : FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
  if (nmhdr == nullptr) return FALSE;
  HWND from = nmhdr->hwndFrom;
  // A notification sent by this window itself is not offered back to it.
  CWnd* child = from != m_hWnd ? FromHandle(from) : nullptr;
  if (child != nullptr && child->OnChildNotify(WM_NOTIFY, 0, lParam, result)) return TRUE;
  const MsgMapEntry* e =
      FindEntry(MsgKind::Notify, 0, nmhdr->code, static_cast<UINT>(nmhdr->idFrom));
  if (e == nullptr) return FALSE;
  MsgArgs args;
  args.message = WM_NOTIFY;
  args.lParam = lParam;
  bool handled = e->fn(this, args);
  *result = args.result;
  return handled ? TRUE : FALSE;
}

bool CWnd::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return false;
  auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
  // Reflected entries match on the code alone; lParam must be a non-null NMHDR, which OnNotify
  // checks before calling here.
  const MsgMapEntry* e = FindEntry(MsgKind::NotifyReflect, 0, nmhdr->code, 0);
  if (e == nullptr) return false;
  MsgArgs args;
  args.message = WM_NOTIFY;
  args.lParam = lParam;
  bool handled = e->fn(this, args);
  *result = args.result;
  return handled;
}

CWnd* CWnd::GetParent() const {
  return FromHandle(::GetParent(m_hWnd));
}
DWORD CWnd::GetStyle() const {
  return GetWindowStyle(m_hWnd);
}
DWORD CWnd::GetExStyle() const {
  return GetWindowExStyle(m_hWnd);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (m_hWnd == nullptr) return FALSE;
  DWORD old = GetStyle();
  DWORD style = (old & ~remove) | add;
  // Returns FALSE without touching the window when the style would not change.
  if (style == old) return FALSE;
  SetWindowStyle(m_hWnd, style);
  return TRUE;
}

void CWnd::SetWindowText(const std::string& text) {
  // Goes through the message so WM_SETTEXT handlers, such as the status bar's, see the text.
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string CWnd::GetWindowText() const {
  if (!IsWindow(m_hWnd)) return {};
  auto n = ::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0);
  // One extra byte for the terminator; the result stops at the first NUL.
  std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
  ::SendMessage(m_hWnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
  return std::string(buf.data());
}

void CWnd::GetClientRect(RECT* rect) const {
  ::GetClientRect(m_hWnd, rect);
}
void CWnd::Invalidate(BOOL erase) {
  ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
  ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::UpdateWindow() {
  ::UpdateWindow(m_hWnd);
}

BOOL CWnd::ShowWindow(int cmd) {
  if (!IsWindow(m_hWnd)) return FALSE;
  // Returns the previous visibility; any command other than SW_HIDE shows the window, and only the
  // WS_VISIBLE bit changes.
  BOOL was = (GetStyle() & WS_VISIBLE) != 0;
  DWORD style = GetStyle();
  SetWindowStyle(m_hWnd, cmd == SW_HIDE ? (style & ~WS_VISIBLE) : (style | WS_VISIBLE));
  return was;
}

BOOL CWnd::IsWindowVisible() const {
  return (GetStyle() & WS_VISIBLE) != 0;
}
int CWnd::GetDlgCtrlID() const {
  return ::GetDlgCtrlID(m_hWnd);
}
CWnd* CWnd::GetDlgItem(int id) const {
  return FromHandle(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetScrollPos(int bar) const {
  return ::GetScrollPos(m_hWnd, bar);
}

CWnd* CWnd::SetFocus() {
  return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
  return FromHandle(::GetFocus());
}
void CWnd::ClientToScreen(POINT* point) const {
  ::ClientToScreen(m_hWnd, point);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
  return ::SetTimer(m_hWnd, id, elapseMs);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
  return ::KillTimer(m_hWnd, id);
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
  // Without a modal service nothing is shown and IDOK is returned.
  if (AfxServices().modal == nullptr) return IDOK;
  return AfxServices().modal->MessageBox(m_hWnd, text, caption, type);
}

CFrameWnd* CWnd::GetParentFrame() const {
  // Walks up through FromHandle, so a parent with no framework object ends the walk with null.
  for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent())
    if (w->IsFrameWnd()) return static_cast<CFrameWnd*>(w);
  return nullptr;
}
