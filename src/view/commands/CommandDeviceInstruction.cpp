// Soft Reset and Update Firmware: for every chosen device a password prompt and one datagram
// that names the device by its MAC address; the two differ only in the command byte and in
// what the re-scan looks for (the device answering again; its firmware-update mode).
#include "view/CTarvexView.h"
#include "view/commands/CommandSupport.h"

namespace {

void SendInstruction(CTarvexView& view, BYTE instruction) {
  CommandSupport command(view);
  if (!command.TargetsDistinct(CommandSupport::NamedBy::Mac, instruction)) return;
  command.ForEachChosen([&](const CommandSupport::Chosen& chosen) {
    const CommandSupport::Target& target = chosen.target;
    // A device that cannot be reached is not asked about.
    if (!command.Reachable(target, instruction)) return CommandSupport::Next::Device;
    std::vector<DEVICE_PACKET> datagrams{MakeDeviceCommand(instruction, target.mac, {})};
    if (command.SendWithPassword(datagrams, target) == 0) return CommandSupport::Next::Device;
    command.Expect(ExpectedChange::Of(
        instruction == DEVICE_CMD_SOFT_RESET ? ChangeKind::Reset : ChangeKind::Firmware, target));
    return CommandSupport::Next::Device;
  });
  if (command.SentAny()) command.FinishDeviceChange();
}

}  // namespace

void CTarvexView::OnSoftReset() {
  SendInstruction(*this, DEVICE_CMD_SOFT_RESET);
}

void CTarvexView::OnUpdateFirmware() {
  SendInstruction(*this, DEVICE_CMD_FIRMWARE_UPDATE);
}
