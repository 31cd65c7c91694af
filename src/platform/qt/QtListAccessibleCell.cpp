/*
 * Answers for one cell, or for a column header when the row is -1, by reading the table's
 * QtListReader on every call; only the table, host, row and column are stored. A cell is valid
 * only while its host widget exists, the table is valid and its row and column fall in the list's
 * current range. Headers carry the ColumnHeader role, a sort-direction description and no
 * table-cell interface; cells carry selection, focus and the row's tip.
 */
#include "QtListAccessibleCell.h"

#include <QCoreApplication>

#include "QtListAccessible.h"
#include "QtListHost.h"

QtListAccessibleCell::QtListAccessibleCell(QtListAccessible* table, int row, int column)
    : m_table(table), m_host(table->host()), m_row(row), m_column(column) {}

bool QtListAccessibleCell::isValid() const {
  if (m_host.isNull() || m_table == nullptr || !m_table->isValid()) return false;
  const QtListReader list = m_table->reader();
  // After the list shrinks to 5 rows, a cell made for row 5 turns invalid.
  return m_column >= 0 && m_column < list.columnCount() && m_row >= -1 && m_row < list.rowCount();
}

QWindow* QtListAccessibleCell::window() const {
  return isValid() ? m_table->window() : nullptr;
}

QAccessibleInterface* QtListAccessibleCell::parent() const {
  return m_host.isNull() ? nullptr : m_table;
}

QAccessibleInterface* QtListAccessibleCell::table() const {
  return parent();
}

QString QtListAccessibleCell::text(QAccessible::Text type) const {
  if (!isValid()) return QString();
  const QtListReader list = m_table->reader();
  switch (type) {
    case QAccessible::Name:
      return QString::fromStdString(isHeader() ? list.headerText(m_column)
                                               : list.cellText(m_row, m_column));
    case QAccessible::Description:
      // The sort arrow, which is only drawn, in words.
      if (isHeader()) {
        const int direction = list.headerSortDirection(m_column);
        if (direction > 0) return QCoreApplication::translate("List", "sorted ascending");
        if (direction < 0) return QCoreApplication::translate("List", "sorted descending");
        return QString();
      }
      // What the row's tooltip tells (a device's hints), for those who cannot hover.
      return QString::fromStdString(list.rowTip(m_row));
    default:
      return QString();
  }
}

QRect QtListAccessibleCell::rect() const {
  return isValid() ? m_table->screenRect(m_row, m_column) : QRect();
}

QAccessible::Role QtListAccessibleCell::role() const {
  return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State QtListAccessibleCell::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  const QRect shown = rect();
  const QRect view = m_table->rect();
  if (shown.isEmpty() || !view.intersects(shown)) {
    // A row scrolled out of view that still has a real rectangle is offscreen but not invisible;
    // one with no rectangle is both.
    s.invisible = !shown.isValid() || shown.isEmpty();
    s.offscreen = true;
  }
  if (isHeader()) return s;
  const QtListReader list = m_table->reader();
  s.selectable = true;
  s.selected = list.isSelected(m_row);
  s.focusable = true;
  // Focused only while the host widget itself has focus.
  s.focused = m_host->hasFocus() && list.focusedRow() == m_row;
  return s;
}

bool QtListAccessibleCell::isSelected() const {
  return !isHeader() && isValid() && m_table->reader().isSelected(m_row);
}

QList<QAccessibleInterface*> QtListAccessibleCell::columnHeaderCells() const {
  if (isHeader() || !isValid()) return {};
  // The header comes from the table's cache, so repeated calls give the same interface.
  QAccessibleInterface* header = m_table->cell(-1, m_column);
  return header != nullptr ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

void* QtListAccessibleCell::interface_cast(QAccessible::InterfaceType type) {
  // Headers answer null for every interface type.
  if (type == QAccessible::TableCellInterface && !isHeader())
    return static_cast<QAccessibleTableCellInterface*>(this);
  return nullptr;
}
