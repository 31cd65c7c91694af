// The framework's asynchronous socket: the window system's datagram socket in the framework's
// terms, with readiness reported through OnReceive on the user-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/DatagramSocket.h"
#include "platform/win/socket_defs.h"
#include "platform/win/win.h"

class CAsyncSocket {
 public:
  CAsyncSocket();
  CAsyncSocket(const CAsyncSocket&) = delete;
  CAsyncSocket& operator=(const CAsyncSocket&) = delete;
  virtual ~CAsyncSocket();

  // Makes a socket and binds it to nSocketPort on all local interfaces (without address
  // reuse). Only datagram sockets exist here. Returns FALSE, leaving the socket closed, when
  // there is no network, the port is taken or the type is not SOCK_DGRAM; FALSE as well, the
  // socket unchanged, when it is already open.
  BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_DGRAM,
              long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
              LPCSTR lpszSocketAddress = nullptr);
  // Binding to one address is not offered: a non-empty address other than 0.0.0.0 fails.
  BOOL Bind(UINT nSocketPort, LPCSTR lpszSocketAddress = nullptr);
  // SO_BROADCAST at SOL_SOCKET is the one option known; FALSE for others or a closed socket.
  BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen,
                  int nLevel = SOL_SOCKET);
  // A null or empty host means the limited broadcast address 255.255.255.255. Returns the
  // bytes sent, or SOCKET_ERROR (closed socket, bad address, failed send).
  int SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress = nullptr,
             int nFlags = 0);
  // SendTo, but out of the interface with this index only, from its address: a broadcast
  // stays on that interface's segment. SOCKET_ERROR, sending nothing, when the interface is
  // gone or down.
  int SendToOnInterface(const void* lpBuf, int nBufLen, UINT nHostPort, int nInterfaceIndex,
                        LPCSTR lpszHostAddress = nullptr);
  // This computer's IPv4 interfaces, one entry per address; empty without a network.
  static std::vector<NetworkInterface> ListInterfaces();
  // Reads one waiting datagram, at most nBufLen bytes (the rest of a longer one is lost).
  // Returns the bytes read (0 for an empty datagram) or SOCKET_ERROR when nothing waits.
  virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
  // Receive, also telling where the datagram came from and on which interface it arrived.
  int ReceiveFrom(void* lpBuf, int nBufLen, DatagramInfo& info, int nFlags = 0);
  // Closing a closed socket does nothing.
  virtual void Close();
  bool IsOpen() const { return m_socket.IsOpen(); }

  // A datagram has arrived and waits to be read (taken in already, or still the system's).
  BOOL HasWaitingDatagram() const;
  // Calls OnReceive once for each datagram already taken in, at most nMaxCalls times, as the
  // event loop would; stops when the socket is closed. Returns the number of calls.
  int ReadWaiting(int nMaxCalls);
  // Datagrams that arrived but were dropped because a receive buffer was full, since the last
  // ResetLostCount, over every socket that this object has had open since.
  std::uint64_t GetLostCount() const;
  void ResetLostCount();

  // A datagram is waiting (only when FD_READ was asked for).
  virtual void OnReceive(int nErrorCode);

 private:
  // Out of every interface the address reaches (nInterfaceIndex 0), or out of that one only.
  int SendDatagram(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress,
                   int nInterfaceIndex);

  DatagramSocket m_socket;
};
