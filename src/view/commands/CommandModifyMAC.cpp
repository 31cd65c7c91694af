// Modify MAC: for every chosen device the MAC dialog and a password prompt, then one set-MAC
// datagram that names the device by its current IP address; so no chosen device may share
// its address with another row. A MAC left as it was sends nothing. Cancel in the MAC dialog
// ends the walk; what was sent before is still checked by the re-scan.
#include <cstring>

#include "dialogs/CInputMACDlg.h"
#include "platform/afx/CWinApp.h"
#include "protocol/AddressText.h"
#include "protocol/TypedAddress.h"
#include "view/CTarvexView.h"
#include "view/commands/CommandSupport.h"

void CTarvexView::OnModifyMAC() {
  CommandSupport command(*this);
  if (!command.TargetsDistinct(CommandSupport::NamedBy::Ip, DEVICE_CMD_SET_MAC)) return;
  command.ForEachChosen([&](const CommandSupport::Chosen& chosen) {
    const CommandSupport::Target& target = chosen.target;
    // A device that cannot be reached is not asked about.
    if (!command.Reachable(target, DEVICE_CMD_SET_MAC)) return CommandSupport::Next::Device;

    CInputMACDlg mac;
    mac.m_strMAC = MACAddressText(target.mac);
    mac.m_device = CommandSupport::CaptionOf(target);
    BYTE newMac[6] = {};
    for (;;) {
      if (mac.DoModal() != IDOK) return CommandSupport::Next::EndCommand;
      if (ParseTypedMACAddress(mac.m_strMAC, newMac)) break;
      // Back to the dialog with the typed text, for correction.
      AfxMessageBox(kTypedMACAddressForm, MB_ICONEXCLAMATION);
    }
    if (std::memcmp(newMac, target.mac, 6) == 0) return CommandSupport::Next::Device;

    std::vector<DEVICE_PACKET> datagrams{MakeSetMacCommand(target.ip, newMac, {})};
    if (command.SendWithPassword(datagrams, target) == 0) return CommandSupport::Next::Device;
    ExpectedChange change = ExpectedChange::Of(ChangeKind::Mac, target);
    std::memcpy(change.mac, newMac, 6);
    command.Expect(change);
    return CommandSupport::Next::Device;
  });
  if (command.SentAny()) command.FinishDeviceChange();
}
