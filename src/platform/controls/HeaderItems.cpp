/*
 * Keeps the items in index order and a separate display-order vector of indexes; inserting or
 * erasing shifts the stored indexes so the order stays a permutation of 0..Count-1, and position
 * queries walk that order.
 */
#include "HeaderItems.h"

#include <algorithm>

int HeaderItems::Insert(int index, HeaderItem item, int order) {
  index = std::clamp(index, 0, Count());
  if (order < 0 || order > Count()) order = std::min(index, Count());
  // Example: order [2,0,1] and an insert at index 1 with order 0 gives [3,0,2], then [1,3,0,2].
  for (int& i : m_order)
    if (i >= index) ++i;
  m_items.insert(m_items.begin() + index, std::move(item));
  m_order.insert(m_order.begin() + order, index);
  return index;
}

bool HeaderItems::Erase(int index) {
  if (!Has(index)) return false;
  // Since the order is a permutation of all indexes, find cannot return end for an index that
  // passed Has.
  m_order.erase(std::find(m_order.begin(), m_order.end(), index));
  for (int& i : m_order)
    if (i > index) --i;
  m_items.erase(m_items.begin() + index);
  return true;
}

int HeaderItems::OrderOf(int index) const {
  auto it = std::find(m_order.begin(), m_order.end(), index);
  return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}

int HeaderItems::IndexAt(int order) const {
  return order >= 0 && order < Count() ? m_order[static_cast<size_t>(order)] : -1;
}

void HeaderItems::Move(int index, int order) {
  int from = OrderOf(index);
  if (from < 0) return;
  // Clamping uses the count, so Move(index, 99) places the item last.
  order = std::clamp(order, 0, Count() - 1);
  m_order.erase(m_order.begin() + from);
  m_order.insert(m_order.begin() + order, index);
}

bool HeaderItems::SetOrder(const int* order, int count) {
  if (order == nullptr || count != Count()) return false;
  std::vector<bool> seen(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    // Negative, out-of-range or repeated entries reject the whole array, so [0,0,1] fails.
    if (order[i] < 0 || order[i] >= count || seen[static_cast<size_t>(order[i])]) return false;
    seen[static_cast<size_t>(order[i])] = true;
  }
  m_order.assign(order, order + count);
  return true;
}

int HeaderItems::Left(int index) const {
  int x = 0;
  for (int i : m_order) {
    if (i == index) return x;
    x += std::max(0, m_items[static_cast<size_t>(i)].width);
  }
  return x;
}

int HeaderItems::TotalWidth() const {
  int x = 0;
  for (const HeaderItem& item : m_items) x += std::max(0, item.width);
  return x;
}
