// The password dialog: one masked field, empty every time, at most 8 bytes of UTF-8 (never a
// split character). The password lives only in this object: its member and the field's text
// are wiped when the object goes. Making one makes the process non-dumpable for good
// (KeepSecretsOutOfCoreDumps), before anything is typed.
#pragma once

#include <string>

#include "dialogs/DeviceCaption.h"
#include "platform/afx/CDialog.h"
#include "res/ResourceIds.h"

class CInputPasswordDlg : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CInputPasswordDlg(CWnd* pParent = nullptr);
  ~CInputPasswordDlg() override;

  enum { IDD = IDD_PASSWORD };
  static constexpr int kMaxChars = 8;

  std::string m_strPassword;

  // The device it is for, shown on the dialog's first lines and in its title.
  DeviceCaption m_device;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
