#include "engine/CListSocket.h"

#include <cstring>

CListSocket::CListSocket(DeviceReplyTarget& target) : m_target(target) {
  m_socket.onReceive = [this] { OnReceive(); };
}

bool CListSocket::Create(std::uint16_t port) {
  if (!m_socket.Open(port)) return false;
  m_socket.SetBroadcast(true);
  return true;
}

void CListSocket::OnReceive() {
  // The target may read the socket again while it is told (a nested event loop): that read
  // gets a buffer of its own.
  std::vector<DeviceReply> batch;
  batch.swap(m_batch);
  batch.resize(kBatchMax);
  int kept = 0;
  for (int read = 0; read < kBatchMax; ++read) {
    DeviceReply& reply = batch[static_cast<std::size_t>(kept)];
    std::memset(reply.bytes, 0, sizeof reply.bytes);
    const int got = m_socket.ReceiveFrom(reply.bytes, sizeof reply.bytes, reply.where);
    if (got < 0) break;
    if (got > 0) ++kept;  // an empty datagram lists nothing
  }
  const int added = kept > 0 ? m_target.AddDeviceRows(batch.data(), kept) : 0;
  if (m_batch.empty()) m_batch.swap(batch);
  // A repeat keeps the window open no longer: only a device not heard before does.
  if (added <= 0) return;
  // Saturates instead of overflowing under an endless flood of datagrams.
  m_nOnlineCount = added > INT32_MAX - m_nOnlineCount ? INT32_MAX : m_nOnlineCount + added;
  m_target.ShowOnlineCount(m_nOnlineCount);
  m_bReplySeen = 1;
}
