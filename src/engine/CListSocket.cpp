#include "engine/CListSocket.h"

CListSocket::CListSocket(DeviceReplyTarget& target) : m_target(target) {
  m_socket.onReceive = [this] { OnReceive(); };
}

bool CListSocket::Create(std::uint16_t port) {
  if (!m_socket.Open(port)) return false;
  m_socket.SetBroadcast(true);
  return true;
}

void CListSocket::OnReceive() {
  BYTE reply[DEVICE_PACKET_SIZE] = {};
  DatagramInfo where;
  const int got = m_socket.ReceiveFrom(reply, sizeof reply, where);
  // A repeat keeps the window open no longer: only a device not heard before does.
  if (got > 0 && m_target.AddDeviceRow(reply, where)) {
    // Saturates instead of overflowing under an endless flood of datagrams.
    if (m_nOnlineCount < INT32_MAX) ++m_nOnlineCount;
    m_target.ShowOnlineCount(m_nOnlineCount);
    m_bReplySeen = 1;
  }
}
