// The discovery socket: the one UDP socket of the program. Every datagram that arrives while
// it is open is a device reply: it becomes a row of the device list and is counted online,
// unless it repeats a reply listed already (the same device heard on a second interface).
#pragma once

#include <cstdint>

#include "platform/afx/CSocket.h"
#include "platform/system/Services.h"
#include "protocol/DevicePacket.h"

// What the socket hands its replies to: the device list view, which installs itself. The
// socket knows no view, frame or status bar.
class DeviceReplyTarget {
 public:
  // Makes the device of one reply a row of the list; where tells on which interface it arrived.
  // False when the reply repeats one listed already: it made no row and is not counted.
  virtual bool AddDeviceRow(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where) = 0;
  // Shows the number of replies handled in the online-count pane.
  virtual void ShowOnlineCount(std::int32_t count) = 0;

 protected:
  ~DeviceReplyTarget() = default;
};

class CListSocket final : public CSocket {
 public:
  // target (not owned) outlives the socket: the view deletes its socket when it goes.
  explicit CListSocket(DeviceReplyTarget* target);
  ~CListSocket() override;

  void OnReceive(int nErrorCode) override;

  // Devices listed since the last Refresh (a repeated reply is not counted again).
  std::int32_t m_nOnlineCount = 0;
  // Set by every reply that was not a repeat, cleared by the discovery window's tick.
  std::int32_t m_bReplySeen = 0;

 private:
  DeviceReplyTarget* m_pTarget;
};
