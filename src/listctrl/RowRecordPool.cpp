#include "listctrl/RowRecordPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define LANORIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANORIX_ASAN 1
#endif
#endif
#ifdef LANORIX_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A released record stays in its slab for reuse; under AddressSanitizer a use of it after its
// release is still reported, as for freed memory.
void MarkReleased(ROW_RECORD* record) {
#ifdef LANORIX_ASAN
  ASAN_POISON_MEMORY_REGION(record, sizeof *record);
#else
  (void)record;
#endif
}

void MarkInUse(ROW_RECORD* record) {
#ifdef LANORIX_ASAN
  ASAN_UNPOISON_MEMORY_REGION(record, sizeof *record);
#else
  (void)record;
#endif
}

}  // namespace

RowRecordPool::~RowRecordPool() {
  ReleaseAll();
}

ROW_RECORD* RowRecordPool::Make(LPARAM callerData) {
  ROW_RECORD* record = nullptr;
  if (!m_free.empty()) {
    record = m_free.back();
    m_free.pop_back();
    MarkInUse(record);
  } else {
    if (m_nextInSlab == kSlabSize) {
      m_slabs.push_back(std::make_unique<ROW_RECORD[]>(kSlabSize));
      m_nextInSlab = 0;
    }
    record = &m_slabs.back()[m_nextInSlab++];
  }
  record->m_lCallerData = callerData;
  ++m_live;
  return record;
}

void RowRecordPool::Release(ROW_RECORD* record) {
  if (record == nullptr) return;
  record->m_cells.Clear();
  record->m_lCallerData = 0;
  if (--m_live == 0) {
    // The last one: every slab goes back to the heap at once.
    ReleaseAll();
    return;
  }
  m_free.push_back(record);
  MarkReleased(record);
}

void RowRecordPool::ReleaseAll() {
  for (ROW_RECORD* record : m_free) MarkInUse(record);
  m_free.clear();
  m_free.shrink_to_fit();
  // Destroying the slabs releases the cells of every record still in use.
  m_slabs.clear();
  m_nextInSlab = kSlabSize;
  m_live = 0;
}
