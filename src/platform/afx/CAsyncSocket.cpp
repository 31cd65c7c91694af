#include "CAsyncSocket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/system/Services.h"
#include "platform/system/SocketSettings.h"

namespace {

// Strict dotted quad ("192.168.1.10"); false for anything else.
bool ParseHostAddress(const char* text, std::uint32_t& out) {
  std::uint32_t addr = 0;
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (*p != '.') return false;
      ++p;
    }
    if (*p < '0' || *p > '9') return false;
    unsigned value = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<unsigned>(*p - '0');
      if (++digits > 3 || value > 255) return false;
      ++p;
    }
    addr = (addr << 8) | value;
  }
  if (*p != '\0') return false;
  out = addr;
  return true;
}

}  // namespace

CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket() {
  Close();
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent,
                          LPCSTR lpszSocketAddress) {
  if (m_endpoint) return FALSE;
  if (m_running == nullptr) m_retired.reset();
  if (nSocketType != SOCK_DGRAM || AfxServices().network == nullptr) return FALSE;
  m_endpoint = AfxServices().network->CreateEndpoint();
  if (!m_endpoint) return FALSE;
  m_nLostBaseline = 0;
  if (!Bind(nSocketPort, lpszSocketAddress)) {
    Close();
    return FALSE;
  }
  if ((lEvent & FD_READ) != 0) {
    DatagramEndpoint* endpoint = m_endpoint.get();
    m_endpoint->onReadable = [this, endpoint] { DispatchReadable(endpoint); };
  }
  return TRUE;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCSTR lpszSocketAddress) {
  if (!m_endpoint || nSocketPort > 0xFFFF) return FALSE;
  if (lpszSocketAddress != nullptr && *lpszSocketAddress != '\0' &&
      std::strcmp(lpszSocketAddress, "0.0.0.0") != 0)
    return FALSE;
  return m_endpoint->Bind(static_cast<std::uint16_t>(nSocketPort)) ? TRUE : FALSE;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen,
                              int nLevel) {
  if (!m_endpoint || nLevel != SOL_SOCKET || nOptionName != SO_BROADCAST) return FALSE;
  if (lpOptionValue == nullptr || nOptionLen < static_cast<int>(sizeof(int))) return FALSE;
  int value = 0;
  std::memcpy(&value, lpOptionValue, sizeof value);
  m_endpoint->SetBroadcast(value != 0);
  return TRUE;
}

int CAsyncSocket::SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress,
                         int) {
  return SendDatagram(lpBuf, nBufLen, nHostPort, lpszHostAddress, 0);
}

int CAsyncSocket::SendToOnInterface(const void* lpBuf, int nBufLen, UINT nHostPort,
                                    int nInterfaceIndex, LPCSTR lpszHostAddress) {
  if (nInterfaceIndex <= 0) return SOCKET_ERROR;
  return SendDatagram(lpBuf, nBufLen, nHostPort, lpszHostAddress, nInterfaceIndex);
}

int CAsyncSocket::SendDatagram(const void* lpBuf, int nBufLen, UINT nHostPort,
                               LPCSTR lpszHostAddress, int nInterfaceIndex) {
  if (!m_endpoint || lpBuf == nullptr || nBufLen < 0 || nHostPort > 0xFFFF) return SOCKET_ERROR;
  std::uint32_t addr = SocketSettings::Get().broadcastAddress;
  if (lpszHostAddress != nullptr && *lpszHostAddress != '\0' &&
      !ParseHostAddress(lpszHostAddress, addr))
    return SOCKET_ERROR;
  const auto len = static_cast<std::size_t>(nBufLen);
  const auto port = static_cast<std::uint16_t>(nHostPort);
  const int sent = nInterfaceIndex > 0
                       ? m_endpoint->SendOnInterface(lpBuf, len, addr, port, nInterfaceIndex)
                       : m_endpoint->SendTo(lpBuf, len, addr, port);
  return sent < 0 ? SOCKET_ERROR : sent;
}

std::vector<NetworkInterface> CAsyncSocket::ListInterfaces() {
  DatagramNetwork* network = AfxServices().network;
  return network != nullptr ? network->Interfaces() : std::vector<NetworkInterface>{};
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int) {
  if (!m_endpoint || lpBuf == nullptr || nBufLen < 0) return SOCKET_ERROR;
  int got = m_endpoint->Receive(lpBuf, static_cast<std::size_t>(nBufLen));
  return got < 0 ? SOCKET_ERROR : got;
}

int CAsyncSocket::ReceiveFrom(void* lpBuf, int nBufLen, DatagramInfo& info, int) {
  info = DatagramInfo{};
  if (!m_endpoint || lpBuf == nullptr || nBufLen < 0) return SOCKET_ERROR;
  int got = m_endpoint->ReceiveFrom(lpBuf, static_cast<std::size_t>(nBufLen), info);
  return got < 0 ? SOCKET_ERROR : got;
}

BOOL CAsyncSocket::HasWaitingDatagram() const {
  return m_endpoint && m_endpoint->HasWaiting() ? TRUE : FALSE;
}

int CAsyncSocket::ReadWaiting(int nMaxCalls) {
  int calls = 0;
  // Only what is queued now: a flood arriving meanwhile does not keep us here.
  std::size_t waiting = m_endpoint ? m_endpoint->Queued() : 0;
  while (calls < nMaxCalls && waiting > 0 && m_endpoint && m_endpoint->onReadable) {
    DatagramEndpoint* endpoint = m_endpoint.get();
    DispatchReadable(endpoint);
    ++calls;
    --waiting;
    if (m_endpoint.get() != endpoint) break;  // closed by OnReceive
    waiting = std::min(waiting, m_endpoint->Queued());
  }
  return calls;
}

std::uint64_t CAsyncSocket::GetLostCount() const {
  const std::uint64_t open = m_endpoint ? m_endpoint->Lost() : 0;
  return m_nLostBefore + (open > m_nLostBaseline ? open - m_nLostBaseline : 0);
}

void CAsyncSocket::ResetLostCount() {
  m_nLostBefore = 0;
  m_nLostBaseline = m_endpoint ? m_endpoint->Lost() : 0;
}

void CAsyncSocket::Close() {
  if (!m_endpoint) return;
  m_endpoint->Close();
  // Its count stays readable after closing.
  const std::uint64_t lost = m_endpoint->Lost();
  m_nLostBefore += lost > m_nLostBaseline ? lost - m_nLostBaseline : 0;
  m_nLostBaseline = 0;
  if (m_endpoint.get() == m_running) {
    // The endpoint's readiness call is running: keep its callback alive until it returns.
    m_retired = std::move(m_endpoint);
  } else {
    m_endpoint->onReadable = nullptr;
    m_endpoint.reset();
  }
}

void CAsyncSocket::OnReceive(int) {}

void CAsyncSocket::DispatchReadable(DatagramEndpoint* endpoint) {
  // Close() from inside OnReceive must not destroy the endpoint that is calling us.
  DatagramEndpoint* outer = m_running;
  m_running = endpoint;
  OnReceive(0);
  m_running = outer;
}
