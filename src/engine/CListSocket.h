// The discovery socket: the one UDP socket of the program. Every datagram that arrives while it
// is open is a device reply: it becomes a listed device and is counted online, unless it
// repeats a reply listed already (the same device heard on a second interface). Replies that
// wait together are read and listed together, so that a burst costs a list update per read of
// the socket, not per reply.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/DatagramSocket.h"
#include "protocol/DevicePacket.h"

// One reply as read: 52 bytes (zero where the datagram was shorter) and where it arrived.
struct DeviceReply {
  BYTE bytes[DEVICE_PACKET_SIZE];
  DatagramInfo where;
};

// What the socket hands its replies to: the device engine.
class DeviceReplyTarget {
 public:
  // Lists the devices of replies read together, in the order they arrived. Returns how many
  // were not repeats of replies listed already: only those are counted.
  virtual int AddDeviceRows(const DeviceReply* replies, int count) = 0;
  // The number of replies handled since the last Refresh.
  virtual void ShowOnlineCount(std::int32_t count) = 0;

 protected:
  ~DeviceReplyTarget() = default;
};

class CListSocket final {
 public:
  // At most this many replies are read and listed together: a few milliseconds' work, so that
  // the event loop still paints and keeps its timers in a long burst.
  static constexpr int kBatchMax = 1024;

  // target (not owned) outlives the socket.
  explicit CListSocket(DeviceReplyTarget& target);

  // Binds the local port with broadcast permission; false, left closed, when it is taken.
  bool Create(std::uint16_t port);
  void Close() { m_socket.Close(); }
  bool IsOpen() const { return m_socket.IsOpen(); }
  DatagramSocket& Socket() { return m_socket; }
  const DatagramSocket& Socket() const { return m_socket; }

  // Reads the datagrams waiting, at most kBatchMax, each into a zeroed 52-byte buffer, and
  // hands on those that brought bytes, together; then the count, once.
  void OnReceive();

  // Devices listed since the last Refresh (a repeated reply is not counted again).
  std::int32_t m_nOnlineCount = 0;
  // Set by every reply that was not a repeat, cleared by the discovery window's tick.
  std::int32_t m_bReplySeen = 0;

 private:
  DeviceReplyTarget& m_target;
  DatagramSocket m_socket;
  std::vector<DeviceReply> m_batch;  // kept between reads; empty while one is being handed on
};
