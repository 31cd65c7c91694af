#include "protocol/CListSocket.h"

#include <cstdint>

CListSocket::CListSocket(DeviceReplyTarget* target) : m_pTarget(target) {}

CListSocket::~CListSocket() = default;

void CListSocket::OnReceive(int nErrorCode) {
  BYTE reply[DEVICE_PACKET_SIZE] = {};
  DatagramInfo where;
  int got = ReceiveFrom(reply, static_cast<int>(sizeof reply), where);
  DeviceReplyTarget* view = got > 0 ? m_pTarget : nullptr;
  // A repeat keeps the window open no longer: only a device not heard before does.
  if (view != nullptr && view->AddDeviceRow(reply, where)) {
    // Saturates instead of overflowing under an endless flood of datagrams.
    if (m_nOnlineCount < INT32_MAX) ++m_nOnlineCount;
    view->ShowOnlineCount(m_nOnlineCount);
    m_bReplySeen = 1;
  }
  CSocket::OnReceive(nErrorCode);
}
