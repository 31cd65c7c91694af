// Modify IP: for every chosen device the IP settings dialog, then one password prompt and one
// set-address datagram for each value that was changed, each with that password. New settings
// that would put the device where nothing reaches it are refused in the dialog. The list is
// emptied and scanned again 2000 ms later when anything was sent; the scan checks the change.
#include <cstring>

#include "dialogs/CInputIPDlg.h"
#include "platform/system/Resources.h"
#include "protocol/AddressRules.h"
#include "protocol/AddressText.h"
#include "res/ResourceIds.h"
#include "text/Placeholders.h"
#include "view/CTarvexView.h"
#include "view/commands/CommandSupport.h"

namespace {

// The address rules: a device address the new mask makes unusable, or a mask that is none,
// is refused; a gateway outside the new network is asked about (0.0.0.0: no gateway).
CInputIPDlg::Verdict CheckNewSettings(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway) {
  using Verdict = CInputIPDlg::Verdict;
  const AddressProblem problem = CheckDeviceAddress(ip, mask);
  if (problem != AddressProblem::None) {
    const bool maskAtFault =
        problem == AddressProblem::MaskNotContiguous || problem == AddressProblem::ZeroMask;
    return Verdict{Verdict::Kind::Refuse,
                   FillPlaceholders(AfxLoadString(IDS_ADDRESS_REFUSED),
                                    {AddressProblemText(problem, ip, mask)}),
                   maskAtFault ? IDC_MASK : IDC_IP};
  }
  if (GatewayOutsideNetwork(ip, mask, gateway))
    return Verdict{Verdict::Kind::Ask,
                   FillPlaceholders(AfxLoadString(IDS_GATEWAY_OUTSIDE_ASK),
                                    {GatewayOutsideText(ip, mask, gateway)}),
                   IDC_GATEWAY};
  return Verdict{};
}

}  // namespace

void CTarvexView::OnModifyIP() {
  CommandSupport command(*this);
  if (!command.TargetsDistinct(CommandSupport::NamedBy::Mac, DEVICE_CMD_SET_IP)) return;
  CInputIPDlg dlg;
  dlg.m_checkValues = CheckNewSettings;
  command.ForEachChosen([&](const CommandSupport::Chosen& chosen) {
    const CommandSupport::Target& target = chosen.target;
    // A device that cannot be reached is not asked about.
    if (!command.Reachable(target, DEVICE_CMD_SET_IP)) return CommandSupport::Next::Device;
    dlg.m_strIP = IPAddressText(target.ip);
    dlg.m_strMask = IPAddressText(target.mask);
    dlg.m_strGateway = IPAddressText(target.gateway);
    dlg.m_device = CommandSupport::CaptionOf(target);
    if (dlg.DoModal() != IDOK) return CommandSupport::Next::Device;

    const struct {
      std::int32_t changed;
      BYTE command;
    } settings[] = {{dlg.m_bIPChanged, DEVICE_CMD_SET_IP},
                    {dlg.m_bMaskChanged, DEVICE_CMD_SET_MASK},
                    {dlg.m_bGatewayChanged, DEVICE_CMD_SET_GATEWAY}};
    std::vector<DEVICE_PACKET> datagrams;
    std::vector<BYTE> commands;
    for (const auto& setting : settings) {
      if (!setting.changed) continue;
      datagrams.push_back(MakeSetAddressCommand(setting.command, dlg.m_newIP, dlg.m_newMask,
                                                dlg.m_newGateway, target.mac, {}));
      commands.push_back(setting.command);
    }
    if (datagrams.empty()) return CommandSupport::Next::Device;
    const std::size_t sent = command.SendWithPassword(datagrams, target);
    if (sent == 0) return CommandSupport::Next::Device;

    // Each datagram sets its own value only: what went is what the device should show.
    ExpectedChange change = ExpectedChange::Of(ChangeKind::Address, target);
    for (std::size_t i = 0; i < sent; ++i) {
      if (commands[i] == DEVICE_CMD_SET_IP) std::memcpy(change.ip, dlg.m_newIP, 4);
      if (commands[i] == DEVICE_CMD_SET_MASK) std::memcpy(change.mask, dlg.m_newMask, 4);
      if (commands[i] == DEVICE_CMD_SET_GATEWAY) std::memcpy(change.gateway, dlg.m_newGateway, 4);
    }
    command.Expect(change);
    return CommandSupport::Next::Device;
  });
  if (command.SentAny()) command.FinishAddressChange();
}
