/*
 * Runs a dialog built from a template in the resource table. CreateDialogWindow makes a top-level
 * window and one child control per template item, scaled from dialog units by the base units, then
 * sends WM_INITDIALOG and focuses the first tab stop. DoModal hands the whole run to the modal
 * driver from AfxServices. OK, Cancel and the close box go through PressButton as BN_CLICKED
 * commands. EndDialog only records the result and calls m_onEnd, so the window stays until
 * DestroyDialogWindow. UpdateData runs DoDataExchange in either direction, and OnOK ends the
 * dialog only when saving and validating succeeds.
 */
#include "CDialog.h"

#include "CDataExchange.h"
#include "CWinApp.h"
#include "platform/controls/ButtonControl.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/StandardControls.h"
#include "platform/system/Resources.h"
#include "platform/system/Services.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_CLOSE, HandleClose)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // Destroys the window if one still exists, which also gives focus back to the window that had it
  // before creation.
  DestroyDialogWindow();
}

INT_PTR CDialog::DoModal() {
  // Returns -1 when a window already exists or the template id is not in the resource table.
  // Returns IDCANCEL when no modal driver is installed, as if the user had cancelled.
  if (m_hWnd != nullptr || GetDialogTemplate() == nullptr) return -1;
  ModalDriver* driver = AfxServices().modal;
  if (driver == nullptr) return IDCANCEL;
  return driver->RunModalDialog(*this);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // UpdateData(TRUE) copies the control values into members, and on a failed validation the dialog
  // stays open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
  // Ending does not destroy the window; whoever runs the dialog decides when to call
  // DestroyDialogWindow. m_bEnded also stops CreateDialogWindow from setting focus when
  // OnInitDialog has already ended the dialog.
  m_nModalResult = result;
  m_bEnded = true;
  if (m_onEnd) m_onEnd(result);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  // Failure is reported only through dx.Failed(), so a DoDataExchange that never marks a failure
  // always gives TRUE.
  return dx.Failed() ? FALSE : TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only clicks are commands; an edit's change notification from a control whose id happens
  // to be a command's must not run that command.
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  return OnInitDialog();
}

LRESULT CDialog::HandleClose(WPARAM, LPARAM) {
  // The close box does what Cancel does.
  PressButton(IDCANCEL);
  return 0;
}

void CDialog::PressButton(int id) {
  // The control handle is null when no child has that id; the command is still sent and routed
  // through OnCommand.
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
}

const DialogTemplate* CDialog::GetDialogTemplate() const {
  // The table is searched on every call; the result points into the table's map and is null when
  // the id is absent.
  const auto& dialogs = ResourceTable::Get().dialogs;
  auto it = dialogs.find(m_nIDTemplate);
  return it == dialogs.end() ? nullptr : &it->second;
}

HWND CDialog::GetOwnerWindow() const {
  // The owner is the given parent's window, else the application's main window, else null.
  if (m_pParentWnd != nullptr) return m_pParentWnd->m_hWnd;
  CWnd* main = AfxGetMainWnd();
  return main != nullptr ? main->m_hWnd : nullptr;
}

RECT CDialog::MapDialogRect(const RECT& units) const {
  // Rounded to the nearest pixel, halves away from zero.
  auto mulDiv = [](LONG v, LONG mul, LONG div) {
    // The product is taken in 64 bits so that a unit value times the base cannot overflow LONG.
    // Doubling both sides turns round-half-away-from-zero into plain integer division: v=1, mul=6,
    // div=4 gives (12+4)/8 = 2 for 1.5, and v=-1 gives -2.
    long long p = static_cast<long long>(v) * mul;
    return static_cast<LONG>(p >= 0 ? (2 * p + div) / (2 * div) : -((-2 * p + div) / (2 * div)));
  };
  // Horizontal units are quarters of the base width and vertical units are eighths of the base
  // height. With base units 8x16, x(10) = (160+4)/8 = 20 and y(10) = (320+8)/16 = 20.
  auto x = [&](LONG v) { return mulDiv(v, m_baseUnits.cx, 4); };
  auto y = [&](LONG v) { return mulDiv(v, m_baseUnits.cy, 8); };
  return RECT{x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

BOOL CDialog::CreateDialogWindow(SIZE baseUnits) {
  const DialogTemplate* tmpl = GetDialogTemplate();
  if (tmpl == nullptr || m_hWnd != nullptr) return FALSE;
  // The standard controls and the list view (a dialog's table) alike.
  InitCommonControls();
  // Non-positive base units select the default font's average character width and height.
  if (baseUnits.cx <= 0 || baseUnits.cy <= 0) {
    TEXTMETRIC tm = FontMetrics(nullptr);
    baseUnits = SIZE{tm.tmAveCharWidth, tm.tmHeight};
  }
  m_baseUnits = baseUnits;
  m_controls.clear();  // left from a window that someone else destroyed
  // Resets the end state so that a reopened dialog starts not ended, with -1 as its result until
  // EndDialog runs.
  m_bEnded = false;
  m_nModalResult = -1;
  // Remembered so that DestroyDialogWindow can give focus back.
  m_hWndFocusBefore = ::GetFocus();

  // The template's size in dialog units becomes the window size in pixels.
  RECT client = MapDialogRect(RECT{0, 0, tmpl->width, tmpl->height});
  // A top-level window: its owner is kept apart, so the owner's child lookups never see it.
  if (::CreateWindowExA(0, "Dialog", tmpl->title, tmpl->style & ~WS_CHILD, 0, 0, client.right,
                        client.bottom, nullptr, 0, [this](HWND hwnd) { Attach(hwnd); }) == nullptr)
    return FALSE;
  // Each item becomes a child whose control id is the item's id. Items that fail to create are
  // left out of m_controls, so tab order and the Enter lookup never see them.
  for (const DialogItemTemplate& item : tmpl->items) {
    RECT r = MapDialogRect(item.rect);
    HWND control = ::CreateWindowExA(
        0, item.className, item.text, item.style | WS_CHILD | WS_VISIBLE, r.left, r.top,
        r.right - r.left, r.bottom - r.top, m_hWnd, static_cast<UINT>(item.id));
    if (control != nullptr) m_controls.push_back(control);
  }
  // With null, the search starts past the last control and wraps around, giving the first tab stop
  // in template order.
  HWND first = GetNextDlgTabItem(nullptr);
  // Focus moves to the first tab stop only if OnInitDialog returns nonzero and the dialog was not
  // ended during initialization.
  if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) != FALSE && first != nullptr &&
      !m_bEnded)
    ::SetFocus(first);
  return TRUE;
}

void CDialog::DestroyDialogWindow() {
  if (m_hWnd == nullptr) return;
  ::DestroyWindow(m_hWnd);
  m_controls.clear();
  // Focus goes back to the window that had it before creation, but only if that window still
  // exists.
  if (IsWindow(m_hWndFocusBefore)) ::SetFocus(m_hWndFocusBefore);
  m_hWndFocusBefore = nullptr;
}

bool CDialog::IsTabStop(HWND control) const {
  DWORD style = GetWindowStyle(control);
  return (style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

// Walks m_controls in template order from the given control, wrapping around, and returns the
// first tab stop. For controls A, B, C where only A and C are tab stops, going forward from C
// gives A and going back from A gives C. An unknown or null control gives the first tab stop going
// forward or the last going back, and the result is null when no control is a tab stop.
HWND CDialog::GetNextDlgTabItem(HWND control, BOOL previous) const {
  const int count = static_cast<int>(m_controls.size());
  if (count == 0) return nullptr;
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (m_controls[static_cast<size_t>(i)] == control) at = i;
  const int step = previous ? -1 : 1;
  if (at < 0) at = previous ? 0 : count - 1;
  for (int n = 1; n <= count; ++n) {
    // The second modulo keeps the index non-negative when stepping back past 0, because % of a
    // negative number is negative in C++.
    HWND candidate = m_controls[static_cast<size_t>(((at + step * n) % count + count) % count)];
    if (IsTabStop(candidate)) return candidate;
  }
  return nullptr;
}

BOOL CDialog::IsDialogMessage(const MSG& msg) {
  // Only key-downs are handled, and only while the window exists; TRUE means the key was consumed.
  if (m_hWnd == nullptr || msg.message != WM_KEYDOWN) return FALSE;
  HWND focus = ::GetFocus();
  switch (msg.wParam) {
    case VK_RETURN: {
      // Enter clicks a focused push button that belongs to this dialog, else the first default
      // push button in m_controls, else sends IDOK.
      if (ButtonControl::IsPushButton(focus) && ::GetParent(focus) == m_hWnd) {
        ::SendMessage(focus, BM_CLICK, 0, 0);
        return TRUE;
      }
      for (HWND control : m_controls) {
        if (ButtonControl::IsDefaultPushButton(control)) {
          ::SendMessage(control, BM_CLICK, 0, 0);
          return TRUE;
        }
      }
      PressButton(IDOK);
      return TRUE;
    }
    case VK_ESCAPE:
      PressButton(IDCANCEL);
      return TRUE;
    case VK_TAB: {
      // A nonzero lParam moves focus backwards.
      HWND next = GetNextDlgTabItem(focus, msg.lParam != 0 ? TRUE : FALSE);
      if (next != nullptr) ::SetFocus(next);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
