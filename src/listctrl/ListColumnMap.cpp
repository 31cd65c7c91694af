/*
 * Keeps one record per column number and translates between column numbers, control indexes,
 * logical orders and display positions by walking all the records on each call. Nothing is cached,
 * so each translation costs a pass over the columns, or one pass per column when
 * ColumnAtLogicalOrder runs inside a loop. Insert, Erase and MoveLogicalOrder shift the other
 * columns' orders so that orders which start distinct stay distinct. SetLogicalOrders writes
 * orders as given, and ColumnAtLogicalOrder settles any duplicate by taking the highest column
 * number.
 */
#include "listctrl/ListColumnMap.h"

#include <cstdint>

#include "platform/afx/InvalidArgException.h"

ListColumnMap::ListColumnMap() = default;

ListColumnMap::~ListColumnMap() = default;

const ListColumnMap::Column& ListColumnMap::At(int column) const {
  // The pointer stored in m_columns is never null, because Insert is the only place records are
  // added and it always stores a freshly made one.
  if (column < 0 || column >= Count()) throw CInvalidArgException();
  return *m_columns[static_cast<size_t>(column)];
}

ListColumnMap::Column& ListColumnMap::At(int column) {
  if (column < 0 || column >= Count()) throw CInvalidArgException();
  return *m_columns[static_cast<size_t>(column)];
}

bool ListColumnMap::AnyVisible() const {
  for (const auto& c : m_columns)
    if (c->visible) return true;
  return false;
}

void ListColumnMap::AllowHiding(int column) {
  Column& c = At(column);
  // A repeated call for the same column leaves the count unchanged.
  if (c.canHide) return;
  c.canHide = true;
  ++m_hideableCount;
}

int ListColumnMap::ColumnFromControlIndex(int controlIndex) const {
  // t advances past each hidden column, so control index t lands on the t-th visible column.
  // Example: four columns with column 1 hidden and control index 2: column 1 moves t to 3, so
  // column 3 is the answer. A hidden column is never returned.
  int t = controlIndex;
  for (int c = 0; c < Count(); ++c) {
    if (!IsVisible(c))
      ++t;
    else if (c == t)
      return c;
  }
  return -1;
}

int ListColumnMap::ControlIndexFromColumn(int column) const {
  // Example: with column 1 hidden, column 3 gives 2. A hidden column gets the index it would take
  // if it were shown.
  int k = 0;
  for (int c = 0; c < column; ++c)
    if (IsVisible(c)) ++k;
  return k;
}

int ListColumnMap::ColumnAtLogicalOrder(int logicalOrder) const {
  for (int c = Count() - 1; c >= 0; --c)
    if (LogicalOrder(c) == logicalOrder) return c;
  return -1;
}

int ListColumnMap::LogicalOrderFromControl(int displayPos) const {
  if (displayPos < 0) return -1;
  int t = displayPos;
  // Orders beyond the column count belong to no column, so the walk ends there.
  for (int j = 0; j <= t && j < Count(); ++j) {
    int c = ColumnAtLogicalOrder(j);
    if (c < 0) continue;
    if (!IsVisible(c))
      ++t;
    else if (j == t)
      return j;
  }
  return -1;
}

int ListColumnMap::ControlOrderFromLogical(int logicalOrder) const {
  // Counts, per logical order below the given one, the column that holds it (the highest
  // column number when several do) if it is visible.
  int count = 0;
  for (int c = Count() - 1; c >= 0; --c) {
    int j = LogicalOrder(c);
    if (j < 0 || j >= logicalOrder) continue;
    if (ColumnAtLogicalOrder(j) != c) continue;
    if (IsVisible(c)) ++count;
  }
  return count;
}

int ListColumnMap::ControlOrderForMove(int column, int position) const {
  int from = LogicalOrder(column);
  // When moving left, the column's own order is at or above the position, so it is not among those
  // counted.
  if (position <= from) return ControlOrderFromLogical(position);
  // Moving right: the visible columns up to and including the target order end up before
  // it, the column itself excepted.
  int count = ControlOrderFromLogical(position == INT32_MAX ? position : position + 1);
  if (IsVisible(column) && from >= 0 && ColumnAtLogicalOrder(from) == column) --count;
  return count < 0 ? 0 : count;
}

void ListColumnMap::Insert(int column, std::unique_ptr<SavedColumn> saved, int logicalOrder) {
  // column may equal Count(), which appends. The orders are shifted before the new record goes in,
  // so the new column alone holds logicalOrder.
  if (column < 0 || column > Count()) throw CInvalidArgException();
  auto data = std::make_unique<Column>();
  data->saved = std::move(saved);
  data->logicalOrder = logicalOrder;
  for (auto& c : m_columns)
    if (c->logicalOrder >= logicalOrder) ++c->logicalOrder;
  m_columns.insert(m_columns.begin() + column, std::move(data));
}

void ListColumnMap::Erase(int column) {
  // LogicalOrder throws for a column out of range before any order is changed.
  const int order = LogicalOrder(column);
  for (auto& c : m_columns)
    if (c->logicalOrder > order) --c->logicalOrder;
  m_columns.erase(m_columns.begin() + column);
}

void ListColumnMap::MoveLogicalOrder(int column, int position) {
  int o = LogicalOrder(column);
  // Example: orders 0, 1, 2 and 3, moving the column at order 3 to position 1; orders 1 and 2
  // become 2 and 3, and the column takes 1. A move to the right is the mirror case. position is
  // not range-checked.
  if (position == o) return;
  for (int c = 0; c < Count(); ++c) {
    if (c == column) continue;
    int& j = At(c).logicalOrder;
    if (position < o && j >= position && j < o)
      ++j;
    else if (position > o && j > o && j <= position)
      --j;
  }
  At(column).logicalOrder = position;
}

void ListColumnMap::SetLogicalOrders(const std::vector<int>& orders) {
  // No other order is shifted. A vector longer than Count() throws once it passes the last column,
  // and the entries before that point have already been written.
  for (size_t c = 0; c < orders.size(); ++c) At(static_cast<int>(c)).logicalOrder = orders[c];
}
