// The extension's columns by column number, hidden ones included: for each, the description
// kept while the control does not show it and its width then, whether the user may hide it and
// its logical order (its display position among all columns). The control holds only the
// visible columns, by control index and display position; the translations are here. No
// window: the extension changes the map as it changes the control.
//
// Every accessor that names one column throws CInvalidArgException for a column number out of
// range; so does a translation whose walk meets one.
#pragma once

#include <memory>
#include <vector>

#include "listctrl/SavedDescriptions.h"

class ListColumnMap final {
 public:
  ListColumnMap();
  ~ListColumnMap();
  ListColumnMap(const ListColumnMap&) = delete;
  ListColumnMap& operator=(const ListColumnMap&) = delete;

  int Count() const { return static_cast<int>(m_columns.size()); }
  bool IsVisible(int column) const { return At(column).visible; }
  bool AnyVisible() const;
  bool CanHide(int column) const { return At(column).canHide; }
  // The width the column takes when it is shown again, auto-size codes included.
  int HiddenWidth(int column) const { return At(column).hiddenWidth; }
  int LogicalOrder(int column) const { return At(column).logicalOrder; }
  const SavedColumn& Saved(int column) const { return *At(column).saved; }
  SavedColumn& Saved(int column) { return *At(column).saved; }

  // Columns the user may hide, as their owner counts them: the header's column menu is offered
  // while there is one. AllowHiding counts a column the first time; deleting a column leaves
  // the count to the owner.
  int HideableCount() const { return m_hideableCount; }
  void SetHideableCount(int count) { m_hideableCount = count; }
  void AllowHiding(int column);

  // The four translations: -1 where no column or position answers.
  int ColumnFromControlIndex(int controlIndex) const;
  int ControlIndexFromColumn(int column) const;
  int LogicalOrderFromControl(int displayPos) const;
  int ControlOrderFromLogical(int logicalOrder) const;
  // Display position a visible column takes when its logical order moves to position.
  int ControlOrderForMove(int column, int position) const;
  // Column holding a logical order (highest column number first), -1 for none.
  int ColumnAtLogicalOrder(int logicalOrder) const;

  // A visible column at column, with the logical order given; the orders from it on move up.
  void Insert(int column, std::unique_ptr<SavedColumn> saved, int logicalOrder);
  // The orders after the column's move down.
  void Erase(int column);
  void SetVisible(int column, bool visible) { At(column).visible = visible; }
  void SetHiddenWidth(int column, int width) { At(column).hiddenWidth = width; }
  // The one rule by which a column's logical order changes: the columns between move over.
  void MoveLogicalOrder(int column, int position);
  // Logical orders by column number, from column 0 on.
  void SetLogicalOrders(const std::vector<int>& orders);

 private:
  struct Column {
    bool canHide = false;
    bool visible = true;
    int hiddenWidth = 0;
    int logicalOrder = 0;
    std::unique_ptr<SavedColumn> saved;
  };
  const Column& At(int column) const;
  Column& At(int column);

  // Each column on its own, so that a column's record stays where it is while others come
  // and go.
  std::vector<std::unique_ptr<Column>> m_columns;
  int m_hideableCount = 0;
};
