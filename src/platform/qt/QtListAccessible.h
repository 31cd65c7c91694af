// The hosted list as assistive technology sees it: a table whose first row holds the column
// headers (the visible columns, in display order, as the header shows them) and then one row
// per item with its cell texts, the selected rows and the focused one. Everything is read
// from the control when asked (QtListReader); the cells handed out are kept until the table's
// shape changes, then dropped together.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

#include "QtListReader.h"

class QtListHost;

class QtListAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit QtListAccessible(QtListHost* host);
  ~QtListAccessible() override;

  // QAccessibleInterface
  bool isValid() const override;
  QAccessible::State state() const override;
  // Named by the host's accessible name, else by its list window's text.
  QString text(QAccessible::Text type) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int) const override { return QString(); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  // For the cells.
  QtListHost* host() const;
  QtListReader reader() const;
  // A cell's or column header's (row -1) rectangle on screen; empty when it is not shown.
  QRect screenRect(int row, int column) const;
  // The child index of a cell, row -1 for the column headers.
  int indexOf(int row, int column) const;
  // The interface of a column header (row -1) or cell, kept in the cache.
  QAccessibleInterface* cell(int row, int column) const;

 private:
  void dropCells() const;

  mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
};
