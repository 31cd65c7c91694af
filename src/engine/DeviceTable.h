// The devices listed since the list was last emptied: one record per device, in the order
// their first replies arrived, with where each was heard and how many listed devices show each
// address (for the duplicate-ip hint). The records live here; the view's rows point at them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "devices/CDeviceRecord.h"
#include "devices/DeviceOrigins.h"
#include "devices/DeviceReplySet.h"
#include "platform/system/Services.h"

class DeviceTable final {
 public:
  struct Heard {
    CDeviceRecord* device = nullptr;  // null only when the record could not be made
    bool isNew = false;               // false: the reply repeats a listed one
    bool hintsChanged = false;        // a repeat changed the device's hints
    bool othersChanged = false;       // a new device changed other devices' hints
  };

  // The device of one reply: a new record, or the listed one whose reply this repeats, with
  // the interface where it arrived added to the origins that heard it.
  Heard Add(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where);
  // The device no longer shows (its row went): its address no longer counts and its reply
  // lists it again. The record stays until Clear or ReleaseForgotten. True when other devices'
  // hints changed.
  bool Forget(const CDeviceRecord* device);
  // The records of forgotten devices go now (a list that is never emptied, as a watching
  // window's, would hold them all): no caller may still hold one.
  void ReleaseForgotten();
  // Forgets every device. keepRecords: a client still shows some, so the records stay alive
  // until the next Clear.
  void Clear(bool keepRecords = false);

  // The devices listed, in the order their first replies arrived.
  std::vector<const CDeviceRecord*> Listed() const;
  std::size_t ListedCount() const { return m_records.size() - m_forgotten.size(); }
  // Records alive (those of forgotten devices included).
  std::size_t RecordCount() const { return m_records.size() + m_kept.size(); }

  // The device's hints (DeviceHint bits) and their sentences, one a line.
  unsigned HintsOf(const CDeviceRecord& device) const;
  std::string HintText(const CDeviceRecord& device) const;
  const DeviceOrigins& Origins() const { return m_origins; }
  // How many listed devices show this address (host order).
  std::uint32_t DevicesAt(std::uint32_t ip) const;

 private:
  // A device now shows ip, or no longer does. True when that changes whether ip is shared.
  bool CountAddress(std::uint32_t ip, int delta);

  std::vector<std::unique_ptr<CDeviceRecord>> m_records;
  std::vector<std::unique_ptr<CDeviceRecord>> m_kept;  // of an emptying the client survived
  std::unordered_set<const CDeviceRecord*> m_forgotten;
  DeviceReplySet m_replies;
  DeviceOrigins m_origins;
  std::unordered_map<std::uint32_t, std::uint32_t> m_devicesAt;
};
