/*
 * Runs the IP settings dialog. OnInitDialog parses the three given texts into the old octets and
 * shows them in the controls, so the old octets are exactly what the user started from. OnOK
 * refuses while any field is blank, then reads the controls back into the new octets and sets each
 * changed flag by comparing new with old. Only after that does it ask the caller's check, which
 * runs only when a flag is set.
 */
#include "dialogs/CInputIPDlg.h"

#include <climits>

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "res/ResourceIds.h"

namespace {

// atoi: leading blanks, an optional sign, the digits up to the first other character; 0
// without digits. Out of range saturates instead of being undefined.
int Atoi(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  long long value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    // Clamping at INT_MAX + 1 keeps value bounded for any number of digits and lets "-2147483648"
    // come back as INT_MIN, while the positive side is cut to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Octet 0 takes the top byte: 0x0A000005 gives 10, 0, 0, 5.
void SplitAddress(DWORD address, BYTE octets[4]) {
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<BYTE>(address >> (8 * (3 - i)));
}

std::uint32_t HostOrder(const BYTE octets[4]) {
  return static_cast<std::uint32_t>(MAKEIPADDRESS(octets[0], octets[1], octets[2], octets[3]));
}

// Gives 1 or 0 rather than bool, to match the int32 changed flags.
std::int32_t Differs(const BYTE a[4], const BYTE b[4]) {
  for (int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return 1;
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CInputIPDlg, CDialog)
END_MESSAGE_MAP()

// The parsed octets start at zero as well: a text with fewer than four numbers must not leave
// values behind that nobody set.
CInputIPDlg::CInputIPDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_newIP{},
      m_oldIP{},
      m_oldMask{},
      m_oldGateway{},
      m_newMask{},
      m_newGateway{},
      m_bIPChanged(0),
      m_bMaskChanged(0),
      m_bGatewayChanged(0) {}

CInputIPDlg::~CInputIPDlg() = default;

void CInputIPDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IP, m_ctlIP);
  DDX_Control(pDX, IDC_MASK, m_ctlMask);
  DDX_Control(pDX, IDC_GATEWAY, m_ctlGateway);
}

// Zeroing first means "10.1" yields 10, 1, 0, 0. Each token is cut to its low byte: "300" gives 44
// and "-1" gives 255. Setting pos to end carries npos into the next search, which then ends the
// loop.
void CInputIPDlg::ParseOctets(const std::string& text, BYTE octets[4]) {
  for (int i = 0; i < 4; ++i) octets[i] = 0;
  int taken = 0;
  std::size_t pos = 0;
  while (taken < 4) {
    pos = text.find_first_not_of('.', pos);
    if (pos == std::string::npos) break;  // the first empty token ends the split
    std::size_t end = text.find('.', pos);
    std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    octets[taken++] = static_cast<BYTE>(static_cast<unsigned>(Atoi(token.c_str())) & 0xFFu);
    pos = end;
  }
}

BOOL CInputIPDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  struct Field {
    const std::string& text;
    BYTE* octets;
    CIPAddressCtrl& control;
  };
  // Each text is parsed into its old octets, which OnOK later treats as the unchanged values.
  const Field fields[] = {{m_strIP, m_oldIP, m_ctlIP},
                          {m_strMask, m_oldMask, m_ctlMask},
                          {m_strGateway, m_oldGateway, m_ctlGateway}};
  for (const Field& f : fields) {
    ParseOctets(f.text, f.octets);
    f.control.SetAddress(
        static_cast<DWORD>(MAKEIPADDRESS(f.octets[0], f.octets[1], f.octets[2], f.octets[3])));
  }
  ShowDevice(*this, m_device);
  return TRUE;
}

bool CInputIPDlg::AllFieldsFilled() {
  const struct {
    CIPAddressCtrl& control;
    UINT message;
  } addresses[] = {{m_ctlIP, IDS_IP_INCOMPLETE},
                   {m_ctlMask, IDS_MASK_INCOMPLETE},
                   {m_ctlGateway, IDS_GATEWAY_INCOMPLETE}};
  for (const auto& a : addresses) {
    DWORD ignored = 0;
    // Four means every field of the control holds a number; anything less is refused.
    if (a.control.GetAddress(ignored) == 4) continue;
    AfxMessageBox(AfxLoadString(a.message), MB_ICONEXCLAMATION);
    // The control's text has its four fields joined by ".", a blank one empty.
    const std::string text = a.control.GetWindowText();
    WORD field = 0;
    // Finds the first empty field: for "10..0.5" the second token is empty and field stops at 1;
    // with none empty it reaches 4 and the caret goes to field 0.
    for (std::size_t at = 0, end = 0; field < 4; ++field, at = end + 1) {
      end = text.find('.', at);
      if (end == std::string::npos) end = text.size();
      if (end == at) break;
    }
    a.control.SetFieldFocus(field < 4 ? field : 0);
    return false;
  }
  return true;
}

bool CInputIPDlg::Accepted() {
  // With nothing changed, or no check set, the dialog closes without asking.
  if (!(m_bIPChanged || m_bMaskChanged || m_bGatewayChanged) || !m_checkValues) return true;
  const Verdict verdict =
      m_checkValues(HostOrder(m_newIP), HostOrder(m_newMask), HostOrder(m_newGateway));
  bool accepted = true;
  switch (verdict.kind) {
    case Verdict::Kind::Accept:
      return true;
    case Verdict::Kind::Refuse:
      AfxMessageBox(verdict.message, MB_ICONEXCLAMATION);
      accepted = false;
      break;
    case Verdict::Kind::Ask:
      accepted = AfxMessageBox(verdict.message, MB_YESNO | MB_ICONQUESTION) == IDYES;
      break;
  }
  // Both a refusal and a No keep the dialog open, with focus on the field the verdict names when
  // that control exists.
  if (!accepted)
    if (HWND field = ::GetDlgItem(m_hWnd, verdict.field)) ::SetFocus(field);
  return accepted;
}

void CInputIPDlg::OnOK() {
  // The flags and new octets must be filled in before Accepted, which reads both.
  if (!AllFieldsFilled()) return;
  DWORD address = 0;
  m_ctlIP.GetAddress(address);
  SplitAddress(address, m_newIP);
  m_ctlMask.GetAddress(address);
  SplitAddress(address, m_newMask);
  m_ctlGateway.GetAddress(address);
  SplitAddress(address, m_newGateway);
  m_bIPChanged = Differs(m_newIP, m_oldIP);
  m_bMaskChanged = Differs(m_newMask, m_oldMask);
  m_bGatewayChanged = Differs(m_newGateway, m_oldGateway);
  if (!Accepted()) return;
  CDialog::OnOK();
}
