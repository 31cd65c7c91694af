// The Assign Addresses dialog: a first address, mask and gateway, a preview table (device, MAC,
// address now, address after, result), a status line and the undo plan's name. It knows no
// devices: the command that shows it fills the table and is told, through the handlers below,
// when the user asks for a preview, an assignment or to close, and when its timer fires (the
// command's run keeps its pace on it while the dialog is open).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/CDialog.h"
#include "platform/afx/CIPAddressCtrl.h"
#include "res/ResourceIds.h"

class CAssignAddressesDlg : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CAssignAddressesDlg(CWnd* pParent = nullptr);
  ~CAssignAddressesDlg() override;

  enum { IDD = IDD_ASSIGN_ADDRESSES };
  static constexpr UINT_PTR TIMER_RUN = 1;
  enum Column { COLUMN_DEVICE, COLUMN_MAC, COLUMN_NOW, COLUMN_AFTER, COLUMN_RESULT };
  using Row = std::array<std::string, 5>;

  // The fields as the dialog opens ("" leaves a field blank).
  std::string m_strFirst;
  std::string m_strMask;
  std::string m_strGateway;

  // What the command does. onClose: false keeps the dialog open (a run was stopped instead).
  std::function<void()> m_onPreview;
  std::function<void()> m_onAssign;
  std::function<void()> m_onTimer;
  std::function<bool()> m_onClose;

  // The three fields, first octet highest; false when the first address or the mask is blank
  // (a blank gateway is 0: none).
  bool GetAddresses(DWORD& first, DWORD& mask, DWORD& gateway);
  void ShowRows(const std::vector<Row>& rows);
  void ShowCell(int row, Column column, const std::string& text);
  void ShowStatus(const std::string& text);
  void ShowUndoFile(const std::string& text);
  // While a run sends and checks: the fields, Preview and Assign are disabled.
  void SetRunning(bool running);
  // After a run: Assign stays disabled (a new assignment is a new dialog).
  void SetAssigned();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnTimer(UINT_PTR nIDEvent);
  void OnPreview();
  void OnAssign();

 private:
  void Enable(int id, bool enabled);

  CIPAddressCtrl m_ctlFirst;
  CIPAddressCtrl m_ctlMask;
  CIPAddressCtrl m_ctlGateway;
  bool m_bAssigned = false;
};
