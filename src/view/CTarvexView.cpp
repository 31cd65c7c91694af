/*
 * A report-style list view of discovered devices. It hosts a DeviceEngine as the engine's timer
 * host and observer, and owns the CommandLog the engine writes to; both are created in OnCreate,
 * which starts the first search. Engine callbacks update the rows, hints, online count and
 * lost-replies message, and window timers are routed back into the engine. Each row's item data is
 * a CDeviceRecord pointer, which sorting compares. Emptying the list makes the engine forget its
 * devices. OnDestroy deletes the rows before shutting the engine down.
 */
#include "view/CTarvexView.h"

#include <algorithm>
#include <string>

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CStatusBar.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "platform/system/WindowSystem.h"
#include "res/ResourceIds.h"
#include "view/ColumnWidths.h"

namespace {

// The width is the built-in one, widened to the list's font (ColumnWidths).
struct ColumnLayout {
  // The string id that AfxLoadString turns into the heading.
  UINT heading;
  int format;
  int width;
};
// Indexed by column number, so the order here is the order of the columns.
const ColumnLayout kColumns[CTarvexView::COLUMN_COUNT] = {
    {IDS_DEVICE_NAME, LVCFMT_LEFT, 120}, {IDS_IP_ADDRESS, LVCFMT_LEFT, 120},
    {IDS_SUBNET_MASK, LVCFMT_LEFT, 120}, {IDS_GATEWAY_IP, LVCFMT_LEFT, 120},
    {IDS_MAC, LVCFMT_LEFT, 130},         {IDS_VERSION, LVCFMT_RIGHT, 95},
};

// The same icon at each image index of both lists.
const UINT kDeviceIcons[] = {IDI_DEVICE_UNKNOWN, IDI_DEVICE_UNKNOWN, IDI_DEVICE_KNOWN, IDI_DEVICE_3,
                             IDI_DEVICE_4,       IDI_DEVICE_5,       IDI_DEVICE_6};

}  // namespace

// Emptying and deleting rows are intercepted so the view can drop its records. The _EX reflections
// let the parent see those notifications as well. All device commands share one update handler,
// enabled with any selected row.
BEGIN_MESSAGE_MAP(CTarvexView, CListViewEx)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(LVM_DELETEALLITEMS, OnDeleteAllRows)
ON_MESSAGE(LVM_DELETEITEM, OnDeleteRow)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(LVN_GETINFOTIPA, OnGetInfoTip)
ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_REFRESH, OnRefresh)
ON_COMMAND(ID_VIEW_KEEP_WATCHING, OnViewKeepWatching)
ON_UPDATE_COMMAND_UI(ID_VIEW_KEEP_WATCHING, OnUpdateViewKeepWatching)
ON_NOTIFY_REFLECT_EX(LVN_INSERTITEM, OnRowInserted)
ON_COMMAND(ID_VIEW_AUTOARRANGE, OnViewAutoArrange)
ON_UPDATE_COMMAND_UI(ID_VIEW_AUTOARRANGE, OnUpdateViewAutoArrange)
ON_COMMAND(ID_VIEW_LARGEICON, OnViewLargeIcon)
ON_COMMAND(ID_VIEW_SMALLICON, OnViewSmallIcon)
ON_COMMAND(ID_VIEW_DETAILS, OnViewDetails)
ON_UPDATE_COMMAND_UI(ID_VIEW_LARGEICON, OnUpdateViewLargeIcon)
ON_UPDATE_COMMAND_UI(ID_VIEW_SMALLICON, OnUpdateViewSmallIcon)
ON_UPDATE_COMMAND_UI(ID_VIEW_DETAILS, OnUpdateViewDetails)
ON_COMMAND(ID_MODIFY_IP, OnModifyIP)
ON_COMMAND(ID_MODIFY_MAC, OnModifyMAC)
ON_COMMAND(ID_WEB_BROWSER, OnWebBrowser)
ON_COMMAND(ID_SOFT_RESET, OnSoftReset)
ON_COMMAND(ID_UPDATE_FIRMWARE, OnUpdateFirmware)
ON_UPDATE_COMMAND_UI(ID_MODIFY_IP, OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(ID_MODIFY_MAC, OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(ID_WEB_BROWSER, OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(ID_SOFT_RESET, OnUpdateDeviceCommand)
ON_UPDATE_COMMAND_UI(ID_UPDATE_FIRMWARE, OnUpdateDeviceCommand)
ON_COMMAND(ID_EXPORT_LIST, OnExportList)
ON_UPDATE_COMMAND_UI(ID_EXPORT_LIST, OnUpdateExportList)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_COMMAND(ID_ASSIGN_ADDRESSES, OnAssignAddresses)
ON_UPDATE_COMMAND_UI(ID_ASSIGN_ADDRESSES, OnUpdateDeviceCommand)
END_MESSAGE_MAP()

CTarvexView::CTarvexView() {
  // Both image lists start empty and grow by one, so each icon below gets the same index in both.
  m_imgSmall.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
  m_imgLarge.Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 1);
  for (UINT icon : kDeviceIcons) {
    m_imgSmall.AddIcon(icon);
    m_imgLarge.AddIcon(icon);
  }
}

CTarvexView::~CTarvexView() = default;

BOOL CTarvexView::PreCreateWindow(CREATESTRUCT& cs) {
  // Report (details) mode is the starting view.
  m_nViewMode = VIEW_REPORT;
  // The rows a command works on stay visibly selected while its dialogs have the focus.
  cs.style |= WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;
  return CListViewEx::PreCreateWindow(cs);
}

int CTarvexView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CListViewEx::OnCreate(lpCreateStruct) == -1) return -1;
  // The view is its own timer host and observer (private bases: converted here).
  EngineTimers& timers = *this;
  DeviceObserver& observer = *this;
  // The engine keeps references to this view for timers and callbacks. The view owns the engine,
  // which is shut down in OnDestroy.
  m_pEngine = std::make_unique<DeviceEngine>(timers, observer);
  m_pCommandLog = std::make_unique<CommandLog>();
  // The log is created first and is owned by the view; the engine only gets its pointer.
  m_pEngine->SetCommandLog(m_pCommandLog.get());
  // The first search starts as soon as the window exists.
  OnRefresh();
  return 0;
}

void CTarvexView::OnInitialUpdate() {
  CListViewEx::OnInitialUpdate();

  ShowOnlineCount(0);
  // Never shown: the name a screen reader gives the table.
  ::SendMessage(GetListCtrl().m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Devices"));
  // The old menu is dropped first, so loading again into an attached CMenu never fails.
  m_menuContext.DestroyMenu();
  m_menuContext.LoadMenu(IDR_CONTEXT_MENU);
  SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LIST_EX_STYLE);
  // A row's hints show as its tooltip.
  SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP);

  CListCtrl& list = GetListCtrl();
  HFONT font = m_hWnd != nullptr ? m_hWnd->font : nullptr;
  auto measure = [font](const std::string& text) {
    return static_cast<int>(MeasureText(font, text).cx);
  };
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    const ColumnLayout& column = kColumns[c];
    const std::string heading = AfxLoadString(column.heading);
    // Each heading is measured with the list's font, and the built-in width is widened by
    // FittedColumnWidth where the text needs it.
    list.InsertColumn(c, heading, column.format,
                      FittedColumnWidth(c, column.width, heading, measure), -1);
    // Column 0 can never be hidden.
    if (c > 0 && c < ColumnCount()) AllowHiding(c);
  }
  SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_imgLarge.m_hImageList));
  SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_imgSmall.m_hImageList));

  ShowSortIndicator(false);
  EnableSortTint(false);
  SetSortState(2);
  SetLabelInLeadColumn((GetStyle() & LVS_OWNERDRAWFIXED) != 0);

  if (ColumnCount() > 0) {
    BYTE* block = nullptr;
    UINT bytes = 0;
    if (CWinApp* app = AfxGetApp();
        app != nullptr && app->GetProfileBinary("Settings", "Overview", &block, &bytes)) {
      ApplySavedLayout(block, bytes);
      delete[] block;
    }
  }
  // The sort key is taken from the possibly restored layout, then the rows are ordered by it.
  m_nSortKey = SortState();
  SortRows();
  RestoreWatching();
}

// The list control paints itself, so the view draws nothing.
void CTarvexView::OnDraw(CDC*) {}

void CTarvexView::ShowOnlineCount(std::int32_t count) {
  CFrameWnd* frame = GetParentFrame();
  CStatusBar* bar = frame != nullptr ? frame->GetMessageBar() : nullptr;
  // The loaded text is an argument, never a format.
  if (bar != nullptr)
    bar->SetPaneText(bar->CommandToIndex(ID_INDICATOR_EXT),
                     AfxLoadString(IDS_ONLINE) + " : " + std::to_string(count), TRUE);
}

void CTarvexView::OnContextMenu(HWND window, POINT screenPoint) {
  // A keyboard context menu (Shift+F10 or the menu key) arrives at (-1, -1). A mouse click, or
  // another window, goes to the base class.
  if (window != m_hWnd || screenPoint.x != -1 || screenPoint.y != -1) {
    CListViewEx::OnContextMenu(window, screenPoint);
    return;
  }
  // As a right click would, but at the focused row (the first selected one without it),
  // brought into view; the list's top left corner when there is no such row.
  CListCtrl& list = GetListCtrl();
  int row = list.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0) row = list.GetNextItem(-1, LVNI_SELECTED);
  RECT client;
  GetClientRect(&client);
  POINT point{client.left, client.top};
  if (HWND header = list.GetHeaderCtrl();
      header != nullptr && (::GetWindowStyle(header) & WS_VISIBLE) != 0) {
    RECT headerClient;
    ::GetClientRect(header, &headerClient);
    // Below the header, but never below the client area's bottom.
    point.y = std::min(client.bottom, client.top + headerClient.bottom);
  }
  RECT label;
  if (row >= 0 && list.EnsureVisible(row, FALSE) && list.GetItemRect(row, &label, LVIR_LABEL)) {
    // std::max keeps clamp's lower bound no greater than its upper one. For an empty client area
    // with right 0, this gives max(0, -1) = 0.
    point.x = std::clamp(label.left, client.left, std::max(client.left, client.right - 1));
    point.y = std::clamp(label.bottom, client.top, std::max(client.top, client.bottom - 1));
  }
  ClientToScreen(&point);
  if (CMenu* popup = m_menuContext.GetSubMenu(0))
    popup->TrackPopupMenu(0, point.x, point.y, AfxGetMainWnd());
}

void CTarvexView::OnDestroy() {
  // Rows go first, so OnDeleteAllRows releases the records and the engine forgets its devices
  // before Shutdown.
  SendMessage(LVM_DELETEALLITEMS);
  CListView::OnDestroy();
  if (m_pEngine) m_pEngine->Shutdown();
}

LRESULT CTarvexView::OnDeleteAllRows(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CListBase::OnDeleteAllItems(wParam, lParam);
  // A row the control kept still reads its record: then every record stays until the next
  // emptying, or the view's end.
  if (Direct(LVM_GETITEMCOUNT) == 0) {
    WatchListEmptied();
    m_notConfirmed.clear();
    if (m_pEngine) m_pEngine->ForgetDevices();
    // An empty list is trivially in key order.
    m_bRowsInKeyOrder = true;
  }
  return result;
}

void CTarvexView::OnTimer(UINT_PTR nIDEvent) {
  if (!m_pEngine) return;
  // Only the three view timer ids are handled; any other id is ignored.
  if (nIDEvent == TIMER_DISCOVERY)
    m_pEngine->OnTimer(EngineTimer::Discovery);
  else if (nIDEvent == TIMER_RESCAN)
    m_pEngine->OnTimer(EngineTimer::Rescan);
  else if (nIDEvent == TIMER_WATCH)
    OnWatchTick();
}

void CTarvexView::StartTimer(EngineTimer timer, UINT ms) {
  // The engine's two timers map to two window timer ids. Setting an id again restarts that timer
  // with the new period.
  SetTimer(timer == EngineTimer::Discovery ? TIMER_DISCOVERY : TIMER_RESCAN, ms, nullptr);
}

void CTarvexView::StopTimer(EngineTimer timer) {
  KillTimer(timer == EngineTimer::Discovery ? TIMER_DISCOVERY : TIMER_RESCAN);
}

void CTarvexView::OnRefresh() {
  if (m_pEngine) m_pEngine->Refresh();
}

bool CTarvexView::OnListEmptied() {
  GetListCtrl().DeleteAllItems();
  // Tells the engine whether the control really emptied; OnDeleteAllRows only forgets devices in
  // that case.
  return Direct(LVM_GETITEMCOUNT) == 0;
}

void CTarvexView::OnDiscoveryStarted() {
  ClearLostReplies();
}

void CTarvexView::OnDiscoveryEnded(std::uint64_t lost) {
  ShowLostReplies(lost);
}

void CTarvexView::OnPortUnavailable(const std::string& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
}

void CTarvexView::OnCommandRefused(const CommandReport& report) {
  AfxMessageBox(report.why, MB_ICONEXCLAMATION);
}

void CTarvexView::OnOnlineCount(std::int32_t count) {
  // While watching, the count comes from the watched set instead of the engine's count.
  ShowOnlineCount(m_pWatched ? WatchedOnline() : count);
}

void CTarvexView::ShowLostReplies(std::uint64_t lost) {
  // Zero leaves the pane as it is.
  if (lost == 0) return;
  if (CFrameWnd* frame = GetParentFrame()) {
    if (CStatusBar* bar = frame->GetMessageBar()) {
      bar->SetPaneText(0, DeviceEngine::LostRepliesMessage(lost), TRUE);
      // Remembered so ClearLostReplies can tell whether the pane still shows this exact message.
      m_nLostShown = lost;
    }
  }
}

void CTarvexView::ClearLostReplies() {
  if (m_nLostShown == 0) return;
  // The message belongs to the discovery before; a prompt shown since stays.
  CFrameWnd* frame = GetParentFrame();
  CStatusBar* bar = frame != nullptr ? frame->GetMessageBar() : nullptr;
  // The message is rebuilt from the remembered count and compared with the pane's text; only a
  // match is replaced by the idle text.
  if (bar != nullptr && bar->GetPaneText(0) == DeviceEngine::LostRepliesMessage(m_nLostShown))
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
  m_nLostShown = 0;
}

bool CTarvexView::AddDeviceRow(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where) {
  // Without an engine no row is added, and the result is false.
  return m_pEngine && m_pEngine->ListReply(reply, where);
}

void CTarvexView::OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) {
  if (m_pWatched) WatchHeard(device);
  if (hintsChanged) Invalidate(FALSE);
}

void CTarvexView::OnHintsChanged() {
  // Every row at an address gains or loses its duplicate-ip hint: rare enough to repaint.
  Invalidate(FALSE);
}

void CTarvexView::SortRows() {
  // SortItems passes each row's item data, a record pointer, to CompareDeviceRows along with
  // m_nSortKey.
  GetListCtrl().SortItems(&CTarvexView::CompareDeviceRows, m_nSortKey);
  m_nOrderedKey = m_nSortKey;
  m_bRowsInKeyOrder = true;
}

bool CTarvexView::RowsInKeyOrder() const {
  // False when the key has changed since the last sort, even if the rows were ordered before.
  return m_bRowsInKeyOrder && m_nOrderedKey == m_nSortKey;
}

int CTarvexView::CompareDeviceRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
  const auto* a = reinterpret_cast<const CDeviceRecord*>(lParam1);
  const auto* b = reinterpret_cast<const CDeviceRecord*>(lParam2);
  // A row without a record compares equal to any other.
  if (a == nullptr || b == nullptr) return 0;
  return CDeviceRecord::Compare(*a, *b, static_cast<int>(lParamSort));
}

void CTarvexView::OnUpdateDeviceCommand(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetListCtrl().GetSelectedCount() >= 1);
}
