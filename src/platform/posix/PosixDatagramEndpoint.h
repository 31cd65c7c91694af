// A real UDP endpoint: a non-blocking IPv4 datagram socket, closed on exec so that programs we
// start do not hold our port. A reader thread takes what arrives off the system at once
// (DatagramReader); Receive reads from its queue. The socket asks for a large receive buffer
// (SocketSettings::receiveBufferLimit caps it) and counts what the system dropped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "DatagramReader.h"
#include "platform/system/Services.h"

class PosixDatagramEndpoint final : public DatagramEndpoint {
 public:
  // Registry of the endpoints one network has made, for its dispatcher.
  class Registry;

  // Null when the system gives no UDP socket.
  static std::unique_ptr<PosixDatagramEndpoint> Open(std::shared_ptr<Registry> registry);
  ~PosixDatagramEndpoint() override;
  PosixDatagramEndpoint(const PosixDatagramEndpoint&) = delete;
  PosixDatagramEndpoint& operator=(const PosixDatagramEndpoint&) = delete;

  // All local interfaces; no address reuse, so a port that another socket holds fails.
  bool Bind(std::uint16_t port) override;
  void SetBroadcast(bool on) override;
  // To 255.255.255.255: once on every up, broadcast-capable, non-loopback IPv4 interface,
  // each from that interface's address; the bytes sent when at least one went out, else -1.
  // Any other address: one plain send.
  int SendTo(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port) override;
  // Once, out of that interface only, from its first address; -1 when it is gone or down.
  int SendOnInterface(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port,
                      int interfaceIndex) override;
  int Receive(void* buf, std::size_t len) override;
  int ReceiveFrom(void* buf, std::size_t len, DatagramInfo& info) override;
  // Stops and joins the reader, then closes the socket; what waits is dropped.
  void Close() override;
  // The reader's wake-up descriptor: readable while datagrams are queued. Valid from creation
  // until Close.
  int NativeHandle() const override;
  std::size_t Queued() const override;
  bool HasWaiting() override;
  std::uint64_t Lost() const override;
  // The socket itself, -1 once closed.
  int SocketHandle() const { return m_fd; }
  // The system's receive buffer of the socket in bytes (SO_RCVBUF), -1 once closed.
  int ReceiveBufferBytes() const;
  std::uint64_t Serial() const { return m_serial; }
  // The reader thread's processor time so far, and when it first read a datagram, in
  // microseconds (DatagramReader); 0 once closed.
  long long ReaderCpuUs() const { return m_fd >= 0 && m_reader ? m_reader->ThreadCpuUs() : 0; }
  long long ReaderFirstReadUs() const {
    return m_fd >= 0 && m_reader ? m_reader->FirstReadUs() : 0;
  }

 private:
  PosixDatagramEndpoint(int fd, std::unique_ptr<DatagramReader> reader,
                        std::shared_ptr<Registry> registry);
  int SendOnEveryInterface(const void* data, std::size_t len, std::uint16_t port);

  int m_fd;
  std::unique_ptr<DatagramReader> m_reader;
  std::shared_ptr<Registry> m_registry;
  std::uint64_t m_serial;
  bool m_bound = false;
  std::uint64_t m_lostAtClose = 0;
};

// Which endpoints of one network are alive, by serial: a dispatcher looks an endpoint up
// again before each call, since an earlier handler may have destroyed it.
class PosixDatagramEndpoint::Registry {
 public:
  std::uint64_t Add(PosixDatagramEndpoint* endpoint);
  void Remove(std::uint64_t serial);
  PosixDatagramEndpoint* Find(std::uint64_t serial) const;
  const std::map<std::uint64_t, PosixDatagramEndpoint*>& All() const { return m_endpoints; }

 private:
  std::map<std::uint64_t, PosixDatagramEndpoint*> m_endpoints;
  std::uint64_t m_next = 1;
};
