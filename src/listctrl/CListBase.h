// The extension of a report-style list control: hidden columns, a per-item store of every
// cell, a signed sort state with its header indicator and column tint, owner-drawn rows and a
// saved column layout. Not a window: CListViewEx routes the list window's messages here.
//
// Callers name columns by column number (all columns, hidden ones included); only the
// extension speaks to the control in control column indexes. Its parts: the columns
// (ListColumnMap), the sort state and its display (ListSortDisplay), where a row's parts are
// (ListRowGeometry) and the item store (RowRecordPool). Callers read the first three and
// change them through the extension, which keeps the control in step.
#pragma once

#include <cstddef>

#include "listctrl/ListColumnMap.h"
#include "listctrl/ListControlLink.h"
#include "listctrl/ListRowGeometry.h"
#include "listctrl/ListSortDisplay.h"
#include "listctrl/RowRecordPool.h"
#include "listctrl/SavedDescriptions.h"
#include "platform/afx/CWnd.h"
#include "platform/system/CDC.h"

class CFont;

class CListBase {
 public:
  // list: the window whose messages come here; it outlives the extension's use of it.
  explicit CListBase(CWnd* list);
  CListBase(const CListBase&) = delete;
  CListBase& operator=(const CListBase&) = delete;
  virtual ~CListBase();

  // Columns: how many, hidden ones included, and what each is. Column numbers out of range
  // throw CInvalidArgException here and in the map.
  int ColumnCount() const { return m_columns.Count(); }
  const ListColumnMap& Columns() const { return m_columns; }
  // The user may hide the column from now on (the header's column menu lists it).
  void AllowHiding(int column) { m_columns.AllowHiding(column); }
  // The count of hideable columns is the owner's to keep when it deletes one.
  void SetHideableCount(int count) { m_columns.SetHideableCount(count); }
  // Shows or hides a column the user may hide; does nothing for any other column.
  void SetColumnVisible(int column, bool show);

  // The sort state (column c ascending c + 1, descending -(c + 1), none 0) and its display.
  // Setting the state does not sort the items: that is the owner's, by LVM_SORTITEMS.
  int SortState() const { return m_sort.State(); }
  void SetSortState(int state);
  const ListSortDisplay& SortDisplay() const { return m_sort; }
  // Headers without sort flags get their arrow images as the indicator is first shown.
  void ShowSortIndicator(bool show);
  // Refused at 8 bits per pixel or fewer.
  void EnableSortTint(bool on);

  // Applies a saved layout block (8 bytes + 9 per column). False for a sort state or an
  // order out of range, or for orders that are not a permutation; true otherwise, also when
  // the block belongs to another column set and is ignored.
  bool ApplySavedLayout(const BYTE* block, size_t size);

  // Owner-drawn rows: column 0's icon and label go with whichever column is shown first.
  void SetLabelInLeadColumn(bool on) { m_geometry.SetLabelInLeadColumn(on); }
  const ListRowGeometry& RowGeometry() const { return m_geometry; }

  // Items whose records are alive (the records of items the control dropped by itself
  // included, until the list is next emptied).
  std::size_t RowRecordCount() const { return m_rowRecords.LiveCount(); }

 protected:
  // Drawing steps of owner-drawn rows that a derived class may replace.
  virtual void PaintItemIcon(CDC* dc, const LVITEMA& item, const RECT& rect);
  virtual void PaintStateImage(CDC* dc, const LVITEMA& item, const RECT& rect);
  virtual void PaintCellText(CDC* dc, const LVITEMA& item, const LVCOLUMNA& column,
                             const RECT& rect);

  // The list window's messages, for CListViewEx's message map and the views built on it:
  // list-view message arguments in, message result out.
  LRESULT OnInsertColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetColumnWidth(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetColumnWidth(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetColumnOrderArray(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetColumnOrderArray(WPARAM wParam, LPARAM lParam);
  LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
  // LVM_INSERTITEMSA, its texts by column number: each item's record made with every cell at
  // once, the control given the items in one message.
  LRESULT OnInsertItems(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetItemText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetItemText(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteAllItems(WPARAM wParam, LPARAM lParam);
  LRESULT OnFindItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnSortItems(WPARAM wParam, LPARAM lParam);
  LRESULT OnHitTest(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetExtendedStyle(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetExtendedStyle(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
  // Reflected display-information request; returns whether it was handled.
  BOOL OnGetDispInfo(NMHDR* nmhdr, LRESULT* result);
  void OnCustomDraw(NMHDR* nmhdr, LRESULT* result);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
  void OnSysColorChange();
  // The header's column menu.
  void OnContextMenu(HWND window, POINT screenPoint);
  // A command naming a column toggles it; false for any other.
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  // defaultResult (may be null) receives the answer of the control's own processing.
  bool OnHeaderNotify(NMHDR* nmhdr, LRESULT* defaultResult = nullptr);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnLButtonDown(UINT flags, POINT point);
  void OnLButtonDblClk(UINT flags, POINT point);
  void OnLButtonUp(UINT flags, POINT point);
  void OnMouseMove(UINT flags, POINT point);
  void OnSetFocus(HWND other);
  void OnKillFocus(HWND other);
  void PaintRow(const DRAWITEMSTRUCT* dis);
  // The header click rule: flips or sets the sort state for a clicked control column index,
  // writes the column number back into the notification and updates the indicators.
  void HeaderClicked(NMLISTVIEW* notification);

  // Column 0's justification, which owner-drawn rows align its label box by; inserting or
  // showing the column sets it.
  void SetFirstColumnFormat(int format);
  // Ctrl held while the label sits in another lead column (Ctrl and + size the columns).
  bool ControlKeyDown() const { return m_bCtrlDown; }

  // For the views built on the extension: the control's own procedure, the list's background
  // colour, and an item's data straight from its record (0 when the control cannot say),
  // which costs no routed message.
  LRESULT Direct(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return m_link.Direct(message, wParam, lParam);
  }
  COLORREF ListBkColor() const { return m_link.BkColor(); }
  LPARAM ItemDataOf(int item) const;

 private:
  HWND ListHwnd() const { return m_link.List(); }
  HWND HeaderHwnd() const { return m_link.Header(); }
  LRESULT SendToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return m_link.Send(message, wParam, lParam);
  }
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_link.Default(message, wParam, lParam);
  }
  DWORD ListStyle() const { return m_link.Style(); }
  bool IsOwnerDrawn() const { return m_link.IsOwnerDrawn(); }
  int ItemCount() const { return m_link.ItemCount(); }

  // The item's record as the control holds it; null when the control cannot say.
  ROW_RECORD* FetchRowRecord(int item) const;
  // Every deletion of an item goes this way: the control deletes it (by default processing
  // of the message being handled, or directly), then its record is released. False, with the
  // record kept, when there is no such item or the control keeps it.
  bool DeleteItemAndRecord(int item, bool byDefault, LPARAM lParam = 0);
  // Writes every stored cell of a column back into the control.
  void RestoreColumnCells(int column);
  // The caller's comparison of LVM_SORTITEMS, handed the caller's item data.
  static int ForwardCompare(LPARAM record1, LPARAM record2, LPARAM self);

  void AutoSizeLeadColumn(int headerItem, int column, bool withLabelMargin);
  // Owner-drawn check boxes: inverts the check mark when the point is on a state image.
  bool ToggleCheckBoxAt(POINT point);
  void UpdateHotItem(POINT point);
  void LoadHotCursors();

  // PaintRow's steps (ListRowPaint.cpp): the row's look from its state (false when the item
  // has no bounds), the hot font, the saved column-0 description its images come from, and
  // one cell: geometry, label box, background and text colours, images, text.
  struct RowLook;
  bool LookOfRow(int item, UINT state, RowLook* look) const;
  HFONT SelectUnderlinedFont(CDC* dc, CFont* underlined) const;
  LVITEMA LabelImageDesc(int item, const LVITEMA& row) const;
  void PaintRowCell(CDC* dc, RowLook& look, int displayPos, int controlIndex,
                    const LVCOLUMNA& column, const RECT& cell, LVITEMA& cellDesc,
                    const LVITEMA& imageDesc);
  // The label box (box; null for none) in the selection colour, a full-row highlight or the
  // plain background, and the text colours that go with each.
  void PaintCellBackground(CDC* dc, const RowLook& look, const RECT& cell, const RECT* box,
                           COLORREF cellBk) const;
  std::unique_ptr<SavedItem> FetchItem(int item, int controlIndex) const;
  int TextFitWidth(int width, CDC* dc, const LVITEMA& item) const;
  // Custom-draw post-paint of column 0: refills the icon area and draws its images again.
  void RepaintIconArea(NMLVCUSTOMDRAW* cd);

  ListControlLink m_link;
  ListColumnMap m_columns;
  ListSortDisplay m_sort;
  ListRowGeometry m_geometry;
  // Every item's record.
  RowRecordPool m_rowRecords;

  int m_nFirstColumnFormat = 0;
  // Input: the extended style as callers set it (hot tracking is the extension's own for
  // owner-drawn lists), Ctrl held, the hot row and its colour and cursors.
  DWORD m_dwExStyle = 0;
  bool m_bCtrlDown = false;
  int m_nHotRow = -1;
  COLORREF m_clrHot = 0;
  HCURSOR m_hCursorNow = nullptr;
  HCURSOR m_hCursorArrow = nullptr;
  HCURSOR m_hCursorHand = nullptr;
  // The caller's comparison while LVM_SORTITEMS runs.
  PFNLVCOMPARE m_pfnCallerCompare = nullptr;
  LPARAM m_lCallerSortData = 0;
  // A display-information request is being answered; one it causes is not answered again.
  bool m_bInDispInfo = false;
};
