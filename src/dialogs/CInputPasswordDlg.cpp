#include "dialogs/CInputPasswordDlg.h"

#include "platform/afx/CDataExchange.h"
#include "platform/system/SecretProcess.h"
#include "platform/system/SecureWipe.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CInputPasswordDlg, CDialog)
END_MESSAGE_MAP()

CInputPasswordDlg::CInputPasswordDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  // Before the first key: the field's copies in Qt and the allocator are beyond any wipe.
  KeepSecretsOutOfCoreDumps();
}

CInputPasswordDlg::~CInputPasswordDlg() {
  // Still open (the owner went while the dialog was up): empty the field first, which wipes it.
  if (m_hWnd != nullptr) ::SendMessage(::GetDlgItem(m_hWnd, IDC_PASSWORD), WM_SETTEXT, 0, 0);
  SecureWipe(m_strPassword);
}

void CInputPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
  DDV_MaxChars(pDX, m_strPassword, kMaxChars);
}

BOOL CInputPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowDevice(*this, m_device);
  return TRUE;
}
