// CListBase item store: every item's control data is its ROW_RECORD, which keeps the caller's
// item data and every cell, hidden columns included.
#include <algorithm>
#include <cstring>
#include <vector>

#include "listctrl/CListBase.h"
#include "text/TextCopy.h"

namespace {

bool HasSortingStyle(DWORD style) {
  return (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0;
}

// A visible column's text goes to the control as the callback marker, so the store stays the
// one place it lives; sorted lists need the real text for the control to sort by.
void ApplyTextRule(LVITEMA& ask, DWORD style) {
  if ((ask.mask & LVIF_TEXT) != 0 && ask.pszText != nullptr && ask.pszText != LPSTR_TEXTCALLBACKA &&
      !HasSortingStyle(style))
    ask.pszText = LPSTR_TEXTCALLBACKA;
}

// The same rule for a text alone.
LPCSTR ShownText(LPCSTR text, DWORD style) {
  if (text != nullptr && text != LPSTR_TEXTCALLBACKA && !HasSortingStyle(style))
    return LPSTR_TEXTCALLBACKA;
  return text;
}

// Members of a saved description that a change may touch; positions are not kept.
bool SameSaved(const LVITEMA& a, const LVITEMA& b) {
  return a.mask == b.mask && a.state == b.state && a.stateMask == b.stateMask &&
         a.iImage == b.iImage && a.lParam == b.lParam && a.iIndent == b.iIndent &&
         a.iGroupId == b.iGroupId && a.cColumns == b.cColumns && a.puColumns == b.puColumns &&
         a.pszText == b.pszText;
}

}  // namespace

LRESULT CListBase::OnInsertItem(WPARAM, LPARAM lParam) {
  const auto* desc = reinterpret_cast<const LVITEMA*>(lParam);
  if (desc == nullptr || desc->iItem < 0) return -1;
  const LVITEMA saved = SavedDescriptionOf(*desc);
  ROW_RECORD* record = m_rowRecords.Make((desc->mask & LVIF_PARAM) != 0 ? desc->lParam : 0);
  // The record is complete before the control has the item: the parent hears of the new item
  // (and may delete it again) before the control answers. Slots for every column at once, so
  // cells set one by one never regrow the table.
  record->m_cells.Write(0, saved, ColumnCount());
  LVITEMA ask = saved;
  ask.mask |= LVIF_PARAM;
  ask.lParam = reinterpret_cast<LPARAM>(record);
  ApplyTextRule(ask, ListStyle());
  // With column 0 hidden the control's first column is another column: its text is not this.
  if (ColumnCount() > 0 && !m_columns.IsVisible(0)) {
    ask.mask &= ~LVIF_TEXT;
    ask.pszText = nullptr;
  }
  const LRESULT r = Direct(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ask));
  // From here on the record belongs to the item.
  if (r == -1) m_rowRecords.Release(record);
  return r;
}

LRESULT CListBase::OnInsertItems(WPARAM, LPARAM lParam) {
  const auto* in = reinterpret_cast<const LVINSERTITEMSA*>(lParam);
  if (in == nullptr || in->count < 0 || (in->count > 0 && in->items == nullptr) ||
      (in->textsPerItem > 0 && in->texts == nullptr))
    return -1;
  const int columns = ColumnCount();
  const DWORD style = ListStyle();
  // The control's columns, by control index: the visible ones.
  int visible = 0;
  for (int c = 0; c < columns; ++c) visible += m_columns.IsVisible(c) ? 1 : 0;
  std::vector<int> shown(static_cast<std::size_t>(visible));
  for (int c = 0; c < columns; ++c)
    if (m_columns.IsVisible(c))
      shown[static_cast<std::size_t>(m_columns.ControlIndexFromColumn(c))] = c;
  const auto count = static_cast<std::size_t>(in->count);
  const std::size_t controlTexts = shown.empty() ? 0 : shown.size() - 1;
  std::vector<LVITEMA> asks(count);
  std::vector<LPCSTR> texts(count * controlTexts);
  std::vector<ROW_RECORD*> records(count);
  std::vector<LVITEMA> cells(static_cast<std::size_t>(std::max(1, columns)));
  std::vector<const LVITEMA*> cellOf(cells.size());
  for (std::size_t i = 0; i < count; ++i) {
    const LVITEMA& item = in->items[i];
    if (in->pfnCompare == nullptr && item.iItem < 0) {
      for (std::size_t j = 0; j < i; ++j) m_rowRecords.Release(records[j]);
      return -1;
    }
    // Column c's text as given: column 0's with the item, the others' in the texts.
    auto textOf = [&](int c) -> LPCSTR {
      if (c == 0) return (item.mask & LVIF_TEXT) != 0 ? item.pszText : nullptr;
      return c - 1 < in->textsPerItem ? in->texts[i * static_cast<std::size_t>(in->textsPerItem) +
                                                  static_cast<std::size_t>(c - 1)]
                                      : nullptr;
    };
    // The record as an insert and a text set per column leave it, made in one go.
    cells[0] = SavedDescriptionOf(item);
    cellOf[0] = &cells[0];
    for (int c = 1; c < columns; ++c) {
      const auto n = static_cast<std::size_t>(c);
      cells[n] = LVITEMA();
      cells[n].mask = LVIF_TEXT;
      cells[n].pszText = const_cast<LPSTR>(textOf(c));
      cellOf[n] = cells[n].pszText != nullptr ? &cells[n] : nullptr;
    }
    records[i] = m_rowRecords.Make((item.mask & LVIF_PARAM) != 0 ? item.lParam : 0);
    records[i]->m_cells.Assign(cellOf.data(), static_cast<int>(cellOf.size()));
    LVITEMA& ask = asks[i];
    ask = cells[0];
    ask.iItem = item.iItem;
    ask.mask |= LVIF_PARAM;
    ask.lParam = reinterpret_cast<LPARAM>(records[i]);
    // The control's first column is column 0 only while that is shown.
    const LPCSTR lead = shown.empty() ? nullptr : ShownText(textOf(shown[0]), style);
    ask.pszText = const_cast<LPSTR>(lead);
    ask.mask = lead != nullptr ? ask.mask | LVIF_TEXT : ask.mask & ~LVIF_TEXT;
    for (std::size_t k = 0; k < controlTexts; ++k)
      texts[i * controlTexts + k] = ShownText(textOf(shown[k + 1]), style);
  }
  LVINSERTITEMSA ask;
  ask.items = asks.data();
  ask.count = in->count;
  ask.texts = texts.data();
  ask.textsPerItem = static_cast<int>(controlTexts);
  if (in->pfnCompare != nullptr) {
    m_pfnCallerCompare = in->pfnCompare;
    m_lCallerSortData = in->lParamSort;
    ask.pfnCompare = &CListBase::ForwardCompare;
    ask.lParamSort = reinterpret_cast<LPARAM>(this);
  }
  const LRESULT r = Direct(LVM_INSERTITEMSA, 0, reinterpret_cast<LPARAM>(&ask));
  m_pfnCallerCompare = nullptr;
  m_lCallerSortData = 0;
  // From here on each record belongs to its item.
  if (r < 0)
    for (ROW_RECORD* record : records) m_rowRecords.Release(record);
  return r;
}

LRESULT CListBase::OnSetItem(WPARAM, LPARAM lParam) {
  const auto* desc = reinterpret_cast<const LVITEMA*>(lParam);
  if (desc == nullptr) return 0;
  int c = desc->iSubItem;
  if (c < 0 || c >= ColumnCount() || desc->iItem < 0) return 0;
  const LVITEMA saved = SavedDescriptionOf(*desc);
  LRESULT result = 1;
  bool visible = m_columns.IsVisible(c);
  if ((visible && (desc->mask & ~LVIF_PARAM) != 0) || (c == 0 && (desc->mask & LVIF_STATE) != 0)) {
    LVITEMA ask = saved;
    ask.mask &= ~LVIF_PARAM;
    if (visible)
      ApplyTextRule(ask, ListStyle());
    else
      ask.mask &= LVIF_STATE;
    if (ask.mask != 0) {
      ask.iSubItem = m_columns.ControlIndexFromColumn(c);
      result = Direct(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&ask));
      if (result == 0) return 0;
    }
  }
  ROW_RECORD* record = FetchRowRecord(desc->iItem);
  if (record == nullptr) return result;
  if ((desc->mask & LVIF_PARAM) != 0) record->m_lCallerData = desc->lParam;
  LVITEMA d;
  if (record->m_cells.Read(c, &d)) {
    const LVITEMA before = d;
    if ((desc->mask & LVIF_IMAGE) != 0) d.iImage = desc->iImage;
    if ((desc->mask & LVIF_INDENT) != 0) d.iIndent = desc->iIndent;
    if ((desc->mask & LVIF_TEXT) != 0 && saved.pszText != nullptr) d.pszText = saved.pszText;
    d.mask |= desc->mask;
    // A cell set to what it holds (a shown column's cells restored) is left as it is.
    if (!SameSaved(d, before)) record->m_cells.Write(c, d);
    return result;
  }
  record->m_cells.Write(c, saved, ColumnCount());
  return result;
}

LRESULT CListBase::OnSetItemText(WPARAM wParam, LPARAM lParam) {
  const auto* desc = reinterpret_cast<const LVITEMA*>(lParam);
  int i = static_cast<int>(wParam);
  if (desc == nullptr) return 0;
  int c = desc->iSubItem;
  if (c < 0 || c >= ColumnCount() || i < 0) return 0;
  LVITEMA textOnly = *desc;
  textOnly.mask = LVIF_TEXT;
  const LVITEMA saved = SavedDescriptionOf(textOnly);
  LRESULT result = 1;
  if (m_columns.IsVisible(c)) {
    LVITEMA ask = saved;
    ApplyTextRule(ask, ListStyle());
    ask.iSubItem = m_columns.ControlIndexFromColumn(c);
    result = Direct(LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ask));
    if (result == 0) return 0;
  }
  ROW_RECORD* record = FetchRowRecord(i);
  if (record == nullptr) return result;
  LVITEMA d;
  if (record->m_cells.Read(c, &d)) {
    const LVITEMA before = d;
    if (saved.pszText != nullptr) d.pszText = saved.pszText;
    d.mask |= LVIF_TEXT;
    if (!SameSaved(d, before)) record->m_cells.Write(c, d);
    return result;
  }
  record->m_cells.Write(c, saved, ColumnCount());
  return result;
}

LRESULT CListBase::OnGetItem(WPARAM wParam, LPARAM lParam) {
  auto* desc = reinterpret_cast<LVITEMA*>(lParam);
  if (desc == nullptr) return 0;
  const int c = desc->iSubItem;
  const UINT mask = desc->mask;
  const LPARAM callerLParam = desc->lParam;
  if (c < 0 || c >= ColumnCount() || desc->iItem < 0) return 0;
  const bool visible = m_columns.IsVisible(c);
  if (visible) {
    desc->iSubItem = m_columns.ControlIndexFromColumn(c);
  } else {
    if ((mask & ~LVIF_STATE) != 0) desc->mask |= LVIF_PARAM;
    desc->mask &= LVIF_PARAM | LVIF_STATE;
    desc->iSubItem = 0;
  }
  LRESULT r = Default(LVM_GETITEMA, wParam, lParam);
  const UINT askedMask = desc->mask;
  const auto* record =
      (askedMask & LVIF_PARAM) != 0 ? reinterpret_cast<const ROW_RECORD*>(desc->lParam) : nullptr;
  desc->mask = mask;
  desc->iSubItem = c;
  // The record is never shown to callers, not even when only this class asked for it.
  if ((mask & LVIF_PARAM) == 0) desc->lParam = callerLParam;
  if (r == 0) return 0;
  if (mask == LVIF_STATE) return r;
  if ((mask & LVIF_PARAM) != 0) desc->lParam = record != nullptr ? record->m_lCallerData : 0;
  if (visible) return r;
  // A slot never set reads as an empty description.
  LVITEMA d;
  if (record != nullptr) record->m_cells.Read(c, &d);
  if ((mask & LVIF_IMAGE) != 0) desc->iImage = (d.mask & LVIF_IMAGE) != 0 ? d.iImage : 0;
  if ((mask & LVIF_INDENT) != 0) desc->iIndent = (d.mask & LVIF_INDENT) != 0 ? d.iIndent : 0;
  if ((mask & LVIF_TEXT) != 0 && desc->pszText != nullptr && desc->pszText != LPSTR_TEXTCALLBACKA &&
      desc->cchTextMax > 0)
    CopyTextToBuffer(desc->pszText, desc->cchTextMax, HasRealText(d) ? d.pszText : nullptr);
  return r;
}

LRESULT CListBase::OnGetItemText(WPARAM wParam, LPARAM lParam) {
  auto* desc = reinterpret_cast<LVITEMA*>(lParam);
  int i = static_cast<int>(wParam);
  if (desc == nullptr) return 0;
  int c = desc->iSubItem;
  if (c < 0 || c >= ColumnCount() || i < 0) return 0;
  if (m_columns.IsVisible(c)) {
    desc->iSubItem = m_columns.ControlIndexFromColumn(c);
    LRESULT r = Direct(LVM_GETITEMTEXTA, wParam, lParam);
    desc->iSubItem = c;
    return r;
  }
  ROW_RECORD* record = FetchRowRecord(i);
  if (record == nullptr) return 0;
  if (desc->pszText == nullptr || desc->pszText == LPSTR_TEXTCALLBACKA || desc->cchTextMax <= 0)
    return 0;
  LVITEMA d;
  record->m_cells.Read(c, &d);
  return CopyTextToBuffer(desc->pszText, desc->cchTextMax, HasRealText(d) ? d.pszText : nullptr);
}

LRESULT CListBase::OnDeleteItem(WPARAM wParam, LPARAM lParam) {
  const int i = static_cast<int>(wParam);
  if (i < 0) return 0;
  return DeleteItemAndRecord(i, true, lParam) ? 1 : 0;
}

LRESULT CListBase::OnDeleteAllItems(WPARAM, LPARAM) {
  LRESULT result = 1;
  // One delete per item from the last, so the control never moves the items that remain.
  for (int i = static_cast<int>(Direct(LVM_GETITEMCOUNT)) - 1; i >= 0; --i)
    if (!DeleteItemAndRecord(i, false)) result = 0;
  // No item is left to refer to a record: what is still alive belonged to items that the
  // control dropped without being asked.
  if (Direct(LVM_GETITEMCOUNT) == 0) m_rowRecords.ReleaseAll();
  return result;
}

bool CListBase::DeleteItemAndRecord(int item, bool byDefault, LPARAM lParam) {
  ROW_RECORD* record = FetchRowRecord(item);
  if (record == nullptr) return false;
  const auto wParam = static_cast<WPARAM>(item);
  const LRESULT deleted =
      byDefault ? Default(LVM_DELETEITEM, wParam, lParam) : Direct(LVM_DELETEITEM, wParam);
  // The control keeps an item whose deletion its parent changed the list around; the item
  // keeps its record then.
  if (deleted == 0) return false;
  m_rowRecords.Release(record);
  return true;
}

LRESULT CListBase::OnFindItem(WPARAM wParam, LPARAM lParam) {
  const auto* find = reinterpret_cast<const LVFINDINFOA*>(lParam);
  if (find == nullptr) return -1;
  if ((find->flags & LVFI_PARAM) == 0) return Default(LVM_FINDITEMA, wParam, lParam);
  const int start = static_cast<int>(wParam);
  const int count = static_cast<int>(Direct(LVM_GETITEMCOUNT));
  auto matches = [&](int i) {
    const ROW_RECORD* record = FetchRowRecord(i);
    return record != nullptr && record->m_lCallerData == find->lParam;
  };
  for (int i = start < -1 ? 0 : start + 1; i < count; ++i)
    if (matches(i)) return i;
  if (start >= 0 && (find->flags & LVFI_WRAP) != 0)
    for (int i = 0; i <= start && i < count; ++i)
      if (matches(i)) return i;
  return -1;
}

LRESULT CListBase::OnSortItems(WPARAM wParam, LPARAM lParam) {
  auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
  if (compare == nullptr) return 0;
  m_pfnCallerCompare = compare;
  m_lCallerSortData = static_cast<LPARAM>(wParam);
  LRESULT r = Direct(LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
                     reinterpret_cast<LPARAM>(&CListBase::ForwardCompare));
  m_pfnCallerCompare = nullptr;
  m_lCallerSortData = 0;
  return r;
}

BOOL CListBase::OnGetDispInfo(NMHDR* nmhdr, LRESULT* result) {
  if (m_bInDispInfo || nmhdr == nullptr) return FALSE;
  auto* info = reinterpret_cast<NMLVDISPINFOA*>(nmhdr);
  m_bInDispInfo = true;
  if (result != nullptr) *result = 0;
  const int k = info->item.iSubItem;
  const int c = m_columns.ColumnFromControlIndex(k);
  info->item.iSubItem = c;
  auto* record = reinterpret_cast<ROW_RECORD*>(info->item.lParam);
  if ((ListStyle() & LVS_OWNERDATA) == 0 && (info->item.mask & LVIF_TEXT) != 0 &&
      record != nullptr) {
    LVITEMA d;
    if (record->m_cells.Read(c, &d) && HasRealText(d)) {
      info->item.pszText = d.pszText;
      info->item.iSubItem = k;
      m_bInDispInfo = false;
      return TRUE;
    }
  }
  HWND parent = ::GetParent(ListHwnd());
  if (parent != nullptr) {
    // The parent answers in its own terms: its item data, not the record.
    const LPARAM recordParam = info->item.lParam;
    if (record != nullptr && (ListStyle() & LVS_OWNERDATA) == 0)
      info->item.lParam = record->m_lCallerData;
    info->hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(ListHwnd()));
    ::SendMessage(parent, WM_NOTIFY, info->hdr.idFrom, reinterpret_cast<LPARAM>(info));
    info->item.lParam = recordParam;
  }
  info->item.iSubItem = k;
  m_bInDispInfo = false;
  return TRUE;
}
