// The replies of the listed devices, each once, with the record of the row it made: a repeat
// of a reply (the same 52 bytes, heard again on another interface or sent twice) finds that
// row instead of making another. The bytes lie in one array and the table holds numbers only,
// so a long list costs some 70 bytes a reply and no allocation per reply; the seed of the hash
// is chosen at random, so that replies cannot be made to collide on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/DevicePacket.h"

class CDeviceRecord;

class DeviceReplySet final {
 public:
  DeviceReplySet();

  // The record of the row that this reply made, null when it made none.
  CDeviceRecord* Find(const BYTE reply[DEVICE_PACKET_SIZE]) const;
  // Notes the reply and its row. A reply noted already is not noted twice.
  void Insert(const BYTE reply[DEVICE_PACKET_SIZE], CDeviceRecord* record);
  // The row of this record is gone: its reply makes a row again.
  void Forget(const CDeviceRecord* record);
  // Lets go of the replies whose rows were forgotten, so that they hold no memory.
  void DropForgotten();
  void Clear();
  std::size_t Size() const { return m_records.size(); }

 private:
  std::uint64_t Hash(const BYTE* bytes) const;
  // The slot that holds the reply, or the empty slot where it would go.
  std::size_t SlotOf(const BYTE* bytes, std::uint64_t hash) const;
  void Grow();

  std::uint64_t m_seed;
  std::vector<BYTE> m_bytes;              // DEVICE_PACKET_SIZE per entry
  std::vector<CDeviceRecord*> m_records;  // per entry; null once forgotten
  std::vector<std::uint32_t> m_slots;     // entry + 1, 0 for an empty slot
};
