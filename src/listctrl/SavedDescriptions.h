// Copies of a caller's column and item descriptions that own their texts: what the extension
// keeps of a column while the control does not show it, and of a row's cells.
#pragma once

#include <memory>

#include "platform/win/win.h"

// A copy of a caller's column description that owns its title (desc.pszText points into it).
struct SavedColumn {
  LVCOLUMNA desc;
  std::unique_ptr<char[]> title;
  void SetTitle(const char* text);
};

// A copy of a caller's item description that owns its text. desc.pszText is null, the
// callback marker (never owned) or the owned text.
struct SavedItem {
  LVITEMA desc;
  std::unique_ptr<char[]> text;
};

// A text to show: LVIF_TEXT with a text that is neither null nor the callback marker.
inline bool HasRealText(const LVITEMA& desc) {
  return (desc.mask & LVIF_TEXT) != 0 && desc.pszText != nullptr &&
         desc.pszText != LPSTR_TEXTCALLBACKA;
}

// The members the description's mask names (others 0), its title copied.
std::unique_ptr<SavedColumn> CopyColumnDescription(const LVCOLUMNA& desc);
// What CopyItemDescription keeps of a description, by value; the text is still the caller's.
LVITEMA SavedDescriptionOf(const LVITEMA& desc);
// The members the description's mask names (others 0, iSubItem and cchTextMax too), its text
// copied.
std::unique_ptr<SavedItem> CopyItemDescription(const LVITEMA& desc);
