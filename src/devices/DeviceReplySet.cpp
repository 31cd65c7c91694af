/*
 * Holds each distinct 52-byte reply once in an open-addressing table with linear probing, mapping
 * it to the record of its row. The bytes of entry i lie at i * DEVICE_PACKET_SIZE in m_bytes and
 * its record at m_records[i]; a slot holds i + 1, 0 when empty. Forget only nulls a record,
 * keeping its bytes and slot, and DropForgotten later compacts the entries and rebuilds the slots.
 */
#include "devices/DeviceReplySet.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

constexpr std::size_t kFirstSlots = 64;

// Folds the high bits into the low ones, since SlotOf uses only the low bits of the hash.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

}  // namespace

DeviceReplySet::DeviceReplySet() {
  std::random_device random;
  // Two 32-bit draws make one 64-bit seed.
  m_seed = (static_cast<std::uint64_t>(random()) << 32) ^ random();
}

std::uint64_t DeviceReplySet::Hash(const BYTE* bytes) const {
  static_assert(DEVICE_PACKET_SIZE == 52, "six words and a half");
  std::uint64_t h = m_seed;
  // Six 8-byte words cover bytes 0 to 47; the last 4 bytes are folded in as the tail.
  for (std::size_t at = 0; at + 8 <= DEVICE_PACKET_SIZE; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    h = Mix(h ^ word) * 0x9E3779B97F4A7C15ull;
  }
  std::uint32_t tail;
  std::memcpy(&tail, bytes + 48, 4);
  return Mix(h ^ tail);
}

std::size_t DeviceReplySet::SlotOf(const BYTE* bytes, std::uint64_t hash) const {
  // The mask needs a power-of-two slot count, which Grow and DropForgotten keep (64 doubled); the
  // loop ends because the table is at most half full, so an empty slot always exists.
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = m_slots[slot];
    if (held == 0) return slot;
    // Equal hashes are not enough: the full 52 bytes are compared.
    const BYTE* other = m_bytes.data() + (held - 1) * DEVICE_PACKET_SIZE;
    if (std::memcmp(other, bytes, DEVICE_PACKET_SIZE) == 0) return slot;
  }
}

CDeviceRecord* DeviceReplySet::Find(const BYTE reply[DEVICE_PACKET_SIZE]) const {
  // Before the first Insert there are no slots to search.
  if (m_slots.empty()) return nullptr;
  const std::uint32_t held = m_slots[SlotOf(reply, Hash(reply))];
  return held != 0 ? m_records[held - 1] : nullptr;
}

void DeviceReplySet::Insert(const BYTE reply[DEVICE_PACKET_SIZE], CDeviceRecord* record) {
  // At most half full, so that a search ends soon.
  if ((m_records.size() + 1) * 2 > m_slots.size()) Grow();
  const std::size_t slot = SlotOf(reply, Hash(reply));
  if (m_slots[slot] != 0) {
    // Noted already (its row was forgotten): the reply's row is this one now.
    m_records[m_slots[slot] - 1] = record;
    return;
  }
  m_bytes.insert(m_bytes.end(), reply, reply + DEVICE_PACKET_SIZE);
  m_records.push_back(record);
  // The slot stores the new count, which is the entry index plus one.
  m_slots[slot] = static_cast<std::uint32_t>(m_records.size());
}

void DeviceReplySet::Forget(const CDeviceRecord* record) {
  // Rows go one at a time only where Keep Watching replaces or drops them, seldom.
  std::replace(m_records.begin(), m_records.end(), const_cast<CDeviceRecord*>(record),
               static_cast<CDeviceRecord*>(nullptr));
}

void DeviceReplySet::DropForgotten() {
  std::size_t kept = 0;
  // Kept entries move down in order, bytes and records together, so index i stays aligned in both
  // arrays.
  for (std::size_t entry = 0; entry < m_records.size(); ++entry) {
    if (m_records[entry] == nullptr) continue;
    if (kept != entry) {
      std::memmove(m_bytes.data() + kept * DEVICE_PACKET_SIZE,
                   m_bytes.data() + entry * DEVICE_PACKET_SIZE, DEVICE_PACKET_SIZE);
      m_records[kept] = m_records[entry];
    }
    ++kept;
  }
  // Nothing was forgotten: the table stays as it is.
  if (kept == m_records.size()) return;
  m_records.resize(kept);
  m_bytes.resize(kept * DEVICE_PACKET_SIZE);
  m_records.shrink_to_fit();
  m_bytes.shrink_to_fit();
  // The slots are laid out again for the entries kept, at the size they need.
  m_slots.clear();
  // The smallest 64 * 2^n with kept * 2 <= slots: 100 kept entries give 256.
  std::size_t slots = kFirstSlots;
  while (kept * 2 > slots) slots *= 2;
  m_slots.assign(slots, 0);
  for (std::size_t entry = 0; entry < kept; ++entry) {
    const BYTE* bytes = m_bytes.data() + entry * DEVICE_PACKET_SIZE;
    m_slots[SlotOf(bytes, Hash(bytes))] = static_cast<std::uint32_t>(entry + 1);
  }
}

void DeviceReplySet::Grow() {
  // Every entry is placed again under the new mask, forgotten ones included, since their bytes are
  // still held.
  std::vector<std::uint32_t> slots(std::max(kFirstSlots, m_slots.size() * 2), 0);
  m_slots.swap(slots);
  for (std::size_t entry = 0; entry < m_records.size(); ++entry) {
    const BYTE* bytes = m_bytes.data() + entry * DEVICE_PACKET_SIZE;
    m_slots[SlotOf(bytes, Hash(bytes))] = static_cast<std::uint32_t>(entry + 1);
  }
}

void DeviceReplySet::Clear() {
  // The memory goes too: a discovery of 100,000 devices need not hold the next small one's.
  std::vector<BYTE>().swap(m_bytes);
  std::vector<CDeviceRecord*>().swap(m_records);
  std::vector<std::uint32_t>().swap(m_slots);
}
