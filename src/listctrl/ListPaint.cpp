// CListBase painting steps of owner-drawn rows: the images and text of a cell (which a derived
// class may replace), an item read whole for painting, and column 0's justification.
#include <algorithm>
#include <cstring>

#include "listctrl/CListBase.h"
#include "platform/system/CImageList.h"

namespace {

// Text is kept to one line, vertically centred, with "&" drawn as is, an ellipsis at the end when
// it does not fit, and no clipping to the rectangle.
constexpr UINT kCellTextFlags =
    DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER | DT_END_ELLIPSIS;
// Texts longer than this are read cut rather than doubled without end.
constexpr size_t kMaxFetchCapacity = 1u << 20;

// Draws one image at the rectangle's top-left corner, clipped to the rectangle plus one pixel.
void DrawListImage(CDC* dc, HIMAGELIST images, int index, const RECT& r, UINT style) {
  int cx = 0, cy = 0;
  // No image list, or one whose image size cannot be read, draws nothing.
  if (images == nullptr || !images->GetImageSize(&cx, &cy)) return;
  // The drawn size is the image size cut to the rectangle plus one pixel: a 16-pixel image in a
  // rectangle from 0 to 10 draws 11 pixels wide.
  dc->DrawImage(images, index, r.left, r.top, std::min(cx, r.right - r.left + 1),
                std::min(cy, r.bottom - r.top + 1), CLR_NONE, CLR_DEFAULT, style, SRCCOPY);
}

}  // namespace

void CListBase::PaintItemIcon(CDC* dc, const LVITEMA& item, const RECT& rect) {
  // Image indexes at or below zero draw nothing, so image 0 of the small list is never painted
  // here.
  if (item.iImage <= 0) return;
  const bool selectedLook =
      (item.state & LVIS_SELECTED) != 0 && ::GetFocus() == ListHwnd() && ListHwnd() != nullptr;
  DrawListImage(dc, m_link.ImageList(LVSIL_SMALL), item.iImage, rect,
                selectedLook ? ILD_BLEND50 : ILD_NORMAL);
}

void CListBase::PaintStateImage(CDC* dc, const LVITEMA& item, const RECT& rect) {
  // The state image number sits in state bits 12 to 15 and counts from one: 0 means none, 2 draws
  // image 1 of the state list.
  const int n = static_cast<int>((item.state >> 12) & 0xFu);
  if (n == 0) return;
  const bool selectedLook =
      (item.state & LVIS_SELECTED) != 0 && ::GetFocus() == ListHwnd() && ListHwnd() != nullptr;
  DrawListImage(dc, m_link.ImageList(LVSIL_STATE), n - 1, rect,
                selectedLook ? ILD_BLEND50 : ILD_NORMAL);
}

void CListBase::PaintCellText(CDC* dc, const LVITEMA& item, const LVCOLUMNA& column,
                              const RECT& rect) {
  // Null text, the callback marker, an empty text or a rectangle with no width draw nothing.
  if (item.pszText == nullptr || item.pszText == LPSTR_TEXTCALLBACKA || item.pszText[0] == '\0' ||
      rect.right <= rect.left)
    return;
  UINT flags = kCellTextFlags;
  // Centred wins over right when both format bits are set; neither leaves the text left-aligned.
  if ((column.fmt & LVCFMT_CENTER) != 0)
    flags |= DT_CENTER;
  else if ((column.fmt & LVCFMT_RIGHT) != 0)
    flags |= DT_RIGHT;
  RECT r = rect;
  dc->DrawText(item.pszText, r, flags);
}

std::unique_ptr<SavedItem> CListBase::FetchItem(int item, int controlIndex) const {
  // The buffer doubles from 128 bytes until the text fits. A 300-byte text fills 127 bytes at 128
  // and 255 at 256, then fits at 512. At the cap of 1 << 20 the cut text is returned.
  for (size_t capacity = 128;; capacity *= 2) {
    auto fetched = std::make_unique<SavedItem>();
    fetched->text = std::make_unique<char[]>(capacity);
    char* buffer = fetched->text.get();
    LVITEMA& d = fetched->desc;
    d.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    d.iItem = item;
    d.iSubItem = controlIndex;
    // Every state bit is asked for, so the state image number and the selection come back too.
    d.stateMask = 0xFFFFFFFFu;
    d.pszText = buffer;
    d.cchTextMax = static_cast<int>(capacity);
    // A failed read returns null and the row is not painted.
    if (Direct(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&d)) == 0) return nullptr;
    if (d.pszText != buffer) {
      // The control answered with a text of its own: copy it into a buffer that fits.
      const char* own = d.pszText != nullptr && d.pszText != LPSTR_TEXTCALLBACKA ? d.pszText : "";
      const size_t n = std::strlen(own);
      fetched->text = std::make_unique<char[]>(n + 1);
      std::memcpy(fetched->text.get(), own, n + 1);
      d.pszText = fetched->text.get();
      d.cchTextMax = static_cast<int>(n + 1);
      return fetched;
    }
    // The last byte is forced to a terminator. A text exactly capacity-1 long cannot be told from
    // a cut one, so the loop reads it again with more room.
    buffer[capacity - 1] = '\0';
    if (std::strlen(buffer) < capacity - 1 || capacity >= kMaxFetchCapacity) return fetched;
  }
}

int CListBase::TextFitWidth(int width, CDC* dc, const LVITEMA& item) const {
  if (item.pszText == nullptr || item.pszText == LPSTR_TEXTCALLBACKA || item.pszText[0] == '\0')
    return 0;
  // Zero for a row with no text; otherwise the text's extent, never wider than the width given.
  return std::min(static_cast<int>(dc->GetTextExtent(item.pszText).cx), width);
}

void CListBase::SetFirstColumnFormat(int format) {
  m_nFirstColumnFormat = format;
  // The format is always stored, but header item 0 is changed only for owner-drawn lists or under
  // full-row select.
  if (!IsOwnerDrawn() && (m_dwExStyle & LVS_EX_FULLROWSELECT) == 0) return;
  HWND header = HeaderHwnd();
  HDITEMA item;
  item.mask = HDI_FORMAT;
  if (::SendMessage(header, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) == 0) return;
  // Only the justification bits are replaced; the header item's other format bits are kept. If the
  // header item cannot be read, the header is left as it was.
  item.fmt = (item.fmt & ~HDF_JUSTIFYMASK) | (format & HDF_JUSTIFYMASK);
  ::SendMessage(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}
