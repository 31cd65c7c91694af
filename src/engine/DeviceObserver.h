// What the device engine tells its client (the device list view, the command line). Every call
// comes on the event loop's thread, inside the engine's own work: a client must not destroy
// the engine from one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ChangeCheck.h"
#include "engine/DeviceTarget.h"
#include "protocol/DevicePacket.h"

class CDeviceRecord;

// One command datagram the engine sent or refused, with the password already wiped.
struct CommandReport {
  DeviceTarget target;
  DEVICE_PACKET datagram;     // as sent, its password field zero
  int interfaceIndex = 0;     // the interface it went out of; 0: where the address reaches
  std::string interfaceName;  // empty when not known
  bool sent = false;          // handed to the system, which took it
  std::string why;            // when not sent: why, as a message names it (may be empty)
};

class DeviceObserver {
 public:
  // The list of devices is emptied (a new discovery, or a change that was sent). True when the
  // client no longer shows any record: only then are they released; otherwise they stay
  // until the next emptying.
  virtual bool OnListEmptied() { return true; }
  // A reply of a device not listed since the last emptying: its record, owned by the engine.
  virtual void OnDeviceAppeared(CDeviceRecord& device) { (void)device; }
  // Such devices of replies read together (one, for a reply listed by hand), in the order the
  // replies arrived; what else those replies tell (a device heard again, hints changed)
  // follows. Each goes to OnDeviceAppeared in turn unless the client takes them together.
  virtual void OnDevicesAppeared(const std::vector<CDeviceRecord*>& devices) {
    for (CDeviceRecord* device : devices) OnDeviceAppeared(*device);
  }
  // A listed device answered again (another interface heard it, or it answered twice).
  virtual void OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) {
    (void)device;
    (void)hintsChanged;
  }
  // Devices elsewhere in the list gained or lost a hint (two now share an address, or no
  // longer do).
  virtual void OnHintsChanged() {}
  // The number of devices listed in this discovery.
  virtual void OnOnlineCount(std::int32_t count) { (void)count; }
  virtual void OnDiscoveryStarted() {}
  // The discovery window closed; lost: replies dropped because a buffer was full.
  virtual void OnDiscoveryEnded(std::uint64_t lost) { (void)lost; }
  // The local port cannot be bound: message is the port message.
  virtual void OnPortUnavailable(const std::string& message) { (void)message; }
  virtual void OnCommandSent(const CommandReport& report) { (void)report; }
  // Nothing was sent; report.why says why.
  virtual void OnCommandRefused(const CommandReport& report) { (void)report; }
  // The discovery after one or more changes ended: each expected change, checked.
  virtual void OnChangesChecked(const std::vector<CheckedChange>& checked) { (void)checked; }
  // The command log could not be written (said once per failing stretch).
  virtual void OnCommandLogFailed(const std::string& why) { (void)why; }

 protected:
  ~DeviceObserver() = default;
};
