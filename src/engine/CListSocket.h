// The discovery socket: the one UDP socket of the program. Every datagram that arrives while it
// is open is a device reply: it becomes a listed device and is counted online, unless it
// repeats a reply listed already (the same device heard on a second interface).
#pragma once

#include <cstdint>

#include "platform/system/DatagramSocket.h"
#include "protocol/DevicePacket.h"

// What the socket hands its replies to: the device engine.
class DeviceReplyTarget {
 public:
  // Lists the device of one reply; where tells on which interface it arrived. False when the
  // reply repeats one listed already: it is not counted.
  virtual bool AddDeviceRow(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where) = 0;
  // The number of replies handled since the last Refresh.
  virtual void ShowOnlineCount(std::int32_t count) = 0;

 protected:
  ~DeviceReplyTarget() = default;
};

class CListSocket final {
 public:
  // target (not owned) outlives the socket.
  explicit CListSocket(DeviceReplyTarget& target);

  // Binds the local port with broadcast permission; false, left closed, when it is taken.
  bool Create(std::uint16_t port);
  void Close() { m_socket.Close(); }
  bool IsOpen() const { return m_socket.IsOpen(); }
  DatagramSocket& Socket() { return m_socket; }
  const DatagramSocket& Socket() const { return m_socket; }

  // Reads one datagram into a zeroed 52-byte buffer and hands it on.
  void OnReceive();

  // Devices listed since the last Refresh (a repeated reply is not counted again).
  std::int32_t m_nOnlineCount = 0;
  // Set by every reply that was not a repeat, cleared by the discovery window's tick.
  std::int32_t m_bReplySeen = 0;

 private:
  DeviceReplyTarget& m_target;
  DatagramSocket m_socket;
};
