/*
 * Works out where everything in the list-view window lies, from the view mode, the font height,
 * the image lists and the header's column widths. Report view stacks one row per item under the
 * header; the other views lay items out in a grid of fixed cells, perLine to a line. Parts gives
 * each item's bounds, state, icon and label rectangles, and ItemRect, SubItemRect, CellRect,
 * HitTest and InvalidateItem build on it. Vertical scrolling counts lines and horizontal scrolling
 * counts pixels; Sync and ScrollTo clamp both to MaxTopLine and MaxScrollX and move the header
 * along with the columns.
 */
#include "ListLayout.h"

#include <algorithm>

namespace {

// Space between a column's left edge and what the first column draws in it.
constexpr int kMargin = 2;
// Icon size used when no LVSIL_NORMAL list is set, and the fixed cell widths of icon view (a
// minimum) and the other grid views.
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kLargeCellWidth = 76;
constexpr int kSmallCellWidth = 140;

// A missing image list measures zero, so layouts without images simply leave no room for them.
int ImageWidth(HIMAGELIST list) {
  return list != nullptr ? list->Width() : 0;
}
int ImageHeight(HIMAGELIST list) {
  return list != nullptr ? list->Height() : 0;
}

}  // namespace

RECT ListLayout::Client() const {
  RECT r;
  ::GetClientRect(m_state.hwnd, &r);
  return r;
}

// Only report view without LVS_NOCOLUMNHEADER has a header: font height plus 8, e.g. a 16-pixel
// font gives 24; other views start items at the top.
int ListLayout::HeaderHeight() const {
  if (!m_state.IsReport() || (m_state.Style() & LVS_NOCOLUMNHEADER)) return 0;
  return m_state.fontHeight + 8;
}

int ListLayout::ItemsTop() const {
  return HeaderHeight();
}

// The tallest of text plus 4, small image plus 2 and state image plus 2, e.g. font 16 with
// 16-pixel small images gives max(20, 18) = 20; never below 1, so the divisions in HitTest and
// VisibleRange always have a nonzero divisor.
int ListLayout::RowHeight() const {
  int h = m_state.fontHeight + 4;
  if (m_state.images[LVSIL_SMALL] != nullptr)
    h = std::max(h, ImageHeight(m_state.images[LVSIL_SMALL]) + 2);
  if (m_state.StateImages() != nullptr) h = std::max(h, ImageHeight(m_state.StateImages()) + 2);
  return std::max(h, 1);
}

int ListLayout::StateWidth() const {
  return ImageWidth(m_state.StateImages());
}

// Icon view: 32-pixel icons and a 16-pixel font give cells of 76 by 60. perLine is the client
// width over the cell width, at least 1, so a 300-pixel client holds 3.
ListLayout::Grid ListLayout::IconGrid() const {
  Grid g;
  if (m_state.View() == LVS_ICON) {
    int icon =
        m_state.images[LVSIL_NORMAL] ? ImageHeight(m_state.images[LVSIL_NORMAL]) : kLargeIcon;
    g.cellWidth = std::max(kLargeCellWidth, ImageWidth(m_state.images[LVSIL_NORMAL]) + 8);
    g.cellHeight = icon + 4 + m_state.fontHeight + 8;
  } else {
    g.cellWidth = kSmallCellWidth;
    g.cellHeight = RowHeight();
  }
  g.perLine = std::max(1, static_cast<int>(Client().right) / g.cellWidth);
  return g;
}

// A report line is one item; grid lines round up, e.g. 7 items at 3 per line make 3 lines.
int ListLayout::LineCount() const {
  int count = m_state.items.Count();
  if (m_state.IsReport()) return count;
  int perLine = IconGrid().perLine;
  return (count + perLine - 1) / perLine;
}

// Counts whole lines below the header only; a line cut off by the bottom edge is left out.
int ListLayout::LinesPerPage() const {
  int height = static_cast<int>(Client().bottom) - ItemsTop();
  return std::max(0, height / LineHeight());
}

// -1 for an empty list; otherwise the first item of the top line, clamped to the last item.
int ListLayout::TopIndex() const {
  if (m_state.items.Count() == 0) return -1;
  if (m_state.IsReport()) return std::min(TopLine(), m_state.items.Count() - 1);
  return std::min(TopLine() * IconGrid().perLine, m_state.items.Count() - 1);
}

int ListLayout::ItemsPerLine() const {
  return m_state.IsReport() ? 1 : IconGrid().perLine;
}

int ListLayout::LineHeight() const {
  return m_state.IsReport() ? RowHeight() : IconGrid().cellHeight;
}

// Non-report views count every item as being on the page.
int ListLayout::CountPerPage() const {
  if (m_state.IsReport()) return LinesPerPage();
  return m_state.items.Count();
}

int ListLayout::ColumnWidth(int column) const {
  HeaderControl* header = m_state.Header();
  if (header == nullptr || !header->Items().Has(column)) return 0;
  return header->Items().Item(column).width;
}

int ListLayout::ColumnLeft(int column) const {
  HeaderControl* header = m_state.Header();
  return header != nullptr && header->Items().Has(column) ? header->Items().Left(column) : 0;
}

int ListLayout::TotalWidth() const {
  HeaderControl* header = m_state.Header();
  return header != nullptr ? header->Items().TotalWidth() : 0;
}

// Walks the columns in display order, starting at the horizontal scroll offset, so a dragged
// column is found where it is drawn; returns the column's index, or -1 past the last column or
// without a header.
int ListLayout::ColumnAt(int clientX) const {
  HeaderControl* header = m_state.Header();
  if (header == nullptr) return -1;
  const HeaderItems& items = header->Items();
  int x = -ScrollX();
  for (int index : items.Order()) {
    int width = items.Item(index).width;
    if (clientX >= x && clientX < x + width) return index;
    x += width;
  }
  return -1;
}

// Report view: the row's top is its distance from TopLine times the row height, negative for rows
// above the window. Column 0 starts at its own header position, which need not be the left edge
// once columns are reordered. Without state images the state rectangle collapses to zero width at
// the cell's left. The icon moves right by indent small-image widths, and the label runs from the
// icon to the cell's right edge, never with a negative width.
ListLayout::ItemParts ListLayout::Parts(int item) const {
  ItemParts p;
  const ListRow& row = m_state.items.Row(item);
  if (m_state.IsReport()) {
    int top = ItemsTop() + (item - TopLine()) * RowHeight();
    int bottom = top + RowHeight();
    int x0 = -ScrollX();
    p.bounds = RECT{x0, top, x0 + TotalWidth(), bottom};
    int cellLeft = x0 + ColumnLeft(0);
    int cellRight = cellLeft + ColumnWidth(0);
    int stateWidth = StateWidth();
    int smallWidth = ImageWidth(m_state.images[LVSIL_SMALL]);
    p.state = RECT{cellLeft + kMargin, top, cellLeft + kMargin + stateWidth, bottom};
    if (stateWidth == 0) p.state.left = p.state.right = cellLeft;
    int iconLeft = cellLeft + kMargin + stateWidth + std::max(0, row.indent) * smallWidth;
    p.icon = RECT{iconLeft, top, iconLeft + smallWidth, bottom};
    p.label = RECT{p.icon.right, top, std::max(p.icon.right, cellRight), bottom};
    return p;
  }
  Grid g = IconGrid();
  int line = item / g.perLine - TopLine();
  int x = (item % g.perLine) * g.cellWidth;
  int y = line * g.cellHeight;
  p.bounds = RECT{x, y, x + g.cellWidth, y + g.cellHeight};
  p.state = RECT{x, y, x, y};
  // The icon is centred: a 76-pixel cell and a 32-pixel icon put it at x + 22. The label sits 2
  // pixels below it and is one font line plus 4 tall.
  if (m_state.View() == LVS_ICON) {
    int w = m_state.images[LVSIL_NORMAL] ? ImageWidth(m_state.images[LVSIL_NORMAL]) : kLargeIcon;
    int h = m_state.images[LVSIL_NORMAL] ? ImageHeight(m_state.images[LVSIL_NORMAL]) : kLargeIcon;
    int left = x + (g.cellWidth - w) / 2;
    p.icon = RECT{left, y + 2, left + w, y + 2 + h};
    p.label =
        RECT{x + 2, p.icon.bottom + 2, x + g.cellWidth - 2, p.icon.bottom + 6 + m_state.fontHeight};
  } else {
    int w = m_state.images[LVSIL_SMALL] ? ImageWidth(m_state.images[LVSIL_SMALL]) : kSmallIcon;
    p.icon = RECT{x + kMargin, y, x + kMargin + w, y + g.cellHeight};
    p.label = RECT{p.icon.right + 2, y, x + g.cellWidth, y + g.cellHeight};
  }
  return p;
}

// Outside report view a cell is the whole item; in report view it is the column's header span at
// the row's height.
RECT ListLayout::CellRect(int item, int column) const {
  ItemParts p = Parts(item);
  if (!m_state.IsReport()) return p.bounds;
  int left = -ScrollX() + ColumnLeft(column);
  return RECT{left, p.bounds.top, left + ColumnWidth(column), p.bounds.bottom};
}

// In grid views LVIR_BOUNDS stops at the label's bottom, not at the cell's. LVIR_SELECTBOUNDS
// spans icon and label, and with full-row select reaches the row's right end.
bool ListLayout::ItemRect(int item, int code, RECT* rect) const {
  if (rect == nullptr || !m_state.items.Has(item)) return false;
  ItemParts p = Parts(item);
  switch (code) {
    case LVIR_BOUNDS:
      *rect = m_state.IsReport()
                  ? p.bounds
                  : RECT{p.bounds.left, p.bounds.top, p.bounds.right, p.label.bottom};
      return true;
    case LVIR_ICON:
      *rect = p.icon;
      return true;
    case LVIR_LABEL:
      *rect = p.label;
      return true;
    case LVIR_SELECTBOUNDS:
      *rect = RECT{std::min(p.icon.left, p.label.left), p.bounds.top,
                   std::max(p.icon.right, p.label.right), p.label.bottom};
      if (m_state.IsReport() && (m_state.exStyle & LVS_EX_FULLROWSELECT))
        rect->right = std::max(rect->right, p.bounds.right);
      return true;
    default:
      return false;
  }
}

// Subitems exist only in report view. Their icon has width only with LVS_EX_SUBITEMIMAGES and a
// small image list; otherwise it is zero wide at the cell's left and the label takes the whole
// cell.
bool ListLayout::SubItemRect(int item, int column, int code, RECT* rect) const {
  if (rect == nullptr || !m_state.items.Has(item)) return false;
  if (column == 0) return ItemRect(item, code, rect);
  if (!m_state.IsReport() || column < 0 || column >= m_state.ColumnCount()) return false;
  RECT cell = CellRect(item, column);
  int iconWidth = (m_state.exStyle & LVS_EX_SUBITEMIMAGES) && m_state.images[LVSIL_SMALL]
                      ? ImageWidth(m_state.images[LVSIL_SMALL])
                      : 0;
  RECT icon{cell.left + (iconWidth ? kMargin : 0), cell.top, 0, cell.bottom};
  icon.right = icon.left + iconWidth;
  switch (code) {
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS:
      *rect = cell;
      return true;
    case LVIR_ICON:
      *rect = icon;
      return true;
    case LVIR_LABEL:
      *rect = RECT{icon.right, cell.top, std::max(icon.right, cell.right), cell.bottom};
      return true;
    default:
      return false;
  }
}

// Points outside the client area, or above the header, get only direction flags and -1. In grid
// views a point right of the last whole cell hits no item. Owner-drawn items are hit anywhere in
// their bounds. Otherwise the state icon is tested by x alone within column 0, then the icon, then
// the label; with full-row select any subitem counts as the label. Any other point leaves
// LVHT_NOWHERE, and a -1 column reports subitem 0.
int ListLayout::HitTest(LVHITTESTINFO& info) const {
  info.flags = 0;
  info.iItem = -1;
  info.iSubItem = 0;
  RECT client = Client();
  POINT pt = info.pt;
  if (pt.x < 0) info.flags |= LVHT_TOLEFT;
  if (pt.x >= client.right) info.flags |= LVHT_TORIGHT;
  if (pt.y < ItemsTop()) info.flags |= LVHT_ABOVE;
  if (pt.y >= client.bottom) info.flags |= LVHT_BELOW;
  if (info.flags != 0) return -1;
  int item = -1;
  if (m_state.IsReport()) {
    item = TopLine() + (pt.y - ItemsTop()) / RowHeight();
  } else {
    Grid g = IconGrid();
    int col = pt.x / g.cellWidth;
    if (col < g.perLine) item = (TopLine() + pt.y / g.cellHeight) * g.perLine + col;
  }
  info.flags = LVHT_NOWHERE;
  if (!m_state.items.Has(item)) return -1;
  ItemParts p = Parts(item);
  int column = m_state.IsReport() ? ColumnAt(pt.x) : 0;
  if (m_state.IsOwnerDrawn()) {
    if (PtInRect(p.bounds, pt)) info.flags = LVHT_ONITEM;
  } else if (StateWidth() > 0 && column == 0 && pt.x < p.state.right) {
    info.flags = LVHT_ONITEMSTATEICON;
  } else if (PtInRect(p.icon, pt)) {
    info.flags = LVHT_ONITEMICON;
  } else if (PtInRect(p.label, pt)) {
    info.flags = LVHT_ONITEMLABEL;
  } else if (column > 0 && (m_state.exStyle & LVS_EX_FULLROWSELECT)) {
    info.flags = LVHT_ONITEMLABEL;
  }
  if ((info.flags & LVHT_ONITEM) == 0) return -1;
  info.iItem = item;
  info.iSubItem = std::max(0, column);
  return item;
}

// Leaves the empty range 0..-1 when the area covers no items. Grid views take whole lines: perLine
// 3, cells 60 high, TopLine 0 and an area from 0 to 130 give items 0 to (129 / 60 + 1) * 3 - 1 =
// 8.
void ListLayout::VisibleRange(const RECT& area, int* first, int* last) const {
  *first = 0;
  *last = -1;
  int count = m_state.items.Count();
  int top = std::max(area.top, static_cast<LONG>(ItemsTop()));
  if (count == 0 || area.bottom <= top || area.right <= area.left) return;
  if (m_state.IsReport()) {
    int h = RowHeight();
    *first = TopLine() + (top - ItemsTop()) / h;
    *last = std::min(count - 1, TopLine() + (static_cast<int>(area.bottom) - 1 - ItemsTop()) / h);
    return;
  }
  Grid g = IconGrid();
  *first = (TopLine() + top / g.cellHeight) * g.perLine;
  *last = std::min(
      count - 1,
      (TopLine() + (static_cast<int>(area.bottom) - 1) / g.cellHeight + 1) * g.perLine - 1);
}

// The top line may go only as far as keeps the last page full, e.g. 50 lines at 20 per page give
// 30; a window shorter than one line counts as one line.
int ListLayout::MaxTopLine() const {
  return std::max(0, LineCount() - std::max(1, LinesPerPage()));
}

// Only report view scrolls sideways, as far as brings the last column's right edge to the client's
// right edge.
int ListLayout::MaxScrollX() const {
  if (!m_state.IsReport()) return 0;
  return std::max(0, TotalWidth() - static_cast<int>(Client().right));
}

// Sets both scroll ranges from the current items and columns, then pulls positions that now lie
// past the maxima back to them, then places the header to match.
void ListLayout::Sync() {
  RECT client = Client();
  int lines = LineCount();
  ::SetScrollRange(m_state.hwnd, SB_VERT, lines > 0 ? lines - 1 : 0, LinesPerPage());
  int total = m_state.IsReport() ? TotalWidth() : 0;
  ::SetScrollRange(m_state.hwnd, SB_HORZ, total > 0 ? total - 1 : 0, client.right);
  if (TopLine() > MaxTopLine()) ::SetScrollPos(m_state.hwnd, SB_VERT, MaxTopLine());
  if (ScrollX() > MaxScrollX()) ::SetScrollPos(m_state.hwnd, SB_HORZ, MaxScrollX());
  PlaceHeader();
}

// The header moves left with the horizontal scroll to stay over its columns; with no header height
// it gets zero height and loses WS_VISIBLE. It is moved only when its rectangle differs, and its
// button and drag styles follow the list's styles on every call.
void ListLayout::PlaceHeader() {
  HWND header = m_state.header;
  if (!IsWindow(header)) return;
  RECT client = Client();
  int height = HeaderHeight();
  RECT want = height > 0 ? RECT{-ScrollX(), 0, client.right, height} : RECT{0, 0, client.right, 0};
  if (header->rect != want)
    ::MoveWindow(header, want.left, want.top, want.right - want.left, want.bottom - want.top, TRUE);
  DWORD style = GetWindowStyle(header) & ~(WS_VISIBLE | HDS_BUTTONS | HDS_DRAGDROP);
  if (height > 0) style |= WS_VISIBLE;
  if ((m_state.Style() & LVS_NOSORTHEADER) == 0) style |= HDS_BUTTONS;
  if (m_state.exStyle & LVS_EX_HEADERDRAGDROP) style |= HDS_DRAGDROP;
  SetWindowStyle(header, style);
}

// Clamps both positions; when neither changes it returns false without repainting. The header is
// placed again because the horizontal position moves it.
bool ListLayout::ScrollTo(int topLine, int x) {
  topLine = std::clamp(topLine, 0, MaxTopLine());
  x = std::clamp(x, 0, MaxScrollX());
  bool moved = topLine != TopLine() || x != ScrollX();
  if (!moved) return false;
  ::SetScrollPos(m_state.hwnd, SB_VERT, topLine);
  ::SetScrollPos(m_state.hwnd, SB_HORZ, x);
  PlaceHeader();
  InvalidateItems();
  return true;
}

void ListLayout::EnsureVisible(int item, bool partialOk) {
  if (!m_state.items.Has(item)) return;
  int line = m_state.IsReport() ? item : item / IconGrid().perLine;
  int page = std::max(1, LinesPerPage());
  int top = TopLine();
  if (line < top) {
    top = line;
  } else if (line >= top + page) {
    // A row cut by the bottom edge counts as visible when the caller allows it.
    bool partlyShown = partialOk && m_state.IsReport() && line == top + page &&
                       ItemsTop() + page * RowHeight() < Client().bottom;
    if (!partlyShown) top = line - page + 1;
  }
  ScrollTo(top, ScrollX());
}

// Clipped to the client area below the header, so repainting items never touches the header's
// space.
void ListLayout::Invalidate(const RECT& rect) {
  RECT client = Client();
  RECT r{std::max(rect.left, client.left), std::max(rect.top, static_cast<LONG>(ItemsTop())),
         std::min(rect.right, client.right), std::min(rect.bottom, client.bottom)};
  if (IsRectEmpty(r)) return;
  ::InvalidateRect(m_state.hwnd, &r, TRUE);
}

// In report view the whole client width is repainted, including space right of the last column.
void ListLayout::InvalidateItem(int item) {
  if (!m_state.items.Has(item)) return;
  ItemParts p = Parts(item);
  RECT r = p.bounds;
  if (m_state.IsReport()) {
    r.left = 0;
    r.right = Client().right;
  }
  Invalidate(r);
}

void ListLayout::InvalidateCell(int item, int column) {
  if (!m_state.items.Has(item)) return;
  if (!m_state.IsReport()) return InvalidateItem(item);
  // A row outside the window has nothing on screen to repaint, and in a long list most rows
  // are there: skip working out the cell's rectangle.
  const int top = ItemsTop() + (item - TopLine()) * RowHeight();
  if (top >= Client().bottom || top + RowHeight() <= ItemsTop()) return;
  Invalidate(CellRect(item, column));
}

// Repaints from the item's line to the bottom, where every item after it in index order lies.
void ListLayout::InvalidateFrom(int item) {
  int top = ItemsTop();
  if (m_state.IsReport()) {
    top += (item - TopLine()) * RowHeight();
  } else {
    Grid g = IconGrid();
    top = (item / g.perLine - TopLine()) * g.cellHeight;
  }
  RECT client = Client();
  Invalidate(RECT{0, top, client.right, client.bottom});
}

void ListLayout::InvalidateItems() {
  RECT client = Client();
  Invalidate(RECT{0, ItemsTop(), client.right, client.bottom});
}

void ListLayout::InvalidateAll() {
  ::InvalidateRect(m_state.hwnd, nullptr, TRUE);
}
