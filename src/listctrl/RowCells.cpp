// Layout of the one allocation:
//   uint32 slot count, uint32 offset per slot (0: empty slot), then the descriptions.
// A description: uint16 naming the members present, the present members in a fixed order
// (unaligned, read with memcpy), then its text with its NUL when it has a real text.
// A replaced description stays in place until replaced bytes outweigh the live ones.
#include "listctrl/RowCells.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One bit per member, in storage order. A member is stored only when it is nonzero or non-null, so
// zero values cost no bytes. The marker text takes no bytes, while a real text is stored after the
// members.
enum Present : std::uint16_t {
  kMask = 1u << 0,
  kState = 1u << 1,
  kStateMask = 1u << 2,
  kImage = 1u << 3,
  kParam = 1u << 4,
  kIndent = 1u << 5,
  kGroup = 1u << 6,
  kColumns = 1u << 7,
  kColumnList = 1u << 8,
  kTextMarker = 1u << 9,
  kTextReal = 1u << 10,
};

// Offsets count from the start of the allocation and the slot count comes first, so no description
// can sit at offset 0. That is what lets 0 mean an empty slot.
constexpr std::uint32_t kHeader = 4;
constexpr std::uint32_t kSlot = 4;

// Descriptions are packed without alignment, so every access copies bytes through memcpy.
template <typename T>
T Load(const unsigned char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <typename T>
void Store(unsigned char* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

// Reads a member and steps past it.
template <typename T>
T Take(const unsigned char*& p) {
  T value = Load<T>(p);
  p += sizeof value;
  return value;
}

// Writes a member and steps past it.
template <typename T>
void Put(unsigned char*& p, T value) {
  Store(p, value);
  p += sizeof value;
}

// Bytes of the members named by present, text excluded.
std::uint32_t MemberBytes(std::uint16_t present) {
  // The 2 bytes are the present word. For example, mask plus lParam take 2 + 4 + 8 = 14 bytes
  // where LPARAM is 8 bytes.
  std::uint32_t n = 2;
  if (present & kMask) n += 4;
  if (present & kState) n += 4;
  if (present & kStateMask) n += 4;
  if (present & kImage) n += 4;
  if (present & kParam) n += sizeof(LPARAM);
  if (present & kIndent) n += 4;
  if (present & kGroup) n += 4;
  if (present & kColumns) n += 4;
  if (present & kColumnList) n += sizeof(UINT*);
  return n;
}

std::uint32_t EntrySize(const unsigned char* entry) {
  const auto present = Load<std::uint16_t>(entry);
  std::uint32_t n = MemberBytes(present);
  // The text begins right after the members. A marker text adds no bytes.
  if (present & kTextReal)
    n += static_cast<std::uint32_t>(std::strlen(reinterpret_cast<const char*>(entry + n))) + 1;
  return n;
}

std::uint16_t PresentOf(const LVITEMA& d) {
  std::uint16_t p = 0;
  if (d.mask != 0) p |= kMask;
  if (d.state != 0) p |= kState;
  if (d.stateMask != 0) p |= kStateMask;
  if (d.iImage != 0) p |= kImage;
  if (d.lParam != 0) p |= kParam;
  if (d.iIndent != 0) p |= kIndent;
  if (d.iGroupId != 0) p |= kGroup;
  if (d.cColumns != 0) p |= kColumns;
  if (d.puColumns != nullptr) p |= kColumnList;
  if (d.pszText == LPSTR_TEXTCALLBACKA)
    p |= kTextMarker;
  else if (d.pszText != nullptr)
    p |= kTextReal;
  return p;
}

// Writes a description; text (textBytes with its NUL) is copied last.
void Encode(unsigned char* out, std::uint16_t present, const LVITEMA& d, const char* text,
            std::uint32_t textBytes) {
  // The member order must match MemberBytes and Read, or every later member is read at the wrong
  // place.
  Store(out, present);
  unsigned char* p = out + 2;
  if (present & kMask) Put(p, static_cast<std::uint32_t>(d.mask));
  if (present & kState) Put(p, static_cast<std::uint32_t>(d.state));
  if (present & kStateMask) Put(p, static_cast<std::uint32_t>(d.stateMask));
  if (present & kImage) Put(p, static_cast<std::int32_t>(d.iImage));
  if (present & kParam) Put(p, d.lParam);
  if (present & kIndent) Put(p, static_cast<std::int32_t>(d.iIndent));
  if (present & kGroup) Put(p, static_cast<std::int32_t>(d.iGroupId));
  if (present & kColumns) Put(p, static_cast<std::uint32_t>(d.cColumns));
  if (present & kColumnList) Put(p, d.puColumns);
  if (present & kTextReal) std::memcpy(p, text, textBytes);
}

unsigned char* Allocate(std::uint32_t bytes) {
  auto* p = static_cast<unsigned char*>(std::malloc(bytes));
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

int RowCells::SlotCount() const {
  return m_data != nullptr ? static_cast<int>(Load<std::uint32_t>(m_data)) : 0;
}

// A column outside the table reads as offset 0, so Has and Read treat it like an empty slot.
std::uint32_t RowCells::SlotOffset(int column) const {
  if (column < 0 || column >= SlotCount()) return 0;
  return Load<std::uint32_t>(m_data + kHeader + kSlot * static_cast<std::uint32_t>(column));
}

bool RowCells::Has(int column) const {
  return SlotOffset(column) != 0;
}

bool RowCells::Read(int column, LVITEMA* saved) const {
  const std::uint32_t offset = SlotOffset(column);
  if (offset == 0 || saved == nullptr) return false;
  const unsigned char* entry = m_data + offset;
  const auto present = Load<std::uint16_t>(entry);
  const unsigned char* p = entry + 2;
  LVITEMA d;
  // iSubItem is not stored; it comes from the column asked for.
  d.iSubItem = column;
  if (present & kMask) d.mask = Take<std::uint32_t>(p);
  if (present & kState) d.state = Take<std::uint32_t>(p);
  if (present & kStateMask) d.stateMask = Take<std::uint32_t>(p);
  if (present & kImage) d.iImage = Take<std::int32_t>(p);
  if (present & kParam) d.lParam = Take<LPARAM>(p);
  if (present & kIndent) d.iIndent = Take<std::int32_t>(p);
  if (present & kGroup) d.iGroupId = Take<std::int32_t>(p);
  if (present & kColumns) d.cColumns = Take<std::uint32_t>(p);
  if (present & kColumnList) d.puColumns = Take<UINT*>(p);
  if (present & kTextMarker)
    d.pszText = LPSTR_TEXTCALLBACKA;
  else if (present & kTextReal)
    d.pszText = const_cast<char*>(reinterpret_cast<const char*>(p));
  *saved = d;
  return true;
}

void RowCells::Write(int column, const LVITEMA& saved, int slotsWanted) {
  // A negative column is ignored.
  if (column < 0) return;
  const std::uint16_t present = PresentOf(saved);
  const char* text = saved.pszText;
  const std::uint32_t textBytes =
      (present & kTextReal) ? static_cast<std::uint32_t>(std::strlen(text)) + 1 : 0;
  const std::uint32_t size = MemberBytes(present) + textBytes;

  const auto slots = static_cast<std::uint32_t>(SlotCount());
  // The table grows to the largest of its current size, column + 1 and slotsWanted. For example, 2
  // slots, column 4 and slotsWanted 3 give 5 slots.
  const auto wanted =
      std::max<std::uint32_t>({slots, static_cast<std::uint32_t>(column) + 1,
                               static_cast<std::uint32_t>(std::max(0, slotsWanted))});
  const std::uint32_t old = SlotOffset(column);
  const std::uint32_t replaced = old != 0 ? EntrySize(m_data + old) : 0;

  unsigned char* previous = nullptr;  // freed once the text has been copied out of it
  // The store is rebuilt when a growing table would shift every offset, or when dead bytes would
  // outweigh the live ones. For example, size 200, garbage 60, replaced 30 and a new entry of 20
  // give 180 > 220, which is false, so the entry is appended. Otherwise the realloc adds room at
  // the end and the old entry becomes garbage.
  if (m_data == nullptr || wanted != slots || (m_garbage + replaced) * 2 > m_size + size) {
    previous = Rebuild(wanted, column, size);
  } else {
    // A text taken from this store moves with it.
    const auto from = reinterpret_cast<std::uintptr_t>(text);
    const auto base = reinterpret_cast<std::uintptr_t>(m_data);
    const bool inside = textBytes != 0 && from >= base && from < base + m_size;
    auto* grown = static_cast<unsigned char*>(std::realloc(m_data, m_size + size));
    if (grown == nullptr) throw std::bad_alloc();
    if (inside) text = reinterpret_cast<const char*>(grown + (from - base));
    m_data = grown;
    m_size += size;
    m_garbage += replaced;
  }
  // In both paths the new description occupies the last size bytes. Rebuild reserved them as extra
  // room, and the append path grew the block by exactly that much.
  const std::uint32_t at = m_size - size;
  Encode(m_data + at, present, saved, text, textBytes);
  Store(m_data + kHeader + kSlot * static_cast<std::uint32_t>(column), at);
  // The old block is freed only after Encode, since the text may have been read out of it.
  std::free(previous);
}

// Replaces the whole store with count slots, where a null pointer gives an empty slot. The exact
// size is summed first, so one allocation holds everything.
void RowCells::Assign(const LVITEMA* const* saved, int count) {
  if (count <= 0) {
    Clear();
    return;
  }
  const auto slots = static_cast<std::uint32_t>(count);
  std::uint32_t size = kHeader + kSlot * slots;
  for (std::uint32_t s = 0; s < slots; ++s) {
    if (saved[s] == nullptr) continue;
    const std::uint16_t present = PresentOf(*saved[s]);
    size += MemberBytes(present);
    if (present & kTextReal) size += static_cast<std::uint32_t>(std::strlen(saved[s]->pszText)) + 1;
  }
  unsigned char* data = Allocate(size);
  Store(data, slots);
  std::uint32_t at = kHeader + kSlot * slots;
  for (std::uint32_t s = 0; s < slots; ++s) {
    std::uint32_t offset = 0;
    if (saved[s] != nullptr) {
      const std::uint16_t present = PresentOf(*saved[s]);
      const char* text = saved[s]->pszText;
      const std::uint32_t textBytes =
          (present & kTextReal) ? static_cast<std::uint32_t>(std::strlen(text)) + 1 : 0;
      Encode(data + at, present, *saved[s], text, textBytes);
      offset = at;
      at += MemberBytes(present) + textBytes;
    }
    Store(data + kHeader + kSlot * s, offset);
  }
  // A text may have come from this store: it goes only now.
  Clear();
  m_data = data;
  m_size = size;
}

// Copies the live descriptions of the first slotCount slots, except skip, into a new compact block
// in slot order. It reserves extra bytes at the end and resets the garbage count. New slots start
// empty, slots past slotCount are dropped, and skip -1 keeps every slot. It returns the old block
// for the caller to free.
unsigned char* RowCells::Rebuild(std::uint32_t slotCount, int skip, std::uint32_t extra) {
  const auto oldSlots = static_cast<std::uint32_t>(SlotCount());
  std::uint32_t live = 0;
  for (std::uint32_t s = 0; s < oldSlots && s < slotCount; ++s) {
    const std::uint32_t offset = SlotOffset(static_cast<int>(s));
    if (offset != 0 && static_cast<int>(s) != skip) live += EntrySize(m_data + offset);
  }
  const std::uint32_t size = kHeader + kSlot * slotCount + live + extra;
  unsigned char* data = Allocate(size);
  Store(data, slotCount);
  std::uint32_t at = kHeader + kSlot * slotCount;
  for (std::uint32_t s = 0; s < slotCount; ++s) {
    const std::uint32_t offset =
        s < oldSlots && static_cast<int>(s) != skip ? SlotOffset(static_cast<int>(s)) : 0;
    std::uint32_t moved = 0;
    if (offset != 0) {
      const std::uint32_t n = EntrySize(m_data + offset);
      std::memcpy(data + at, m_data + offset, n);
      moved = at;
      at += n;
    }
    Store(data + kHeader + kSlot * s, moved);
  }
  unsigned char* previous = m_data;
  m_data = data;
  m_size = size;
  m_garbage = 0;
  return previous;
}

void RowCells::InsertSlot(int column) {
  const auto slots = static_cast<std::uint32_t>(SlotCount());
  // Only a column before an existing slot is accepted; writing past the end is left to Write.
  if (column < 0 || static_cast<std::uint32_t>(column) >= slots) return;
  auto* grown = static_cast<unsigned char*>(std::realloc(m_data, m_size + kSlot));
  if (grown == nullptr) throw std::bad_alloc();
  m_data = grown;
  const std::uint32_t tableEnd = kHeader + kSlot * slots;
  // Every description moves up by one slot's width to make room in the table.
  std::memmove(m_data + tableEnd + kSlot, m_data + tableEnd, m_size - tableEnd);
  m_size += kSlot;
  // Every description moved up by one slot's bytes; the slots from column on move up by one.
  for (std::uint32_t s = slots; s > static_cast<std::uint32_t>(column); --s) {
    const auto offset = Load<std::uint32_t>(m_data + kHeader + kSlot * (s - 1));
    Store(m_data + kHeader + kSlot * s, offset != 0 ? offset + kSlot : 0u);
  }
  Store(m_data + kHeader + kSlot * static_cast<std::uint32_t>(column), std::uint32_t{0});
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(column); ++s) {
    const auto offset = Load<std::uint32_t>(m_data + kHeader + kSlot * s);
    if (offset != 0) Store(m_data + kHeader + kSlot * s, offset + kSlot);
  }
  Store(m_data, slots + 1);
}

// Removing the only slot frees everything.
void RowCells::EraseSlot(int column) {
  const auto slots = static_cast<std::uint32_t>(SlotCount());
  if (column < 0 || static_cast<std::uint32_t>(column) >= slots) return;
  if (slots == 1) {
    Clear();
    return;
  }
  const std::uint32_t dropped = SlotOffset(column);
  // The dropped description stays in the block as garbage; only its slot goes away.
  if (dropped != 0) m_garbage += EntrySize(m_data + dropped);
  // The source index is always at or above the target, so ascending order never overwrites an
  // offset before it is read. Every offset drops by 4 because the table shrinks.
  for (std::uint32_t s = 0; s + 1 < slots; ++s) {
    const std::uint32_t from = s < static_cast<std::uint32_t>(column) ? s : s + 1;
    const auto offset = Load<std::uint32_t>(m_data + kHeader + kSlot * from);
    Store(m_data + kHeader + kSlot * s, offset != 0 ? offset - kSlot : 0u);
  }
  const std::uint32_t tableEnd = kHeader + kSlot * slots;
  std::memmove(m_data + tableEnd - kSlot, m_data + tableEnd, m_size - tableEnd);
  m_size -= kSlot;
  Store(m_data, slots - 1);
  // The block keeps its allocated size. It is compacted once dead bytes are more than half of
  // m_size, for example 60 garbage in 100.
  if (m_garbage * 2 > m_size) std::free(Rebuild(slots - 1, -1, 0));
}

void RowCells::Clear() {
  std::free(m_data);
  m_data = nullptr;
  m_size = 0;
  m_garbage = 0;
}
