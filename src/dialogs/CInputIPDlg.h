// The IP settings dialog: the device's IP address, subnet mask and gateway in three IP
// address controls, pre-filled from the list's texts; after Confirm the new values, first
// octet first, and one flag per value that says whether it differs from the one given.
//
// Confirm is refused, with a message and the caret in the first blank field, while a field of
// any of the three addresses is blank: a blank field would go out as 0. When a value changed,
// the caller's check (m_checkValues) may refuse the values, with its message, or ask whether
// to go on; either way the dialog stays open for correction unless the user says yes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/DeviceCaption.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CIPAddressCtrl.h"
#include "res/ResourceIds.h"

class CInputIPDlg : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CInputIPDlg(CWnd* pParent = nullptr);
  ~CInputIPDlg() override;

  enum { IDD = IDD_IP };

  std::string m_strIP;
  BYTE m_newIP[4];
  CIPAddressCtrl m_ctlIP;
  CIPAddressCtrl m_ctlMask;
  CIPAddressCtrl m_ctlGateway;
  BYTE m_oldIP[4];
  BYTE m_oldMask[4];
  BYTE m_oldGateway[4];
  BYTE m_newMask[4];
  std::string m_strMask;
  std::string m_strGateway;
  BYTE m_newGateway[4];
  std::int32_t m_bIPChanged;
  std::int32_t m_bMaskChanged;
  std::int32_t m_bGatewayChanged;
  // The device it changes, shown on the dialog's first lines and in its title.
  DeviceCaption m_device;

  // What the caller says of new values (host order, first octet highest) before the dialog
  // closes: accept them, refuse them (message; the focus goes to field), or ask the message
  // as a yes/no question (no: back to field).
  struct Verdict {
    enum class Kind { Accept, Refuse, Ask };
    Kind kind = Kind::Accept;
    std::string message;
    int field = IDC_IP;
  };
  std::function<Verdict(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway)> m_checkValues;

  BOOL OnInitDialog() override;

  // Up to four octets from a dotted text: "."-separated tokens (runs of dots count as one),
  // each read as atoi does and cut to its low eight bits. Octets the text does not supply
  // are 0.
  static void ParseOctets(const std::string& text, BYTE octets[4]);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  // False, with its message and the caret in its first blank field, when a control has one.
  bool AllFieldsFilled();
  bool Accepted();
};
