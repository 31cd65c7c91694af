/*
 * Maps the framework's socket calls onto one DatagramSocket: Create opens it bound to a port, and
 * sends go through SendDatagram, which turns a dotted-quad host (or none, for the limited
 * broadcast) into an address and sends out of every interface or one. The socket's receive
 * callback reaches the virtual OnReceive. Receiving, lost counts and Close are passed straight on.
 */
#include "CAsyncSocket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/system/Services.h"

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
      // More than three digits or a value above 255 fails at once, so 0001 and 256 are both
      // refused.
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

CAsyncSocket::CAsyncSocket() {
  // The callback goes through the virtual OnReceive, so a derived class's override gets each
  // arrival.
  m_socket.onReceive = [this] { OnReceive(0); };
}

CAsyncSocket::~CAsyncSocket() {
  // Called from the base destructor, this runs CAsyncSocket's own Close, not an override.
  Close();
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent,
                          LPCSTR lpszSocketAddress) {
  if (m_socket.IsOpen()) return FALSE;
  // The port is checked before its narrowing to 16 bits, where 65536 would become 0.
  if (nSocketType != SOCK_DGRAM || nSocketPort > 0xFFFF) return FALSE;
  if (lpszSocketAddress != nullptr && *lpszSocketAddress != '\0' &&
      std::strcmp(lpszSocketAddress, "0.0.0.0") != 0)
    return FALSE;
  // The socket asks for arrival callbacks only when FD_READ is among the events.
  return m_socket.Open(static_cast<std::uint16_t>(nSocketPort), (lEvent & FD_READ) != 0) ? TRUE
                                                                                         : FALSE;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCSTR lpszSocketAddress) {
  // The socket is bound when it is made; binding again is refused, as by the system.
  (void)nSocketPort;
  (void)lpszSocketAddress;
  return FALSE;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen,
                              int nLevel) {
  if (!m_socket.IsOpen() || nLevel != SOL_SOCKET || nOptionName != SO_BROADCAST) return FALSE;
  if (lpOptionValue == nullptr || nOptionLen < static_cast<int>(sizeof(int))) return FALSE;
  int value = 0;
  std::memcpy(&value, lpOptionValue, sizeof value);
  m_socket.SetBroadcast(value != 0);
  return TRUE;
}

int CAsyncSocket::SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress,
                         int) {
  return SendDatagram(lpBuf, nBufLen, nHostPort, lpszHostAddress, 0);
}

int CAsyncSocket::SendToOnInterface(const void* lpBuf, int nBufLen, UINT nHostPort,
                                    int nInterfaceIndex, LPCSTR lpszHostAddress) {
  // Index 0 means every interface in SendDatagram, so it and negative indexes are refused here.
  if (nInterfaceIndex <= 0) return SOCKET_ERROR;
  return SendDatagram(lpBuf, nBufLen, nHostPort, lpszHostAddress, nInterfaceIndex);
}

int CAsyncSocket::SendDatagram(const void* lpBuf, int nBufLen, UINT nHostPort,
                               LPCSTR lpszHostAddress, int nInterfaceIndex) {
  // A negative length is refused before it would become a huge size_t.
  if (!m_socket.IsOpen() || lpBuf == nullptr || nBufLen < 0 || nHostPort > 0xFFFF)
    return SOCKET_ERROR;
  std::uint32_t addr = DatagramSocket::kLimitedBroadcast;
  if (lpszHostAddress != nullptr && *lpszHostAddress != '\0' &&
      !ParseHostAddress(lpszHostAddress, addr))
    return SOCKET_ERROR;
  const auto len = static_cast<std::size_t>(nBufLen);
  const auto port = static_cast<std::uint16_t>(nHostPort);
  const int sent = nInterfaceIndex > 0
                       ? m_socket.SendOnInterface(lpBuf, len, addr, port, nInterfaceIndex)
                       : m_socket.SendTo(lpBuf, len, addr, port);
  return sent < 0 ? SOCKET_ERROR : sent;
}

std::vector<NetworkInterface> CAsyncSocket::ListInterfaces() {
  return ListNetworkInterfaces();
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  DatagramInfo info;
  return ReceiveFrom(lpBuf, nBufLen, info, nFlags);
}

int CAsyncSocket::ReceiveFrom(void* lpBuf, int nBufLen, DatagramInfo& info, int) {
  // Cleared first, so a failed receive leaves no stale sender in info.
  info = DatagramInfo{};
  if (lpBuf == nullptr || nBufLen < 0) return SOCKET_ERROR;
  const int got = m_socket.ReceiveFrom(lpBuf, static_cast<std::size_t>(nBufLen), info);
  return got < 0 ? SOCKET_ERROR : got;
}

BOOL CAsyncSocket::HasWaitingDatagram() const {
  return m_socket.HasWaiting() ? TRUE : FALSE;
}

int CAsyncSocket::ReadWaiting(int nMaxCalls) {
  return m_socket.ReadWaiting(nMaxCalls);
}

std::uint64_t CAsyncSocket::GetLostCount() const {
  return m_socket.LostCount();
}

void CAsyncSocket::ResetLostCount() {
  m_socket.ResetLostCount();
}

void CAsyncSocket::Close() {
  m_socket.Close();
}

// Does nothing by default; a derived class overrides it to read the datagram.
void CAsyncSocket::OnReceive(int) {}
