// The extension of a report-style list control: hidden columns, a per-item store of every
// cell, a signed sort state with its header indicator and column tint, owner-drawn rows and a
// saved column layout. Not a window: CListViewEx routes the list window's messages here.
//
// Callers name columns by column number (all columns, hidden ones included); only this class
// speaks to the control in control column indexes. Three ways reach the control: Direct()
// (the control's own procedure), SendToList() (through the extension, translated) and
// Default() (the message being handled, passed on).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "listctrl/ListColumnMap.h"
#include "listctrl/RowRecordPool.h"
#include "listctrl/SavedDescriptions.h"
#include "platform/afx/CWnd.h"
#include "platform/system/CDC.h"
#include "platform/system/CImageList.h"

class CFont;

class CListBase {
 public:
  CListBase();
  CListBase(const CListBase&) = delete;
  CListBase& operator=(const CListBase&) = delete;
  virtual ~CListBase();

  // Drawing steps of owner-drawn rows that a derived class may replace.
  virtual void PaintItemIcon(CDC* dc, const LVITEMA& item, const RECT& rect);
  virtual void PaintStateImage(CDC* dc, const LVITEMA& item, const RECT& rect);
  virtual void PaintCellText(CDC* dc, const LVITEMA& item, const LVCOLUMNA& column,
                             const RECT& rect);

  // Only for columns the user may hide; throws CInvalidArgException out of range.
  void SetColumnVisible(int column, bool show);
  void SetSortState(int state);
  static int ForwardCompare(LPARAM record1, LPARAM record2, LPARAM self);
  int HeaderOrderOf(int headerItem) const;

  // Sort indicators and tint.
  void ApplySortIndicators();
  void BuildArrowImages();
  void EnableSortTint(bool on);
  void RepaintOutsideItems();

  // Applies a saved layout block (8 bytes + 9 per column). False for a sort state or an
  // order out of range, or for orders that are not a permutation; true otherwise, also when
  // the block belongs to another column set and is ignored.
  bool ApplySavedLayout(const BYTE* block, size_t size);

  // Column operations (list-view message arguments in, message result out).
  LRESULT OnInsertColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetColumn(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetColumnWidth(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetColumnWidth(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetColumnOrderArray(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetColumnOrderArray(WPARAM wParam, LPARAM lParam);

  // Item operations.
  LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetItemText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetItemText(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteAllItems(WPARAM wParam, LPARAM lParam);
  LRESULT OnFindItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnSortItems(WPARAM wParam, LPARAM lParam);
  // Reflected display-information request; returns whether it was handled.
  BOOL OnGetDispInfo(NMHDR* nmhdr, LRESULT* result);

  // Band, custom draw and the events that move them.
  BOOL OnEraseBkgnd(CDC* dc);
  void OnCustomDraw(NMHDR* nmhdr, LRESULT* result);
  void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
  void OnSysColorChange();
  LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);

  // Column menu, header, keyboard, mouse, hit test, extended style and focus.
  void OnContextMenu(HWND window, POINT screenPoint);
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  // defaultResult (may be null) receives the answer of the control's own processing.
  bool OnHeaderNotify(NMHDR* nmhdr, LRESULT* defaultResult = nullptr);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnLButtonDown(UINT flags, POINT point);
  void OnLButtonDblClk(UINT flags, POINT point);
  void OnLButtonUp(UINT flags, POINT point);
  void OnMouseMove(UINT flags, POINT point);
  void UpdateHotItem(POINT point);
  void LoadHotCursors();
  LRESULT OnHitTest(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetExtendedStyle(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetExtendedStyle(WPARAM wParam, LPARAM lParam);
  void OnSetFocus(HWND other);
  void OnKillFocus(HWND other);

  // Owner-drawn rows and the geometry they share with hit testing and custom draw.
  void PaintRow(const DRAWITEMSTRUCT* dis);
  std::unique_ptr<SavedItem> FetchItem(int item, int controlIndex) const;
  bool CellBounds(int item, int controlIndex, int part, RECT* rect) const;
  bool StateImageBounds(int item, RECT* rect);
  int TextFitWidth(int width, CDC* dc, const LVITEMA& item) const;
  void SetFirstColumnFormat(int format);
  int HeaderIndexAt(int displayPos) const;

  // The header click rule: flips or sets the sort state for a clicked control column index,
  // writes the column number back into the notification and updates the indicators.
  void HeaderClicked(NMLISTVIEW* notification);

  // Items whose records are alive (the records of items the control dropped by itself
  // included, until the list is next emptied).
  std::size_t RowRecordCount() const { return m_rowRecords.LiveCount(); }

  // Number of columns, hidden ones included.
  int ColumnCount() const { return m_columns.Count(); }
  // The columns by column number: visibility, hiding, hidden widths, logical orders and the
  // translations to the control's terms.
  const ListColumnMap& Columns() const { return m_columns; }
  // The user may hide the column from now on (the header's column menu); throws
  // CInvalidArgException out of range.
  void AllowHiding(int column) { m_columns.AllowHiding(column); }
  // The owner's count of hideable columns, which deleting a column leaves alone.
  void SetHideableCount(int count) { m_columns.SetHideableCount(count); }

  // 0 before the first construction, 1 without native sort flags in the header, 2 with them.
  static int s_nCommonControlsLevel;

  int m_nStateGap = 4;
  CWnd* m_pListWnd = nullptr;
  ListColumnMap m_columns;
  BOOL m_bShowSortIndicator = FALSE;
  BOOL m_bTintSortColumn = FALSE;
  CImageList m_imlArrows;
  CBitmap m_bmpArrowAsc;
  CBitmap m_bmpArrowDesc;
  int m_nAscImage = -1;
  int m_nDescImage = -1;
  COLORREF m_clrSortTint = 0;
  int m_nSortState = 0;
  int m_nFirstColumnFormat = 0;
  bool m_bLabelInLeadColumn = false;
  bool m_bCtrlDown = false;
  bool m_bStateGapKnown = false;
  DWORD m_dwExStyle = 0;
  int m_nHotRow = -1;
  COLORREF m_clrHot = 0;
  HCURSOR m_hCursorNow = nullptr;
  HCURSOR m_hCursorArrow = nullptr;
  HCURSOR m_hCursorHand = nullptr;
  PFNLVCOMPARE m_pfnCallerCompare = nullptr;
  LPARAM m_lCallerSortData = 0;
  bool m_bInDispInfo = false;

 protected:
  HWND ListHwnd() const { return m_pListWnd != nullptr ? m_pListWnd->m_hWnd : nullptr; }
  HWND HeaderHwnd() const;
  LRESULT Direct(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;
  DWORD ListStyle() const;
  bool IsOwnerDrawn() const { return (ListStyle() & LVS_OWNERDRAWFIXED) != 0; }
  int ItemCount() const;
  // The item's record as the control holds it; null when the control cannot say.
  ROW_RECORD* FetchRowRecord(int item) const;
  // Every deletion of an item goes this way: the control deletes it (by default processing
  // of the message being handled, or directly), then its record is released. False, with the
  // record kept, when there is no such item or the control keeps it.
  bool DeleteItemAndRecord(int item, bool byDefault, LPARAM lParam = 0);
  COLORREF ListBkColor() const;
  // Sort column's control index, -1 when there is none or it is hidden.
  int SortColumnControlIndex() const;
  // Writes every stored cell of a column back into the control.
  void RestoreColumnCells(int column);
  void AutoSizeLeadColumn(int headerItem, int column, bool withLabelMargin);
  bool IsHeader(HWND hwnd) const;
  // Owner-drawn check boxes: inverts the check mark when the point is on a state image.
  bool ToggleCheckBoxAt(POINT point);
  // Custom-draw post-paint of column 0: refills the icon area and draws its images again.
  void RepaintIconArea(NMLVCUSTOMDRAW* cd);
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

  // Every item's record.
  RowRecordPool m_rowRecords;
};
