/*
 * Keeps the devices listed since the last emptying and owns their records. Add either extends a
 * listed record's origins or makes and keeps a new record. Forget marks a record so its reply
 * lists it again, while the record stays alive until ReleaseForgotten or Clear drops it.
 * m_devicesAt counts the devices at each address for the duplicate-address hint, and Add and
 * Forget return whether a change flips an address between shared and not, so the caller can
 * refresh the other rows.
 */
#include "engine/DeviceTable.h"

#include <algorithm>

#include "devices/DeviceHints.h"

DeviceTable::Heard DeviceTable::Add(const BYTE reply[DEVICE_PACKET_SIZE],
                                    const DatagramInfo& where) {
  Heard heard;
  // A repeat changes no address count, but a new origin can change its own hints, so they are
  // compared before and after the origin is added.
  if (CDeviceRecord* listed = m_replies.Find(reply)) {
    // The same device heard once more, on another interface or again on this one.
    const unsigned before = HintsOf(*listed);
    listed->SetHeardOn(m_origins.Add(listed->HeardOn(), where));
    heard.device = listed;
    heard.hintsChanged = HintsOf(*listed) != before;
    return heard;
  }
  std::unique_ptr<CDeviceRecord> record = CDeviceRecord::FromReply(reply);
  record->SetHeardOn(m_origins.Add(DeviceOrigins::kNowhere, where));
  heard.device = record.get();
  heard.isNew = true;
  m_replies.Insert(reply, record.get());
  heard.othersChanged = CountAddress(record->IPKey(), +1);
  m_records.push_back(std::move(record));
  return heard;
}

bool DeviceTable::Forget(const CDeviceRecord* device) {
  // Null, an already forgotten record, or one not in m_records (a kept one) returns false, so a
  // row forgotten twice never counts its address down twice.
  if (device == nullptr || m_forgotten.count(device) != 0) return false;
  bool known = false;
  for (const auto& record : m_records) known |= record.get() == device;
  if (!known) return false;
  m_forgotten.insert(device);
  m_replies.Forget(device);
  return CountAddress(device->IPKey(), -1);
}

void DeviceTable::ReleaseForgotten() {
  if (m_forgotten.empty()) return;
  m_replies.DropForgotten();
  m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                 [this](const std::unique_ptr<CDeviceRecord>& record) {
                                   return m_forgotten.count(record.get()) != 0;
                                 }),
                  m_records.end());
  m_forgotten.clear();
}

void DeviceTable::Clear(bool keepRecords) {
  m_replies.Clear();
  m_origins.Clear();
  m_devicesAt.clear();
  m_forgotten.clear();
  if (keepRecords) {
    // The records move rather than die, so pointers the client still holds stay valid until a
    // Clear without keepRecords.
    for (auto& record : m_records) m_kept.push_back(std::move(record));
  } else {
    m_kept.clear();
  }
  m_records.clear();
}

std::vector<const CDeviceRecord*> DeviceTable::Listed() const {
  std::vector<const CDeviceRecord*> listed;
  listed.reserve(ListedCount());
  for (const auto& record : m_records)
    if (m_forgotten.count(record.get()) == 0) listed.push_back(record.get());
  return listed;
}

std::uint32_t DeviceTable::DevicesAt(std::uint32_t ip) const {
  auto it = m_devicesAt.find(ip);
  return it != m_devicesAt.end() ? it->second : 0;
}

unsigned DeviceTable::HintsOf(const CDeviceRecord& device) const {
  return DeviceHints(device.IPKey(), m_origins.Members(device.HeardOn()),
                     DevicesAt(device.IPKey()));
}

std::string DeviceTable::HintText(const CDeviceRecord& device) const {
  return DeviceHintText(HintsOf(device), device.IPKey(), m_origins.Members(device.HeardOn()));
}

bool DeviceTable::CountAddress(std::uint32_t ip, int delta) {
  std::uint32_t& devices = m_devicesAt[ip];
  const bool sharedBefore = devices > 1;
  // Counting down never goes below 0, and an address at 0 is erased. A count going from 2 to 1
  // returns true; one going from 1 to 0 does not.
  devices = delta > 0 ? devices + 1 : (devices > 0 ? devices - 1 : 0);
  const bool shared = devices > 1;
  if (devices == 0) m_devicesAt.erase(ip);
  return sharedBefore != shared;
}
