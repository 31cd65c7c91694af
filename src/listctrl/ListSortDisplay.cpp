/*
 * Keeps the list's signed sort state and shows it in two ways: as sort marks in the header items,
 * and as a tinted band behind the sort column. Every change of state or visibility goes through
 * ApplyIndicators. It writes the header's own sort flags at level 2 and arrow images at any other
 * level. Level 1 also builds and installs those arrows first. EnableTint works out the tint
 * colour, and PaintBand draws it while the list erases its background. The process-wide level
 * decides which header path is taken for every list.
 */
#include "listctrl/ListSortDisplay.h"

#include <algorithm>
#include <cstdlib>

#include "platform/system/Services.h"
#include "res/ResourceIds.h"

namespace {

// No common-controls library to probe here: the header draws sort flags natively unless a
// test sets level 1 before the first list is made.
int s_commonControlsLevel = 0;

}  // namespace

int ListSortDisplay::CommonControlsLevel() {
  return s_commonControlsLevel;
}

// The level is stored without a range check. ApplyIndicators treats every value other than 2 as
// the image path, but only level 1 makes ShowIndicator build the arrows.
void ListSortDisplay::SetCommonControlsLevel(int level) {
  s_commonControlsLevel = level;
}

ListSortDisplay::ListSortDisplay(const ListControlLink& link, const ListColumnMap& columns)
    : m_link(link), m_columns(columns) {}

ListSortDisplay::~ListSortDisplay() {
  m_ascendingBitmap.DeleteObject();
  m_descendingBitmap.DeleteObject();
  m_arrows.DeleteImageList();
}

// Decodes the state, so 3 or -3 both give column 2. A column at or past Count(), or a hidden one,
// yields -1 before any control index is looked up.
int ListSortDisplay::SortColumnControlIndex() const {
  if (m_state == 0) return -1;
  int c = std::abs(m_state) - 1;
  if (c >= m_columns.Count() || !m_columns.IsVisible(c)) return -1;
  return m_columns.ControlIndexFromColumn(c);
}

// Repaints only when the sorted column changes, because the tinted band must move. For example, 2
// to -2 only flips the header mark, while 2 to 3 invalidates the whole list.
void ListSortDisplay::SetState(int state) {
  if (state == m_state) return;
  int old = m_state;
  m_state = state;
  ApplyIndicators();
  if (std::abs(state) != std::abs(old) && m_link.List() != nullptr)
    ::InvalidateRect(m_link.List(), nullptr, TRUE);
}

// The column is zero-based while the state is one-based. With state 3, clicking column 2 gives -3
// and clicking it again gives 3, while clicking column 0 gives 1. Unlike SetState, this never
// invalidates the list.
void ListSortDisplay::ColumnClicked(int column) {
  if (m_state != 0 && std::abs(m_state) == column + 1)
    m_state = -m_state;
  else
    m_state = column + 1;
  ApplyIndicators();
}

// Shifts the state when a column is inserted at or before the sorted one. With state -3 (column
// 2), inserting at column 1 or 2 gives -4, while inserting at column 3 leaves -3.
void ListSortDisplay::ColumnInserted(int column) {
  if (m_state > 0 && column < m_state)
    ++m_state;
  else if (m_state < 0 && column < -m_state)
    --m_state;
}

// With state -3 (column 2), deleting column 2 clears the sort, deleting column 0 gives -2, and
// deleting column 4 changes nothing.
void ListSortDisplay::ColumnDeleted(int column) {
  if (m_state == 0) return;
  int k = std::abs(m_state) - 1;
  if (column == k)
    m_state = 0;
  else if (column < k)
    m_state += m_state > 0 ? -1 : 1;
}

// BuildArrowImages returns early once built, so later calls only reinstall the same image list.
void ListSortDisplay::ShowIndicator(bool show) {
  m_indicatorShown = show;
  if (show && s_commonControlsLevel == 1) {
    BuildArrowImages();
    InstallArrows();
  }
  ApplyIndicators();
}

// Walks the columns from last to first and skips hidden ones and items the header cannot return. A
// column counts as sorted only while the indicator is shown, so hiding it strips every mark.
void ListSortDisplay::ApplyIndicators() {
  HWND header = m_link.Header();
  if (header == nullptr) return;
  const bool native = s_commonControlsLevel == 2;
  for (int c = m_columns.Count() - 1; c >= 0; --c) {
    if (!m_columns.IsVisible(c)) continue;
    const int k = m_columns.ControlIndexFromColumn(c);
    HDITEMA item;
    // The image path also reads iImage, so it can compare the item's image and write it back.
    item.mask = native ? HDI_FORMAT : (HDI_FORMAT | HDI_IMAGE);
    if (::SendMessage(header, HDM_GETITEMA, static_cast<WPARAM>(k),
                      reinterpret_cast<LPARAM>(&item)) == 0)
      continue;
    const int oldFmt = item.fmt;
    const int oldImage = item.iImage;
    const bool ascending = m_indicatorShown && m_state != 0 && m_state == c + 1;
    const bool descending = m_indicatorShown && m_state != 0 && m_state == -(c + 1);
    // Only the justification bits survive, so a column that is no longer sorted loses its old sort
    // flag or arrow image.
    int fmt = (item.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
    if (native) {
      if (ascending) fmt |= HDF_SORTUP;
      if (descending) fmt |= HDF_SORTDOWN;
    } else if (ascending || descending) {
      fmt |= HDF_BITMAP_ON_RIGHT | HDF_IMAGE;
      // An index stays -1 when its arrow was never built.
      item.iImage = ascending ? m_ascendingImage : m_descendingImage;
    }
    // Every new row re-applies the indicators: an item that already shows them is left alone
    // (no change notifications, no repaint).
    if (fmt == oldFmt && (native || item.iImage == oldImage)) continue;
    item.fmt = fmt;
    ::SendMessage(header, HDM_SETITEMA, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&item));
  }
}

// Each arrow is a 9x5 image. Black pixels in the resource become the grey text colour, and white
// is the transparent mask colour. If a bitmap fails, its image index keeps its earlier value.
void ListSortDisplay::BuildArrowImages() {
  if (m_arrows.GetSafeHandle() != nullptr) return;
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  m_arrows.Create(9, 5, ILC_COLOR24 | ILC_MASK, 2, 0);
  if (m_ascendingBitmap.CreateMappedBitmap(IDB_SORT_ASCENDING, RGB(0, 0, 0), grey))
    m_ascendingImage = m_arrows.AddMasked(m_ascendingBitmap, RGB(255, 255, 255));
  if (m_descendingBitmap.CreateMappedBitmap(IDB_SORT_DESCENDING, RGB(0, 0, 0), grey))
    m_descendingImage = m_arrows.AddMasked(m_descendingBitmap, RGB(255, 255, 255));
}

void ListSortDisplay::InstallArrows() const {
  ::SendMessage(m_link.Header(), HDM_SETIMAGELIST, 0,
                reinterpret_cast<LPARAM>(m_arrows.GetSafeHandle()));
}

// Asking for the state already held does nothing. Turning the tint off keeps m_tint and just
// repaints. Without a desktop service the depth is taken as 32 bits.
void ListSortDisplay::EnableTint(bool on) {
  if (on == m_tintOn) return;
  if (on) {
    DesktopService* desktop = AfxServices().desktop;
    const int bits = desktop != nullptr ? desktop->BitsPerPixel(m_link.List()) : 32;
    if (bits <= 8) return;
    const COLORREF bk = m_link.BkColor();
    const int r = GetRValue(bk), g = GetGValue(bk), b = GetBValue(bk);
    // On a light background each channel is lifted by a tenth, so 200 becomes 220, and any channel
    // of 232 or more becomes 255.
    auto lighter = [](int x) { return x < 232 ? x + x / 10 : 255; };
    // A weighted brightness, scaled by 1000, that is below 128 counts as dark. For example,
    // (30,30,30) gives 30000. With a light text of 220, the tint becomes 30 + 19 = 49 per channel.
    if (299 * r + 587 * g + 114 * b < 128000) {
      // A dark background: a tenth of the way to the list's text colour, which a dark palette
      // makes light (a tenth more of 36 is 39, which nobody sees).
      const COLORREF text = static_cast<COLORREF>(m_link.Direct(LVM_GETTEXTCOLOR));
      auto toward = [](int from, int to) { return from + (to - from) / 10; };
      m_tint = RGB(static_cast<unsigned>(toward(r, GetRValue(text))),
                   static_cast<unsigned>(toward(g, GetGValue(text))),
                   static_cast<unsigned>(toward(b, GetBValue(text))));
      // A text colour equal to the background leaves the tint unchanged, so each channel is raised
      // by 24 instead.
      if (m_tint == bk)
        m_tint = RGB(static_cast<unsigned>(r + 24), static_cast<unsigned>(g + 24),
                     static_cast<unsigned>(b + 24));
    } else if (r > 240 && g > 240 && b > 240)
      m_tint = RGB(static_cast<unsigned>(r - 8), static_cast<unsigned>(g - 8),
                   static_cast<unsigned>(b - 8));
    else
      m_tint = RGB(static_cast<unsigned>(lighter(r)), static_cast<unsigned>(lighter(g)),
                   static_cast<unsigned>(lighter(b)));
  }
  m_tintOn = on;
  if (m_link.List() != nullptr) ::InvalidateRect(m_link.List(), nullptr, TRUE);
}

// Clearing the flag first gets EnableTint past its early return, so the tint is worked out again
// from the new background. At 8 bits per pixel or fewer, the tint stays off.
void ListSortDisplay::BackgroundChanged() {
  if (!m_tintOn) return;
  m_tintOn = false;
  EnableTint(true);
}

// Rebuilds the arrows only if they already exist, so they take the new grey text colour. The
// handle changes, so the arrows are installed again and every item is re-applied.
void ListSortDisplay::SystemColoursChanged() {
  if (m_arrows.GetSafeHandle() != nullptr) {
    m_arrows.DeleteImageList();
    m_ascendingBitmap.DeleteObject();
    m_descendingBitmap.DeleteObject();
    BuildArrowImages();
    InstallArrows();
    ApplyIndicators();
  }
  // Flipping the flag lets EnableTint(wasOn) pass its early return. When the tint is on it is
  // recomputed, and when it is off the list only repaints. If the depth check refuses the tint, it
  // ends up off.
  const bool wasOn = m_tintOn;
  m_tintOn = !wasOn;
  EnableTint(wasOn);
}

// Invalidates the full-width strips between the header's bottom and the first visible row, and
// between the last row and the client's bottom. Nothing is repainted when the list is empty or no
// sort column is visible.
void ListSortDisplay::RepaintOutsideItems() const {
  const int top = static_cast<int>(m_link.Direct(LVM_GETTOPINDEX));
  const int count = m_link.ItemCount();
  if (top < 0 || count <= 0) return;
  // Only the header's bottom edge is needed; the sort column's own item has it.
  const int k = SortColumnControlIndex();
  if (k < 0) return;
  RECT headerItem;
  if (::SendMessage(m_link.Header(), HDM_GETITEMRECT, static_cast<WPARAM>(k),
                    reinterpret_cast<LPARAM>(&headerItem)) == 0)
    return;
  const HWND list = m_link.List();
  RECT client;
  ::GetClientRect(list, &client);
  RECT topItem;
  // The rectangle's left member tells LVM_GETITEMRECT which part of the item to return.
  topItem.left = LVIR_BOUNDS;
  if (m_link.Direct(LVM_GETITEMRECT, static_cast<WPARAM>(top),
                    reinterpret_cast<LPARAM>(&topItem)) != 0) {
    RECT above{client.left, headerItem.bottom, client.right, topItem.top};
    if (above.bottom > above.top) ::InvalidateRect(list, &above, TRUE);
  }
  RECT lastItem;
  lastItem.left = LVIR_BOUNDS;
  // The strip below is skipped when the last row reaches or passes the client's bottom.
  if (m_link.Direct(LVM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                    reinterpret_cast<LPARAM>(&lastItem)) != 0 &&
      lastItem.bottom < client.bottom) {
    RECT below{client.left, lastItem.bottom, client.right, client.bottom};
    ::InvalidateRect(list, &below, TRUE);
  }
}

// Returns false, leaving default erasing, when the tint is off, there is no visible sort column,
// the DC is null, the header rectangle is unavailable, or the band lies outside the clip box.
bool ListSortDisplay::PaintBand(CDC* dc) const {
  const int k = SortColumnControlIndex();
  if (!m_tintOn || k < 0 || dc == nullptr) return false;
  RECT band;
  if (::SendMessage(m_link.Header(), HDM_GETITEMRECT, static_cast<WPARAM>(k),
                    reinterpret_cast<LPARAM>(&band)) == 0)
    return false;
  const int scroll = ::GetScrollPos(m_link.List(), SB_HORZ);
  // Header coordinates are shifted by the horizontal scroll. For example, item 100..180 with
  // scroll 40 gives a band of 60..140. A clip of 0..120 then fills 0..60 with the background and
  // 60..120 with the tint.
  const int left = band.left - scroll;
  const int right = band.right - scroll;
  const RECT clip = dc->GetClipBox();
  if (right <= clip.left || left >= clip.right) return false;
  const COLORREF bk = m_link.BkColor();
  if (left > clip.left) dc->FillSolidRect(RECT{clip.left, clip.top, left, clip.bottom}, bk);
  dc->FillSolidRect(
      RECT{std::max(left, clip.left), clip.top, std::min(right, clip.right), clip.bottom}, m_tint);
  if (right < clip.right) dc->FillSolidRect(RECT{right, clip.top, clip.right, clip.bottom}, bk);
  return true;
}
