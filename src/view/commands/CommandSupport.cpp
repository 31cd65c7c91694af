#include "view/commands/CommandSupport.h"

#include "platform/afx/CWinApp.h"
#include "platform/system/Services.h"
#include "protocol/AddressText.h"

std::string CommandSupport::CellText(int row, int column) {
  return m_view.GetListCtrl().GetItemText(row, column);
}

CommandSupport::Target CommandSupport::TargetOf(int row) {
  Target target;
  target.name = CellText(row, 0);
  const std::string ip = CellText(row, COLUMN_IP);
  const std::string mac = CellText(row, COLUMN_MAC);
  target.label = target.name + " (" + ip + ", " + mac + ")";
  ReadIPAddressText(ip, target.ip);
  ReadIPAddressText(CellText(row, COLUMN_MASK), target.mask);
  ReadIPAddressText(CellText(row, COLUMN_GATEWAY), target.gateway);
  ReadMACAddressText(mac, target.mac);
  target.version = CellText(row, 5);
  if (const CDeviceRecord* device = m_view.RowDevice(row)) target.model = device->Model();
  target.heardBy = m_view.Engine().HeardBy(m_view.RowDevice(row));
  return target;
}

bool CommandSupport::Reachable(const Target& target) {
  const DeviceEngine::Route route = m_view.Engine().RouteTo(target);
  if (route.interfaceIndex >= 0) return true;
  AfxMessageBox(route.why, MB_ICONEXCLAMATION);
  return false;
}

bool CommandSupport::EnsureSocket() {
  return m_view.Engine().EnsureSocket();
}

bool CommandSupport::Send(DEVICE_PACKET& packet, const Target& target) {
  const DeviceEngine::SendResult result = m_view.Engine().Send(packet, target);
  if (result == DeviceEngine::SendResult::Refused || result == DeviceEngine::SendResult::NoSocket)
    return false;
  // A datagram the system did not take counts as sent: the re-scan shows what the device did.
  m_bSent = true;
  return true;
}

void CommandSupport::FinishAddressChange() {
  m_view.Engine().StartRescan(ADDRESS_RESCAN_MS);
  m_view.Engine().EmptyList();
}

void CommandSupport::FinishDeviceChange() {
  m_view.Engine().StartRescan(DEVICE_RESCAN_MS);
  ::Sleep(DEVICE_SETTLE_MS);
  m_view.Engine().EmptyList();
}
