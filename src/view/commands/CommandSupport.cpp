#include "view/commands/CommandSupport.h"

#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "platform/system/Services.h"
#include "platform/system/SocketSettings.h"
#include "protocol/CListSocket.h"
#include "res/ResourceIds.h"
#include "devices/DeviceHints.h"

std::string CommandSupport::CellText(int row, int column) {
  return m_view.GetListCtrl().GetItemText(row, column);
}

CommandSupport::Target CommandSupport::TargetOf(int row) {
  Target target;
  target.label =
      CellText(row, 0) + " (" + CellText(row, COLUMN_IP) + ", " + CellText(row, COLUMN_MAC) + ")";
  if (const CDeviceRecord* device = m_view.RowDevice(row)) {
    for (const DeviceOrigins::Origin* origin : m_view.Origins().Members(device->HeardOn()))
      target.heardBy.push_back(*origin);
  }
  return target;
}

CommandSupport::Route CommandSupport::RouteTo(const Target& target) const {
  if (SocketSettings::Get().broadcastAddress != 0xFFFFFFFFu) return Route{0, {}};
  if (target.heardBy.empty())
    return Route{-1, FillPlaceholders(AfxLoadString(IDS_UNREACHABLE_UNKNOWN), {target.label})};
  const std::vector<NetworkInterface> interfaces = CAsyncSocket::ListInterfaces();
  Route refused;
  for (const DeviceOrigins::Origin& origin : target.heardBy) {
    bool listed = false;
    for (const NetworkInterface& i : interfaces) {
      if (i.index != origin.index) continue;
      if (i.up) return Route{origin.index, {}};
      listed = true;
    }
    // Why the first interface that heard it cannot be used.
    if (refused.why.empty())
      refused.why =
          FillPlaceholders(AfxLoadString(listed ? IDS_UNREACHABLE_DOWN : IDS_UNREACHABLE_GONE),
                           {target.label, OriginText(origin)});
  }
  return refused;
}

bool CommandSupport::Reachable(const Target& target) {
  const Route route = RouteTo(target);
  if (route.interfaceIndex >= 0) return true;
  AfxMessageBox(route.why, MB_ICONEXCLAMATION);
  return false;
}

bool CommandSupport::CreateSocket() {
  CListSocket* socket = m_view.m_pSocket.get();
  if (socket == nullptr ||
      !socket->Create(SocketSettings::Get().localPort, SOCK_DGRAM,
                      FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE, nullptr)) {
    AfxMessageBox(CTarvexView::PortMessage(), MB_ICONEXCLAMATION);
    return false;
  }
  int broadcast = 1;
  socket->SetSockOpt(SO_BROADCAST, &broadcast, static_cast<int>(sizeof broadcast));
  return true;
}

bool CommandSupport::RecreateSocket() {
  if (m_view.m_pSocket) m_view.m_pSocket->Close();
  return CreateSocket();
}

bool CommandSupport::Send(DEVICE_PACKET& packet, const Target& target) {
  const Route route = RouteTo(target);
  if (route.interfaceIndex < 0) {
    Wipe(packet);
    AfxMessageBox(route.why, MB_ICONEXCLAMATION);
    return false;
  }
  CListSocket* socket = m_view.m_pSocket.get();
  if (socket == nullptr || !socket->IsOpen()) {
    if (!CreateSocket()) {
      Wipe(packet);
      return false;
    }
    socket = m_view.m_pSocket.get();
  }
  BYTE datagram[DEVICE_PACKET_SIZE] = {};
  packet.Write(datagram);
  Wipe(packet);
  // The result is not looked at: the re-scan shows whether the device took the change.
  const UINT port = SocketSettings::Get().devicePort;
  const int size = static_cast<int>(sizeof datagram);
  if (route.interfaceIndex > 0)
    socket->SendToOnInterface(datagram, size, port, route.interfaceIndex);
  else
    socket->SendTo(datagram, size, port, nullptr);
  SecureWipe(datagram, sizeof datagram);
  m_bSent = true;
  return true;
}

void CommandSupport::FinishAddressChange() {
  m_view.SetTimer(CTarvexView::TIMER_RESCAN, ADDRESS_RESCAN_MS, nullptr);
  m_view.GetListCtrl().DeleteAllItems();
}

void CommandSupport::FinishDeviceChange() {
  m_view.SetTimer(CTarvexView::TIMER_RESCAN, DEVICE_RESCAN_MS, nullptr);
  ::Sleep(DEVICE_SETTLE_MS);
  m_view.GetListCtrl().DeleteAllItems();
}
