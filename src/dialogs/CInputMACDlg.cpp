/*
 * Runs the MAC dialog: DoDataExchange moves m_strMAC between field and member, capped at
 * kMaxChars, and OnInitDialog names the device.
 */
#include "dialogs/CInputMACDlg.h"

#include "platform/afx/CDataExchange.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CInputMACDlg, CDialog)
END_MESSAGE_MAP()

CInputMACDlg::CInputMACDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CInputMACDlg::~CInputMACDlg() = default;

void CInputMACDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_MAC, m_strMAC);
  DDV_MaxChars(pDX, m_strMAC, kMaxChars);
}

BOOL CInputMACDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowDevice(*this, m_device);
  return TRUE;
}
