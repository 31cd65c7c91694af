/*
 * Shows a dialog for giving devices new addresses: a first address, mask and gateway, a table of
 * devices, a status line and an undo-file line. The buttons, the run timer and closing forward to
 * callbacks set by the owner; the dialog itself only fills controls and enables or disables them.
 * SetRunning greys the inputs during a run, and once SetAssigned is called they stay grey, leaving
 * only closing.
 */
#include "dialogs/CAssignAddressesDlg.h"

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CListView.h"
#include "platform/system/Resources.h"

namespace {

// "10.0.0.5" in MAKEIPADDRESS order; false for anything else.
bool ParseDotted(const std::string& text, DWORD& address) {
  unsigned parts[4] = {};
  int part = 0;
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + static_cast<unsigned>(c - '0');
      if (parts[part] > 255) return false;
      digit = true;
    } else if (c == '.' && digit && part < 3) {
      ++part;
      digit = false;
    } else {
      return false;
    }
  }
  if (part != 3 || !digit) return false;
  address = static_cast<DWORD>(MAKEIPADDRESS(parts[0], parts[1], parts[2], parts[3]));
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAssignAddressesDlg, CDialog)
ON_WM_TIMER()
ON_COMMAND(IDC_ASSIGN_PREVIEW, OnPreview)
ON_COMMAND(IDC_ASSIGN_SEND, OnAssign)
END_MESSAGE_MAP()

CAssignAddressesDlg::CAssignAddressesDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CAssignAddressesDlg::~CAssignAddressesDlg() = default;

void CAssignAddressesDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ASSIGN_FIRST, m_ctlFirst);
  DDX_Control(pDX, IDC_ASSIGN_MASK, m_ctlMask);
  DDX_Control(pDX, IDC_ASSIGN_GATEWAY, m_ctlGateway);
}

BOOL CAssignAddressesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Reset on every opening, so Assign starts enabled.
  m_bAssigned = false;
  const std::pair<const std::string*, CIPAddressCtrl*> fields[] = {
      {&m_strFirst, &m_ctlFirst}, {&m_strMask, &m_ctlMask}, {&m_strGateway, &m_ctlGateway}};
  for (const auto& [text, control] : fields) {
    DWORD address = 0;
    // A text that does not parse, an empty one included, leaves its control blank.
    if (ParseDotted(*text, address)) control->SetAddress(address);
  }
  CListCtrl list(::GetDlgItem(m_hWnd, IDC_ASSIGN_LIST));
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Never shown: the name a screen reader gives the table.
  ::SendMessage(list.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Devices and addresses"));
  const std::pair<UINT, int> columns[] = {{IDS_ASSIGN_DEVICE, 110},
                                          {IDS_ASSIGN_MAC, 110},
                                          {IDS_ASSIGN_NOW, 100},
                                          {IDS_ASSIGN_AFTER, 100},
                                          {IDS_ASSIGN_RESULT, 260}};
  int c = 0;
  // Column k here receives element k of each Row in ShowRows.
  for (const auto& [heading, width] : columns)
    list.InsertColumn(c++, AfxLoadString(heading), LVCFMT_LEFT, width);
  return TRUE;
}

bool CAssignAddressesDlg::GetAddresses(DWORD& first, DWORD& mask, DWORD& gateway) {
  // A blank first address or mask returns false with none of the outputs written.
  if (m_ctlFirst.IsBlank() || m_ctlMask.IsBlank()) return false;
  m_ctlFirst.GetAddress(first);
  m_ctlMask.GetAddress(mask);
  // No gateway is a setting of its own: the devices then reach only their own network.
  gateway = 0;
  if (!m_ctlGateway.IsBlank()) m_ctlGateway.GetAddress(gateway);
  return true;
}

void CAssignAddressesDlg::ShowRows(const std::vector<Row>& rows) {
  CListCtrl list(::GetDlgItem(m_hWnd, IDC_ASSIGN_LIST));
  list.DeleteAllItems();
  int index = 0;
  for (const Row& row : rows) {
    // Element 0 is the item text; the others become the later columns.
    const int item = list.InsertItem(index++, row[0], 0);
    for (int column = 1; column < static_cast<int>(row.size()); ++column)
      list.SetItemText(item, column, row[static_cast<std::size_t>(column)]);
  }
}

void CAssignAddressesDlg::ShowCell(int row, Column column, const std::string& text) {
  CListCtrl(::GetDlgItem(m_hWnd, IDC_ASSIGN_LIST)).SetItemText(row, column, text);
}

void CAssignAddressesDlg::ShowStatus(const std::string& text) {
  ::SendMessage(::GetDlgItem(m_hWnd, IDC_ASSIGN_STATUS), WM_SETTEXT, 0,
                reinterpret_cast<LPARAM>(text.c_str()));
}

void CAssignAddressesDlg::ShowUndoFile(const std::string& text) {
  ::SendMessage(::GetDlgItem(m_hWnd, IDC_ASSIGN_UNDO), WM_SETTEXT, 0,
                reinterpret_cast<LPARAM>(text.c_str()));
}

void CAssignAddressesDlg::Enable(int id, bool enabled) {
  HWND control = ::GetDlgItem(m_hWnd, id);
  if (control == nullptr) return;
  const DWORD style = GetWindowStyle(control);
  // Toggles the WS_DISABLED bit in the window style directly.
  SetWindowStyle(control, enabled ? style & ~static_cast<DWORD>(WS_DISABLED) : style | WS_DISABLED);
}

void CAssignAddressesDlg::SetRunning(bool running) {
  // While running, the address fields and Preview are grey; Send is enabled only when not running
  // and nothing was assigned yet.
  for (int id : {IDC_ASSIGN_FIRST, IDC_ASSIGN_MASK, IDC_ASSIGN_GATEWAY, IDC_ASSIGN_PREVIEW})
    Enable(id, !running);
  Enable(IDC_ASSIGN_SEND, !running && !m_bAssigned);
  // After an assignment the inputs and Preview stay grey even when the run has stopped.
  if (!running && m_bAssigned) {
    Enable(IDC_ASSIGN_PREVIEW, false);
    for (int id : {IDC_ASSIGN_FIRST, IDC_ASSIGN_MASK, IDC_ASSIGN_GATEWAY}) Enable(id, false);
  }
  // The focus leaves a control that went grey for Close, where Enter and Escape both close.
  const HWND focus = ::GetFocus();
  // Focus also moves when nothing holds it.
  if (focus == nullptr || (GetWindowStyle(focus) & WS_DISABLED) != 0)
    ::SetFocus(::GetDlgItem(m_hWnd, IDCANCEL));
}

void CAssignAddressesDlg::SetAssigned() {
  m_bAssigned = true;
  SetRunning(false);
}

void CAssignAddressesDlg::OnTimer(UINT_PTR nIDEvent) {
  // Other timer ids are ignored, as is an empty callback.
  if (nIDEvent == TIMER_RUN && m_onTimer) m_onTimer();
}

void CAssignAddressesDlg::OnPreview() {
  if (m_onPreview) m_onPreview();
}

void CAssignAddressesDlg::OnAssign() {
  if (m_onAssign) m_onAssign();
}

void CAssignAddressesDlg::OnCancel() {
  // A close callback returning false keeps the dialog open with its timer running; otherwise the
  // timer is stopped before the dialog closes.
  if (m_onClose && !m_onClose()) return;
  KillTimer(TIMER_RUN);
  CDialog::OnCancel();
}
