// The MAC dialog: one field, pre-filled with the device's MAC text; letters typed become
// capitals, text placed on opening is kept as it is; at most 17 characters. The focus starts
// in the field, its text selected: Enter confirms what is there, typing replaces it.
#pragma once

#include <string>

#include "dialogs/DeviceCaption.h"
#include "platform/afx/CDialog.h"
#include "res/ResourceIds.h"

class CInputMACDlg : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CInputMACDlg(CWnd* pParent = nullptr);
  ~CInputMACDlg() override;

  enum { IDD = IDD_MAC };
  static constexpr int kMaxChars = 17;

  std::string m_strMAC;

  // The device it is for, shown on the dialog's first lines and in its title.
  DeviceCaption m_device;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
