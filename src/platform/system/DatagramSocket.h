// One UDP socket of the program, without windows: made on a port, sends datagrams (to the
// limited broadcast address on every interface, or out of one interface), and calls onReceive
// while datagrams wait, on the thread that runs the event loop; each call reads one or more
// (ReceiveFrom until it finds none, or as many as it takes at a time). It counts what
// the system or the reader queue dropped, across every endpoint it has had open since the
// count was last reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/system/Services.h"

class DatagramSocket final {
 public:
  static constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;

  DatagramSocket() = default;
  ~DatagramSocket();
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;

  // Binds a new endpoint of the installed network to port on all local interfaces (no address
  // reuse). False, the socket left closed, when there is no network or the port is taken;
  // false as well, the socket unchanged, when it is open already. notify: onReceive is called
  // while datagrams wait.
  bool Open(std::uint16_t port, bool notify = true);
  // Closing a closed socket does nothing. Safe from inside onReceive.
  void Close();
  bool IsOpen() const { return m_endpoint != nullptr; }

  void SetBroadcast(bool on);
  // addr in host order; the limited broadcast address goes out on every broadcast-capable
  // interface. Bytes sent, or -1 (closed socket, failed send).
  int SendTo(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port);
  // Out of the interface with this index only (a broadcast stays on its segment), from its
  // address. -1, sending nothing, when the interface is gone or down.
  int SendOnInterface(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port,
                      int interfaceIndex);
  // Reads one waiting datagram, at most len bytes (the rest of a longer one is lost), and where
  // it came from. -1 when nothing waits or the socket is closed.
  int ReceiveFrom(void* buf, std::size_t len, DatagramInfo& info);

  // A datagram has arrived and waits: taken in already, or still the system's.
  bool HasWaiting() const;
  // Calls onReceive until the datagrams already taken in are read, at most maxCalls times, as
  // the event loop would; stops when the socket is closed. Returns the number of calls.
  int ReadWaiting(int maxCalls);
  // Dropped because a receive buffer or queue was full, since the last ResetLostCount.
  std::uint64_t LostCount() const;
  void ResetLostCount();

  std::function<void()> onReceive;

 private:
  void DispatchReadable(DatagramEndpoint* endpoint);

  std::unique_ptr<DatagramEndpoint> m_endpoint;
  std::uint64_t m_lostBefore = 0;    // lost on endpoints closed since the reset
  std::uint64_t m_lostBaseline = 0;  // the open endpoint's count at the reset
  // An endpoint closed from inside its own readiness call lives until that call has returned.
  std::unique_ptr<DatagramEndpoint> m_retired;
  DatagramEndpoint* m_running = nullptr;  // the endpoint whose readiness call is running
};

// This computer's IPv4 interfaces, as the installed network lists them; empty without one.
std::vector<NetworkInterface> ListNetworkInterfaces();
