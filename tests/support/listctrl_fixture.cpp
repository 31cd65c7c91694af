/*
 * Test scaffolding around the list extension. ScriptedDesktop answers desktop queries from fields
 * a test sets and records the popup menu shown. RecordingParent is the list's parent window; it
 * logs the notifications the list does not handle itself and supplies display text. ListFixture
 * creates the parent and a report-style list, then talks to the list in two ways: Send goes
 * through the window's message path, and Direct hands the message to ::CallControlProc to read the
 * control's own columns. Its helpers build LVITEMA, LVCOLUMNA and NMHEADERA structures, with
 * writable NUL-terminated copies of texts.
 */
#include "support/listctrl_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/controls/CommonControls.h"
#include "res/ArrowBitmaps.h"

ScriptedDesktop::ScriptedDesktop() = default;

ScriptedDesktop::~ScriptedDesktop() = default;

// shownMenu is cleared first, so it holds only the latest menu. The result is the id at
// choosePosition, or 0 when the menu is null, the position is out of range, or the entry is
// grayed. For example, position 1 of [Open, Delete (grayed)] gives 0.
UINT ScriptedDesktop::TrackPopupMenu(CMenu& menu, UINT, POINT screenPoint, CWnd*) {
  ++menusShown;
  shownAt = screenPoint;
  shownMenu.clear();
  const MenuObject* object = menu.GetSafeHmenu();
  if (object == nullptr) return 0;
  for (const MenuItem& item : object->items) shownMenu.push_back({item.text, item.flags});
  if (choosePosition < 0 || choosePosition >= static_cast<int>(object->items.size())) return 0;
  const MenuItem& chosen = object->items[static_cast<size_t>(choosePosition)];
  return (chosen.flags & MF_GRAYED) != 0 ? 0 : chosen.id;
}

// Only the gray-text colour is scripted; every other index gets the default.
COLORREF ScriptedDesktop::GetSysColor(int index) {
  return index == COLOR_GRAYTEXT ? grayText : DefaultSysColor(index);
}

// The font is ignored, so measurements do not depend on which font the list selects.
SIZE ScriptedDesktop::MeasureText(HFONT, const std::string& text) {
  return DefaultMeasureText(text);
}

TEXTMETRIC ScriptedDesktop::FontMetrics(HFONT) {
  return DefaultFontMetrics();
}

// Records the code, plus the sub-item and lParam for column clicks, deleted items and
// display-information requests. It always answers TRUE with result 0.
BOOL RecordingParent::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The list's own object sees its notifications first.
  if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  Seen s;
  s.code = hdr->code;
  if (hdr->code == LVN_COLUMNCLICK || hdr->code == LVN_DELETEITEM) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
    s.subItem = nm->iSubItem;
    s.lParam = nm->lParam;
  } else if (hdr->code == LVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
    s.subItem = info->item.iSubItem;
    s.lParam = info->item.lParam;
    // The text is written only into a real buffer with room. It is truncated to cchTextMax - 1
    // characters, so a 5-character buffer gets "from".
    if ((info->item.mask & LVIF_TEXT) != 0 && info->item.pszText != nullptr &&
        info->item.pszText != LPSTR_TEXTCALLBACKA && info->item.cchTextMax > 0) {
      std::strncpy(info->item.pszText, dispInfoText.c_str(),
                   static_cast<size_t>(info->item.cchTextMax) - 1);
      // strncpy leaves no terminator when the source is longer, hence the explicit NUL.
      info->item.pszText[info->item.cchTextMax - 1] = '\0';
    }
  }
  seen.push_back(s);
  *result = 0;
  return TRUE;
}

int RecordingParent::Count(int code) const {
  int n = 0;
  for (const Seen& s : seen)
    if (s.code == code) ++n;
  return n;
}

// Uses the caller's list if one is given, else its own ListProbe. The parent is created before the
// list because the list is its child with control id 7.
ListFixture::ListFixture(DWORD style, CListViewEx* list) : m_list(list ? list : &m_ownList) {
  RegisterCommonControls();
  // The sort arrows of older headers are the program's bitmaps; it registers them at start.
  RegisterArrowBitmaps();
  parent.Create("LanorixTestParent", "", WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr, 0);
  m_list->Create("SysListView32", "", WS_CHILD | WS_VISIBLE | style, RECT{0, 0, 800, 600}, &parent,
                 7);
}

// Destroying the parent takes its child list with it.
ListFixture::~ListFixture() {
  parent.DestroyWindow();
}

// Only the fixture's own list is a ListProbe, so a test that supplied its own list aborts here.
ListProbe& ListFixture::Probe() {
  if (m_list != &m_ownList) std::abort();
  return m_ownList;
}

// The header handle is asked of the control itself, through Direct.
HWND ListFixture::Header() {
  return reinterpret_cast<HWND>(Direct(LVM_GETHEADER));
}

LRESULT ListFixture::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(Hwnd(), message, wParam, lParam);
}

LRESULT ListFixture::Direct(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::CallControlProc(Hwnd(), message, wParam, lParam);
}

// The order is included only when order >= 0. A successful insert of a hideable column is then
// reported to the extension through AllowHiding, at the requested index.
int ListFixture::InsertColumn(int column, const std::string& title, int width, bool canHide,
                              int order) {
  std::vector<char> text(title.begin(), title.end());
  text.push_back('\0');
  LVCOLUMNA c;
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  c.pszText = text.data();
  c.cx = width;
  if (order >= 0) {
    c.mask |= LVCF_ORDER;
    c.iOrder = order;
  }
  int r = static_cast<int>(
      Send(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)));
  if (r >= 0 && canHide) {
    m_list->AllowHiding(column);
  }
  return r;
}

// Returns the index the list answers, which CheckItems-style callers compare with the model's
// index.
int ListFixture::InsertItem(int index, LPARAM data, const std::string& text) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  LVITEMA it;
  it.mask = LVIF_TEXT | LVIF_PARAM;
  it.iItem = index;
  it.pszText = buf.data();
  it.lParam = data;
  return static_cast<int>(Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
}

BOOL ListFixture::SetText(int item, int column, const std::string& text) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  LVITEMA it;
  it.iSubItem = column;
  it.pszText = buf.data();
  return static_cast<BOOL>(
      Send(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

// The buffer starts zeroed, so a failed request reads as "".
std::string ListFixture::Text(int item, int column) {
  char buf[512] = {};
  LVITEMA it;
  it.iSubItem = column;
  it.pszText = buf;
  it.cchTextMax = static_cast<int>(sizeof buf);
  Send(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return buf;
}

// "<failed>" keeps a refused request apart from an empty text.
std::string ListFixture::TextByGetItem(int item, int column) {
  char buf[512] = {};
  LVITEMA it;
  it.mask = LVIF_TEXT;
  it.iItem = item;
  it.iSubItem = column;
  it.pszText = buf;
  it.cchTextMax = static_cast<int>(sizeof buf);
  if (Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it)) == 0) return "<failed>";
  // The control may answer with a pointer of its own instead of filling the buffer.
  return it.pszText != nullptr && it.pszText != LPSTR_TEXTCALLBACKA ? it.pszText : "";
}

std::string ListFixture::ControlText(int item, int controlIndex) {
  char buf[512] = {};
  LVITEMA it;
  it.iSubItem = controlIndex;
  it.pszText = buf;
  it.cchTextMax = static_cast<int>(sizeof buf);
  Direct(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return buf;
}

std::string ListFixture::ControlColumnTitle(int controlIndex) {
  char buf[256] = {};
  LVCOLUMNA c;
  c.mask = LVCF_TEXT;
  c.pszText = buf;
  c.cchTextMax = static_cast<int>(sizeof buf);
  if (Direct(LVM_GETCOLUMNA, static_cast<WPARAM>(controlIndex), reinterpret_cast<LPARAM>(&c)) == 0)
    return "<none>";
  return buf;
}

LPARAM ListFixture::Data(int item) {
  LVITEMA it;
  it.mask = LVIF_PARAM;
  it.iItem = item;
  Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return it.lParam;
}

// Sized from the extension's column count and prefilled with -1. An empty list returns without
// sending a zero-size request.
std::vector<int> ListFixture::OrderArray() {
  std::vector<int> order(static_cast<size_t>(m_list->ColumnCount()), -1);
  if (order.empty()) return order;
  Send(LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

// Sized from the header's item count, so it covers only the columns the control holds.
std::vector<int> ListFixture::ControlOrderArray() {
  std::vector<int> order(static_cast<size_t>(HeaderCount()), -1);
  if (order.empty()) return order;
  Direct(LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

int ListFixture::HeaderCount() {
  return static_cast<int>(::SendMessage(Header(), HDM_GETITEMCOUNT, 0, 0));
}

// Sends HDN_ENDDRAG to the list as WM_NOTIFY. A nonzero answer, or a negative newOrder, stops
// before the header reorders. Otherwise headerItem moves to newOrder; for example, {0, 1, 2} with
// item 0 moved to 2 becomes {1, 2, 0}.
void ListFixture::DragHeader(int headerItem, int newOrder) {
  HDITEMA item;
  item.mask = HDI_ORDER;
  item.iOrder = newOrder;
  NMHEADERA nm;
  nm.hdr.hwndFrom = Header();
  nm.hdr.idFrom = 0;
  nm.hdr.code = HDN_ENDDRAG;
  nm.iItem = headerItem;
  nm.pitem = &item;
  if (Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)) != 0 || newOrder < 0) return;
  std::vector<int> order = ControlOrderArray();
  auto at = std::find(order.begin(), order.end(), headerItem);
  if (at == order.end()) return;
  order.erase(at);
  order.insert(order.begin() + newOrder, headerItem);
  ::SendMessage(Header(), HDM_SETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
}

// Only the code and item index are filled in; the list is expected to act on these alone.
void ListFixture::ClickHeader(int headerItem) {
  NMHEADERA nm;
  nm.hdr.hwndFrom = Header();
  nm.hdr.idFrom = 0;
  nm.hdr.code = HDN_ITEMCLICKA;
  nm.iItem = headerItem;
  Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}
