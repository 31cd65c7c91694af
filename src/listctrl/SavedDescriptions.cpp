/*
 * Makes owned copies of column and item descriptions: CopyColumnDescription keeps the members the
 * mask names and hands the title to SetTitle, while CopyItemDescription trims through
 * SavedDescriptionOf, then swaps a real text pointer for its own copy so the copy outlives the
 * caller's buffer.
 */
#include "listctrl/SavedDescriptions.h"

#include <cstddef>
#include <cstring>

void SavedColumn::SetTitle(const char* text) {
  // A null title drops any copy held, so desc.pszText never points into a released buffer.
  if (text == nullptr) {
    title.reset();
    desc.pszText = nullptr;
    return;
  }
  size_t n = std::strlen(text);
  auto copy = std::make_unique<char[]>(n + 1);
  std::memcpy(copy.get(), text, n + 1);
  title = std::move(copy);
  desc.pszText = title.get();
}

std::unique_ptr<SavedColumn> CopyColumnDescription(const LVCOLUMNA& desc) {
  auto copy = std::make_unique<SavedColumn>();
  LVCOLUMNA& c = copy->desc;
  c.mask = desc.mask;
  c.fmt = (desc.mask & LVCF_FMT) != 0 ? desc.fmt : 0;
  c.cx = (desc.mask & LVCF_WIDTH) != 0 ? desc.cx : 0;
  c.iSubItem = (desc.mask & LVCF_SUBITEM) != 0 ? desc.iSubItem : 0;
  c.iImage = (desc.mask & LVCF_IMAGE) != 0 ? desc.iImage : 0;
  c.iOrder = (desc.mask & LVCF_ORDER) != 0 ? desc.iOrder : 0;
  c.cchTextMax = 0;
  c.pszText = nullptr;
  if ((desc.mask & LVCF_TEXT) != 0) copy->SetTitle(desc.pszText);
  return copy;
}

LVITEMA SavedDescriptionOf(const LVITEMA& desc) {
  LVITEMA d = desc;
  d.iImage = (desc.mask & LVIF_IMAGE) != 0 ? desc.iImage : 0;
  d.iIndent = (desc.mask & LVIF_INDENT) != 0 ? desc.iIndent : 0;
  d.lParam = (desc.mask & LVIF_PARAM) != 0 ? desc.lParam : 0;
  if ((desc.mask & LVIF_STATE) != 0) {
    // Only the bits the caller's stateMask names are kept: state 0x0F with mask 0x03 is saved as
    // 0x03.
    d.state = desc.state & desc.stateMask;
  } else {
    d.state = 0;
    d.stateMask = 0;
  }
  d.iSubItem = 0;
  d.cchTextMax = 0;
  if ((desc.mask & LVIF_TEXT) == 0) d.pszText = nullptr;
  return d;
}

std::unique_ptr<SavedItem> CopyItemDescription(const LVITEMA& desc) {
  auto copy = std::make_unique<SavedItem>();
  copy->desc = SavedDescriptionOf(desc);
  const char* text = copy->desc.pszText;
  // The callback marker is not a string to copy; it is kept as the marker itself.
  if (text != nullptr && text != LPSTR_TEXTCALLBACKA) {
    size_t n = std::strlen(text);
    copy->text = std::make_unique<char[]>(n + 1);
    std::memcpy(copy->text.get(), text, n + 1);
    copy->desc.pszText = copy->text.get();
  }
  return copy;
}
