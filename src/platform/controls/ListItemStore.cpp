#include "ListItemStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

CellText& CellText::operator=(const CellText& other) {
  if (this != &other) *this = other.c_str();
  return *this;
}

CellText& CellText::operator=(const char* text) {
  if (text == nullptr || *text == '\0') {
    m_text.reset();
    return *this;
  }
  const std::size_t n = std::strlen(text) + 1;
  // The new text may be this one's own.
  auto copy = std::make_unique<char[]>(n);
  std::memcpy(copy.get(), text, n);
  m_text = std::move(copy);
  return *this;
}

void ListCells::resize(int count) {
  const auto n = static_cast<std::uint32_t>(std::max(0, count));
  if (n == m_count) return;
  std::unique_ptr<ListCell[]> cells = n > 0 ? std::make_unique<ListCell[]>(n) : nullptr;
  for (std::uint32_t i = 0; i < n && i < m_count; ++i) cells[i] = std::move(m_cells[i]);
  m_cells = std::move(cells);
  m_count = n;
}

void ListCells::insert(int at) {
  const auto n = m_count + 1;
  auto cells = std::make_unique<ListCell[]>(n);
  const auto gap = static_cast<std::uint32_t>(std::clamp(at, 0, size()));
  for (std::uint32_t i = 0; i < m_count; ++i) cells[i < gap ? i : i + 1] = std::move(m_cells[i]);
  m_cells = std::move(cells);
  m_count = n;
}

void ListCells::erase(int at) {
  if (at < 0 || at >= size()) return;
  for (int i = at; i + 1 < size(); ++i) (*this)[i] = std::move((*this)[i + 1]);
  resize(size() - 1);
}

const ListCell* ListRow::Cell(int column) const {
  if (column == 0) return &first;
  if (column < 1 || column > rest.size()) return nullptr;
  return &rest[column - 1];
}

ListCell& ListRow::CellForWrite(int column) {
  if (column <= 0) return first;
  if (column > rest.size()) rest.resize(column);
  return rest[column - 1];
}

void ListRow::MakeCells(int columns) {
  if (columns - 1 > rest.size()) rest.resize(columns - 1);
}

std::size_t ListItemStore::BlockOf(int item) const {
  // The last block whose first row is at or before item.
  auto it = std::upper_bound(m_blockStart.begin(), m_blockStart.end(), item);
  return static_cast<std::size_t>(it - m_blockStart.begin()) - 1;
}

ListRow* ListItemStore::Locate(int item) const {
  const std::size_t b = BlockOf(item);
  return m_blocks[b][static_cast<std::size_t>(item - m_blockStart[b])].get();
}

void ListItemStore::RenumberFrom(std::size_t block) {
  for (std::size_t b = block; b < m_blocks.size(); ++b)
    m_blockStart[b] = b == 0 ? 0 : m_blockStart[b - 1] + static_cast<int>(m_blocks[b - 1].size());
}

std::vector<std::unique_ptr<ListRow>> ListItemStore::TakeAll() {
  std::vector<std::unique_ptr<ListRow>> rows;
  rows.reserve(static_cast<std::size_t>(m_count));
  for (Block& block : m_blocks)
    for (auto& row : block) rows.push_back(std::move(row));
  m_blocks.clear();
  m_blockStart.clear();
  m_count = 0;
  return rows;
}

void ListItemStore::Rebuild(std::vector<std::unique_ptr<ListRow>> rows) {
  m_blocks.clear();
  m_blockStart.clear();
  const std::size_t fill = kBlockMax / 2;
  for (std::size_t first = 0; first < rows.size(); first += fill) {
    const std::size_t last = std::min(rows.size(), first + fill);
    m_blockStart.push_back(static_cast<int>(first));
    Block block;
    block.reserve(kBlockMax + 1);
    for (std::size_t i = first; i < last; ++i) block.push_back(std::move(rows[i]));
    m_blocks.push_back(std::move(block));
  }
  m_count = static_cast<int>(rows.size());
}

int ListItemStore::Insert(int index, ListRow row) {
  index = std::clamp(index, 0, Count());
  if (row.state & LVIS_SELECTED) ++m_selected;
  auto owned = std::make_unique<ListRow>(std::move(row));
  if (m_blocks.empty()) {
    m_blocks.emplace_back();
    m_blocks.back().reserve(kBlockMax + 1);
    m_blockStart.push_back(0);
  }
  // An index at the end goes to the last block.
  const std::size_t b = index == m_count ? m_blocks.size() - 1 : BlockOf(index);
  Block& block = m_blocks[b];
  block.insert(block.begin() + (index - m_blockStart[b]), std::move(owned));
  ++m_count;
  if (block.size() > kBlockMax) {
    // A full block gives its upper half to a new block after it.
    Block upper;
    upper.reserve(kBlockMax + 1);
    const auto half = static_cast<std::ptrdiff_t>(block.size() / 2);
    std::move(block.begin() + half, block.end(), std::back_inserter(upper));
    block.erase(block.begin() + half, block.end());
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
    m_blockStart.insert(m_blockStart.begin() + static_cast<std::ptrdiff_t>(b) + 1, 0);
  }
  RenumberFrom(b + 1);
  ++m_generation;
  return index;
}

void ListItemStore::Erase(int item) {
  if (!Has(item)) return;
  if (Row(item).state & LVIS_SELECTED) --m_selected;
  const std::size_t b = BlockOf(item);
  Block& block = m_blocks[b];
  block.erase(block.begin() + (item - m_blockStart[b]));
  --m_count;
  if (block.empty()) {
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
    m_blockStart.erase(m_blockStart.begin() + static_cast<std::ptrdiff_t>(b));
  }
  RenumberFrom(b);
  ++m_generation;
}

void ListItemStore::Clear() {
  m_blocks.clear();
  m_blockStart.clear();
  m_count = 0;
  m_selected = 0;
  ++m_generation;
}

void ListItemStore::Resize(int count) {
  std::vector<std::unique_ptr<ListRow>> rows = TakeAll();
  const auto wanted = static_cast<std::size_t>(std::max(0, count));
  // Only the rows cut off change the selected count; new rows come unselected.
  for (std::size_t i = wanted; i < rows.size(); ++i)
    if (rows[i]->state & LVIS_SELECTED) --m_selected;
  if (rows.size() > wanted) rows.resize(wanted);
  while (rows.size() < wanted) {
    auto blank = std::make_unique<ListRow>();
    blank->first.callback = true;
    rows.push_back(std::move(blank));
  }
  Rebuild(std::move(rows));
  ++m_generation;
}

void ListItemStore::SetState(int item, UINT state) {
  ListRow& row = Row(item);
  if ((row.state ^ state) & LVIS_SELECTED) m_selected += (state & LVIS_SELECTED) ? 1 : -1;
  row.state = state;
}

void ListItemStore::InsertColumn(int column) {
  for (Block& block : m_blocks) {
    for (auto& owned : block) {
      ListRow& row = *owned;
      if (column == 0) {
        row.rest.insert(0);
        row.rest[0] = std::move(row.first);
        row.first = ListCell();
      } else if (column <= row.rest.size()) {
        row.rest.insert(column - 1);
      }
    }
  }
}

void ListItemStore::DeleteColumn(int column) {
  for (Block& block : m_blocks) {
    for (auto& owned : block) {
      ListRow& row = *owned;
      if (column == 0) {
        if (row.rest.empty()) {
          row.first = ListCell();
        } else {
          row.first = std::move(row.rest[0]);
          row.rest.erase(0);
        }
      } else if (column <= row.rest.size()) {
        row.rest.erase(column - 1);
      }
    }
  }
}

namespace {

struct SortKey {
  LPARAM data;
  int index;
};

class KeySorter {
 public:
  // The comparison stops being asked once *generation moves away from its value now: the
  // data of items gone may no longer be valid to compare.
  KeySorter(PFNLVCOMPARE compare, LPARAM data, const unsigned* generation)
      : m_compare(compare), m_data(data), m_generation(generation), m_start(*generation) {}

  void Sort(std::vector<SortKey>& keys) {
    size_t n = keys.size();
    if (n < 2) return;
    if (PrefixInOrder(keys)) {
      InsertLast(keys);
      return;
    }
    // Bottom-up merge sort; the right element goes first only when it is strictly smaller.
    std::vector<SortKey> buffer(n);
    for (size_t width = 1; width < n; width *= 2) {
      for (size_t lo = 0; lo < n; lo += 2 * width) {
        size_t mid = std::min(lo + width, n);
        size_t hi = std::min(lo + 2 * width, n);
        size_t i = lo;
        size_t j = mid;
        size_t k = lo;
        while (i < mid && j < hi) buffer[k++] = Greater(keys[i], keys[j]) ? keys[j++] : keys[i++];
        while (i < mid) buffer[k++] = keys[i++];
        while (j < hi) buffer[k++] = keys[j++];
      }
      keys.swap(buffer);
    }
  }

  // The first of the items from..count-1 (which are in order; dataAt(i) gives item i's data)
  // greater than key: a search that widens from `from`, then halves, so that keys placed in
  // order cost the logarithm of the distance between their places, not of the whole list.
  template <class DataAt>
  int UpperBound(const SortKey& key, int from, int count, DataAt dataAt) const {
    auto greater = [&](int i) { return Greater(SortKey{dataAt(i), i}, key); };
    std::int64_t lo = from;
    std::int64_t hi = count;
    for (std::int64_t step = 1;; step *= 2) {
      const std::int64_t probe = lo + step - 1;
      if (probe >= count) break;
      if (greater(static_cast<int>(probe))) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (greater(static_cast<int>(mid)))
        hi = mid;
      else
        lo = mid + 1;
    }
    return static_cast<int>(lo);
  }

 private:
  bool Greater(const SortKey& a, const SortKey& b) const {
    return *m_generation == m_start && m_compare(a.data, b.data, m_data) > 0;
  }

  bool PrefixInOrder(const std::vector<SortKey>& keys) const {
    for (size_t i = 0; i + 2 < keys.size(); ++i)
      if (Greater(keys[i], keys[i + 1])) return false;
    return true;
  }

  // The last item goes before the first item greater than it, as the merge would put it.
  void InsertLast(std::vector<SortKey>& keys) const {
    size_t last = keys.size() - 1;
    size_t lo = 0;
    size_t hi = last;
    while (lo < hi) {
      size_t mid = lo + (hi - lo) / 2;
      if (Greater(keys[mid], keys[last]))
        hi = mid;
      else
        lo = mid + 1;
    }
    std::rotate(keys.begin() + static_cast<std::ptrdiff_t>(lo),
                keys.begin() + static_cast<std::ptrdiff_t>(last), keys.end());
  }

  PFNLVCOMPARE m_compare;
  LPARAM m_data;
  const unsigned* m_generation;
  unsigned m_start;
};

}  // namespace

bool ListItemStore::Sort(PFNLVCOMPARE compare, LPARAM data) {
  if (compare == nullptr) return false;
  std::vector<SortKey> keys;
  keys.reserve(static_cast<std::size_t>(m_count));
  for (const Block& block : m_blocks)
    for (const auto& row : block)
      keys.push_back(SortKey{row->lParam, static_cast<int>(keys.size())});
  unsigned generation = m_generation;
  // The comparison may call back into the list; the items stay where they are until it ends.
  KeySorter(compare, data, &m_generation).Sort(keys);
  if (generation != m_generation || static_cast<int>(keys.size()) != m_count) return false;
  std::vector<std::unique_ptr<ListRow>> rows = TakeAll();
  std::vector<std::unique_ptr<ListRow>> sorted;
  sorted.reserve(rows.size());
  for (const SortKey& key : keys)
    sorted.push_back(std::move(rows[static_cast<std::size_t>(key.index)]));
  Rebuild(std::move(sorted));
  return true;
}

std::vector<int> ListItemStore::InsertSorted(std::vector<ListRow> rows, PFNLVCOMPARE compare,
                                             LPARAM data) {
  const std::size_t k = rows.size();
  std::vector<int> placed(k);
  const unsigned generation = m_generation;
  // The new rows in the comparison's order, equal ones as given; then how many rows present
  // go before each.
  std::vector<SortKey> keys;
  keys.reserve(k);
  for (std::size_t i = 0; i < k; ++i) keys.push_back(SortKey{rows[i].lParam, static_cast<int>(i)});
  std::vector<int> before(k, m_count);
  if (compare != nullptr) {
    KeySorter sorter(compare, data, &m_generation);
    sorter.Sort(keys);
    int from = 0;
    for (std::size_t j = 0; j < k && generation == m_generation; ++j) {
      // A comparison that changed the store is not asked again: no item is read then.
      from = sorter.UpperBound(keys[j], from, m_count,
                               [this](int i) { return i < m_count ? Locate(i)->lParam : 0; });
      before[j] = from;
    }
  }
  if (compare == nullptr || generation != m_generation) {
    // Nothing to go by: every row at the end, in the order given.
    for (std::size_t i = 0; i < k; ++i) keys[i] = SortKey{rows[i].lParam, static_cast<int>(i)};
    std::fill(before.begin(), before.end(), m_count);
  }
  for (std::size_t j = 0; j < k; ++j)
    placed[static_cast<std::size_t>(keys[j].index)] = before[j] + static_cast<int>(j);

  // One by one, each insert moves half a block and renumbers the blocks after it; in one
  // pass every row moves once.
  const std::size_t oneByOne = k * (kBlockMax / 2 + m_blocks.size());
  if (oneByOne <= static_cast<std::size_t>(m_count) + k) {
    for (std::size_t j = 0; j < k; ++j)
      Insert(before[j] + static_cast<int>(j),
             std::move(rows[static_cast<std::size_t>(keys[j].index)]));
    return placed;
  }
  std::vector<std::unique_ptr<ListRow>> present = TakeAll();
  std::vector<std::unique_ptr<ListRow>> merged;
  merged.reserve(present.size() + k);
  std::size_t next = 0;
  for (std::size_t j = 0; j < k; ++j) {
    while (next < static_cast<std::size_t>(before[j])) merged.push_back(std::move(present[next++]));
    ListRow& row = rows[static_cast<std::size_t>(keys[j].index)];
    if (row.state & LVIS_SELECTED) ++m_selected;
    merged.push_back(std::make_unique<ListRow>(std::move(row)));
  }
  while (next < present.size()) merged.push_back(std::move(present[next++]));
  Rebuild(std::move(merged));
  ++m_generation;
  return placed;
}
