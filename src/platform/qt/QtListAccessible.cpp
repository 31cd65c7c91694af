/*
 * Exposes the list as an accessible table whose child indices run row by row with the header row
 * first: index = (row + 1) * columns + column, so with 3 columns indices 0..2 are headers and 3 is
 * row 0, column 0. Counts, texts, rectangles and selection come from a QtListReader built from the
 * host's list window on each call. Cell interfaces are made on demand by cell(), registered with
 * QAccessible and remembered by (row, column); dropCells deletes them all on any model change and
 * on destruction.
 */
#include "QtListAccessible.h"

#include "QtListAccessibleCell.h"
#include "QtListHost.h"
#include "platform/system/WindowSystem.h"

QtListAccessible::QtListAccessible(QtListHost* host)
    : QAccessibleWidget(host, QAccessible::Table) {}

QtListAccessible::~QtListAccessible() {
  dropCells();
}

QtListHost* QtListAccessible::host() const {
  return static_cast<QtListHost*>(widget());
}

QtListReader QtListAccessible::reader() const {
  QtListHost* h = host();
  return QtListReader(h != nullptr ? h->listWindow() : nullptr);
}

bool QtListAccessible::isValid() const {
  // Dead once the reader reports the list window gone, even while the widget still lives.
  return QAccessibleWidget::isValid() && reader().alive();
}

QAccessible::State QtListAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  // A single-selection list reports itself selectable but neither multi- nor extended-selectable.
  const bool single = reader().singleSelection();
  s.selectable = true;
  s.multiSelectable = !single;
  s.extSelectable = !single;
  return s;
}

QString QtListAccessible::text(QAccessible::Text type) const {
  QString text = QAccessibleWidget::text(type);
  QtListHost* h = host();
  // Falls back only for an empty Name, and only while the host's list window still exists.
  if (type != QAccessible::Name || !text.isEmpty() || h == nullptr || !IsWindow(h->listWindow()))
    return text;
  const std::string& own = h->listWindow()->text;
  return QString::fromUtf8(own.data(), static_cast<qsizetype>(own.size()));
}

int QtListAccessible::indexOf(int row, int column) const {
  return (row + 1) * columnCount() + column;
}

int QtListAccessible::columnCount() const {
  return reader().columnCount();
}

int QtListAccessible::rowCount() const {
  return reader().rowCount();
}

int QtListAccessible::childCount() const {
  const QtListReader list = reader();
  const int columns = list.columnCount();
  // With no columns there are no children at all, not even headers.
  return columns > 0 ? (list.rowCount() + 1) * columns : 0;
}

QAccessibleInterface* QtListAccessible::child(int index) const {
  const int columns = columnCount();
  if (index < 0 || columns <= 0) return nullptr;
  // Inverts indexOf: with 3 columns, index 4 is 4 / 3 - 1 = row 0, column 1, and index 1 is header
  // row -1; indices past the end get null from cell().
  return cell(index / columns - 1, index % columns);
}

int QtListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // A cell knows its place; asked for every cell in turn, this stays cheap.
  const auto* cell = dynamic_cast<const QtListAccessibleCell*>(child);
  if (cell == nullptr || cell->parent() != this || !cell->isValid()) return -1;
  return indexOf(cell->rowIndex(), cell->columnIndex());
}

QAccessibleInterface* QtListAccessible::cell(int row, int column) const {
  const QtListReader list = reader();
  if (column < 0 || column >= list.columnCount() || row < -1 || row >= list.rowCount())
    return nullptr;
  const QPair<int, int> key(row, column);
  auto found = m_cells.constFind(key);
  if (found != m_cells.constEnd()) {
    // An id whose interface was deleted elsewhere yields null here and falls through to a fresh
    // cell, whose id overwrites the stale entry.
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(found.value())) return known;
  }
  auto* made = new QtListAccessibleCell(const_cast<QtListAccessible*>(this), row, column);
  // QAccessible owns the registered cell; dropCells deletes it by its id.
  m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
  return made;
}

QAccessibleInterface* QtListAccessible::cellAt(int row, int column) const {
  // Headers are not cells of the table interface, so row -1 gives null here.
  return row >= 0 ? cell(row, column) : nullptr;
}

void QtListAccessible::dropCells() const {
  for (QAccessible::Id id : std::as_const(m_cells)) QAccessible::deleteAccessibleInterface(id);
  m_cells.clear();
}

void QtListAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
  // Rows are known by their places only, and places move when the list is sorted or emptied:
  // whatever changed, the cells handed out so far no longer say which row they meant.
  dropCells();
}

QRect QtListAccessible::screenRect(int row, int column) const {
  QtListHost* h = host();
  const QtListReader list = reader();
  RECT r;
  const bool shown = row < 0 ? list.headerRect(column, &r) : list.cellRect(row, column, &r);
  // Empty when the host is gone or the reader reports the cell or header not shown.
  if (h == nullptr || !shown) return QRect();
  return h->listRectOnScreen(r);
}

QAccessibleInterface* QtListAccessible::childAt(int x, int y) const {
  QtListHost* h = host();
  if (h == nullptr) return nullptr;
  const QPoint local = h->listPointFromScreen(QPoint(x, y));
  int row = -1;
  int column = -1;
  if (!reader().cellAt(POINT{local.x(), local.y()}, &row, &column)) return nullptr;
  return cell(row, column);
}

QAccessibleInterface* QtListAccessible::focusChild() const {
  // The focused row's first cell stands for the row, as the focus rectangle does.
  const int row = reader().focusedRow();
  // Nothing counts as focused while the host widget lacks focus.
  return row >= 0 && host() != nullptr && host()->hasFocus() ? cell(row, 0) : nullptr;
}

int QtListAccessible::selectedRowCount() const {
  return reader().selectedCount();
}

int QtListAccessible::selectedCellCount() const {
  // Selection is by row, so each selected row counts all its columns: 2 rows of 4 columns make 8.
  return selectedRowCount() * columnCount();
}

QList<int> QtListAccessible::selectedRows() const {
  QList<int> rows;
  for (int row : reader().selectedRows()) rows.append(row);
  return rows;
}

QList<QAccessibleInterface*> QtListAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  const int columns = columnCount();
  for (int row : reader().selectedRows())
    for (int column = 0; column < columns; ++column)
      if (QAccessibleInterface* c = cell(row, column)) cells.append(c);
  return cells;
}

QString QtListAccessible::columnDescription(int column) const {
  return QString::fromStdString(reader().headerText(column));
}

bool QtListAccessible::isRowSelected(int row) const {
  return reader().isSelected(row);
}

bool QtListAccessible::selectRow(int row) {
  return reader().setSelected(row, true);
}

bool QtListAccessible::unselectRow(int row) {
  return reader().setSelected(row, false);
}

void* QtListAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The table interface is reached only through this cast; other types go to the base widget
  // interface.
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}
