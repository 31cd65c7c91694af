// One cell of the hosted list's table (QtListAccessible), or with row -1 one column header:
// its text, selection, focus and place on screen, read from the list when asked.
#pragma once

#include <QAccessible>
#include <QPointer>

class QtListAccessible;
class QtListHost;

class QtListAccessibleCell final : public QAccessibleInterface,
                                   public QAccessibleTableCellInterface {
 public:
  QtListAccessibleCell(QtListAccessible* table, int row, int column);

  // QAccessibleInterface
  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTableCellInterface
  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return m_column; }
  int rowIndex() const override { return m_row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

 private:
  bool isHeader() const { return m_row < 0; }

  QtListAccessible* m_table;
  QPointer<QtListHost> m_host;  // the table's widget; the cell is dead without it
  int m_row;
  int m_column;
};
