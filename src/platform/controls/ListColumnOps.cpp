/*
 * Each column change updates the header item, the list's ListColumn record and every item's cells
 * at the same index; Changed then repaints the header, resyncs the layout and invalidates the
 * items. The width and title live only in the header item, and the format and sub-item only in the
 * record; the image is kept in both. Automatic widths are measured from cell texts got through the
 * notifier, which may ask the parent.
 */
#include "ListColumnOps.h"

#include <algorithm>

#include "platform/system/Services.h"
#include "text/TextCopy.h"

namespace {

constexpr int kTextBuffer = 260;
// Room around a text when a column is sized to fit it: 2 pixels each side of the first
// column's label, 6 pixels each side of the other cells.
constexpr int kLabelPadding = 6;
constexpr int kCellPadding = 12;

// Both a null pointer and the callback marker give an empty title; the header keeps plain text
// only.
std::string TextOf(LPCSTR text) {
  return text != nullptr && text != LPSTR_TEXTCALLBACKA ? std::string(text) : std::string();
}

}  // namespace

// Justification bits are copied as they are; for example, LVCFMT_RIGHT | LVCFMT_IMAGE becomes
// HDF_RIGHT | HDF_STRING | HDF_IMAGE.
int ListColumnOps::HeaderFormat(int listFormat, int oldHeaderFormat) {
  int fmt = (listFormat & LVCFMT_JUSTIFYMASK) | HDF_STRING;
  if (listFormat & LVCFMT_IMAGE) fmt |= HDF_IMAGE;
  if (listFormat & LVCFMT_BITMAP_ON_RIGHT) fmt |= HDF_BITMAP_ON_RIGHT;
  // A sort arrow someone put on the header item stays through a format change.
  return fmt | (oldHeaderFormat & (HDF_SORTUP | HDF_SORTDOWN));
}

void ListColumnOps::Changed() {
  if (HeaderControl* header = m_state.Header()) header->Repaint();
  m_layout.Sync();
  m_layout.InvalidateItems();
}

// An index past the end appends, and the index actually used is returned. An automatic width is
// stored as 0 at first. It is measured only once the column exists in the header and in the items,
// since AutoWidth looks both up.
LRESULT ListColumnOps::Insert(int index, const LVCOLUMNA* in) {
  HeaderControl* header = m_state.Header();
  if (in == nullptr || index < 0 || header == nullptr) return -1;
  index = std::min(index, m_state.ColumnCount());
  ListColumn column;
  if (in->mask & LVCF_FMT) column.fmt = in->fmt;
  if (index == 0) column.fmt &= ~LVCFMT_JUSTIFYMASK;
  if (in->mask & LVCF_IMAGE) column.image = in->iImage;
  column.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : index;
  HeaderItem item;
  if (in->mask & LVCF_TEXT) item.text = TextOf(in->pszText);
  item.fmt = HeaderFormat(column.fmt, 0);
  item.image = column.image;
  int width = (in->mask & LVCF_WIDTH) ? in->cx : 0;
  item.width = std::max(0, width);
  header->ResetMode();
  header->Items().Insert(index, std::move(item), (in->mask & LVCF_ORDER) ? in->iOrder : -1);
  m_state.columns.insert(m_state.columns.begin() + index, column);
  m_state.items.InsertColumn(index);
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) SetWidth(index, width);
  Changed();
  return index;
}

LRESULT ListColumnOps::Delete(int index) {
  HeaderControl* header = m_state.Header();
  if (header == nullptr || index < 0 || index >= m_state.ColumnCount()) return FALSE;
  header->ResetMode();
  header->Items().Erase(index);
  m_state.columns.erase(m_state.columns.begin() + index);
  m_state.items.DeleteColumn(index);
  Changed();
  return TRUE;
}

// The width and display order come from the header item; the format, sub-item and image come from
// the list's record.
LRESULT ListColumnOps::Get(int index, LVCOLUMNA* io) const {
  HeaderControl* header = m_state.Header();
  if (io == nullptr || header == nullptr || index < 0 || index >= m_state.ColumnCount() ||
      !header->Items().Has(index))
    return FALSE;
  const ListColumn& column = m_state.columns[static_cast<size_t>(index)];
  const HeaderItem& item = header->Items().Item(index);
  if (io->mask & LVCF_FMT) io->fmt = column.fmt;
  if (io->mask & LVCF_WIDTH) io->cx = item.width;
  if (io->mask & LVCF_SUBITEM) io->iSubItem = column.subItem;
  if (io->mask & LVCF_IMAGE) io->iImage = column.image;
  if (io->mask & LVCF_ORDER) io->iOrder = header->Items().OrderOf(index);
  if (io->mask & LVCF_TEXT) CopyTextToBuffer(io->pszText, io->cchTextMax, item.text.c_str());
  return TRUE;
}

LRESULT ListColumnOps::Set(int index, const LVCOLUMNA* in) {
  HeaderControl* header = m_state.Header();
  if (in == nullptr || header == nullptr || index < 0 || index >= m_state.ColumnCount() ||
      !header->Items().Has(index))
    return FALSE;
  ListColumn& column = m_state.columns[static_cast<size_t>(index)];
  HeaderItem& item = header->Items().Item(index);
  if (in->mask & LVCF_FMT) {
    column.fmt = index == 0 ? in->fmt & ~LVCFMT_JUSTIFYMASK : in->fmt;
    item.fmt = HeaderFormat(column.fmt, item.fmt);
  }
  if (in->mask & LVCF_IMAGE) item.image = column.image = in->iImage;
  if (in->mask & LVCF_SUBITEM) column.subItem = in->iSubItem;
  if (in->mask & LVCF_TEXT) item.text = TextOf(in->pszText);
  // This changes only the display position; the column keeps its index.
  if (in->mask & LVCF_ORDER) header->Items().Move(index, in->iOrder);
  if (in->mask & LVCF_WIDTH) {
    if (in->cx == LVSCW_AUTOSIZE || in->cx == LVSCW_AUTOSIZE_USEHEADER)
      SetWidth(index, in->cx);
    else
      header->Items().Item(index).width = std::max(0, in->cx);
  }
  Changed();
  return TRUE;
}

// The width comes from the layout, not from the header item; a bad index gives 0.
LRESULT ListColumnOps::GetWidth(int index) const {
  if (index < 0 || index >= m_state.ColumnCount()) return 0;
  return m_layout.ColumnWidth(index);
}

LRESULT ListColumnOps::SetWidth(int index, int width) {
  HeaderControl* header = m_state.Header();
  if (header == nullptr || index < 0 || index >= m_state.ColumnCount() ||
      !header->Items().Has(index))
    return FALSE;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
    width = AutoWidth(index, width == LVSCW_AUTOSIZE_USEHEADER);
  if (width < 0) return FALSE;
  // The measuring above may have asked the parent for texts; the column may be gone.
  if (!header->Items().Has(index)) return FALSE;
  header->Items().Item(index).width = width;
  Changed();
  return TRUE;
}

// Example: a widest cell of 50 pixels gives 62, a 70-pixel title raises that to 82, and if the
// column is displayed last, with a client right of 500 and 200 pixels of other columns, it becomes
// 300. In report view, column 0 instead adds 2, the state image width and the small image width:
// with 16 and 16 that is 2 + 16 + 16 + 50 + 6 = 90.
int ListColumnOps::AutoWidth(int index, bool useHeader) {
  HFONT font = m_state.hwnd->font;
  int widest = 0;
  char buffer[kTextBuffer];
  for (int i = 0; i < m_state.items.Count(); ++i) {
    const char* text = m_notifier.CellText(i, index, buffer, kTextBuffer);
    // Empty texts are skipped; with no items or only empty texts the width is just the padding,
    // 12.
    if (text[0] != '\0') widest = std::max(widest, static_cast<int>(MeasureText(font, text).cx));
  }
  int width = widest + kCellPadding;
  if (index == 0 && m_state.IsReport()) {
    int stateWidth = m_layout.StateWidth();
    HIMAGELIST small = m_state.images[LVSIL_SMALL];
    width = 2 + stateWidth + (small != nullptr ? small->Width() : 0) + widest + kLabelPadding;
  }
  HeaderControl* header = m_state.Header();
  if (!useHeader || header == nullptr || !header->Items().Has(index)) return width;
  const std::string& title = header->Items().Item(index).text;
  width = std::max(width, static_cast<int>(MeasureText(font, title).cx) + kCellPadding);
  const std::vector<int>& order = header->Items().Order();
  if (!order.empty() && order.back() == index) {
    int others = header->Items().TotalWidth() - header->Items().Item(index).width;
    width = std::max(width, static_cast<int>(m_layout.Client().right) - others);
  }
  return width;
}

// The caller's count must be at least the header's item count; the header's whole display order is
// copied.
LRESULT ListColumnOps::GetOrder(int count, int* out) const {
  HeaderControl* header = m_state.Header();
  if (out == nullptr || header == nullptr || count < header->Items().Count()) return FALSE;
  std::copy(header->Items().Order().begin(), header->Items().Order().end(), out);
  return TRUE;
}

LRESULT ListColumnOps::SetOrder(int count, const int* in) {
  HeaderControl* header = m_state.Header();
  if (header == nullptr || !header->Items().SetOrder(in, count)) return FALSE;
  Changed();
  return TRUE;
}

LRESULT ListColumnOps::StringWidth(LPCSTR text) const {
  if (text == nullptr) return 0;
  return MeasureText(m_state.hwnd->font, text).cx;
}
