// The device list view: one row per device that answered the discovery, on the list
// extension (hidden columns, sort indicator and tint, saved layout). It owns the discovery
// socket and runs the discovery cycle on its two timers, and it owns the rows' device records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/CDeviceRecord.h"
#include "devices/DeviceOrigins.h"
#include "devices/DeviceReplySet.h"
#include "listctrl/CListViewEx.h"
#include "platform/afx/CMenu.h"
#include "platform/system/CImageList.h"
#include "protocol/CListSocket.h"
#include "protocol/DevicePacket.h"

class CTarvexView : public CListViewEx, public DeviceReplyTarget {
  DECLARE_MESSAGE_MAP()

 public:
  static constexpr UINT_PTR TIMER_DISCOVERY = 1;  // the discovery window, 5000 ms steps
  static constexpr UINT_PTR TIMER_RESCAN = 2;     // the re-scan after a device command
  static constexpr UINT DISCOVERY_STEP_MS = 5000;
  static constexpr DWORD LIST_EX_STYLE =
      LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT;
  static constexpr int COLUMN_COUNT = 6;

  // m_nViewMode values; each is also the list style of that display.
  enum ViewMode { VIEW_LARGE_ICONS = 0, VIEW_REPORT = 1, VIEW_SMALL_ICONS = 2 };

  CTarvexView();
  ~CTarvexView() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnInitialUpdate() override;
  // Draws nothing: the list control paints itself.
  void OnDraw(CDC* pDC) override;

  // Print-out of the device list, one line per device (CTarvexViewPrint.cpp).
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

  // Row building: appends the device of one reply at the end and applies Auto Arrange. A reply
  // identical to one listed since the list was last emptied makes no row: the row it made
  // notes the interface where it arrived, and false is returned.
  bool AddDeviceRow(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where) override;
  // "Online : n" in the online-count pane of the frame's status bar.
  void ShowOnlineCount(std::int32_t count) override;
  // The comparison handed to LVM_SORTITEMS: two device records and the sort key.
  static int CompareDeviceRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  // String 40100 with the local port number in place of its first line break.
  static std::string PortMessage();
  // String 40101 with the number of lost replies in place of its "%d".
  static std::string LostRepliesMessage(std::uint64_t lost);

  // Sort display: indicator, tint and order on; off; or whichever Auto Arrange asks for.
  void ShowSortState();
  void HideSortState();
  void ApplyAutoArrange();

  // Signed sort key of CompareDeviceRows; follows the list's SortState() (column c is key
  // c + 1).
  int m_nSortKey = 0;
  CImageList m_imgSmall;
  CImageList m_imgLarge;
  CMenu m_menuContext;
  // The discovery socket, owned; made in OnCreate, deleted in OnDestroy.
  std::unique_ptr<CListSocket> m_pSocket;
  int m_bAutoArrange = 1;
  int m_nViewMode = VIEW_REPORT;
  // Replies the last discovery lost (the receive buffer was full), known when its window
  // closed; shown then in the status bar's message pane. 0 again at the next Refresh.
  std::uint64_t m_nLostReplies = 0;

  // What the list knows of a row beyond its six texts, for the tooltip and exports. The hint
  // codes of the row ("outside-subnet", "duplicate-ip", "link-local", in that order; none for
  // a row without a device record), the interface that heard its device ("eth0") and this
  // computer's address and prefix there ("10.77.0.1/24"); both empty when not known.
  std::vector<const char*> HintCodes(int row) const;
  std::string InterfaceName(int row) const;
  std::string LocalAddressText(int row) const;
  // The device record of a row; null for a row without one.
  const CDeviceRecord* RowDevice(int row) const;
  // The hints of a row (DeviceHint bits) and their sentences, one a line: the row's tooltip.
  unsigned RowHints(int row) const;
  unsigned DeviceHintsOf(const CDeviceRecord& device) const;
  std::string HintText(int row) const;
  // Where the listed devices were heard.
  const DeviceOrigins& Origins() const { return m_origins; }

  // Rows whose device records are alive (the records outlive their rows; released when
  // all rows are deleted).
  std::size_t RecordCount() const { return m_records.size(); }

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnRefresh();
  // Every LVM_DELETEALLITEMS sent to the view (Refresh, commands, destroy) ends here.
  LRESULT OnDeleteAllRows(WPARAM wParam, LPARAM lParam);
  // A single row deleted: its address no longer counts, its reply may make a row again.
  LRESULT OnDeleteRow(WPARAM wParam, LPARAM lParam);
  void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  // The tooltip of a row: its hints' sentences.
  void OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult);
  // The extension's colours, and rows with hints in the hint colour.
  void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  void OnRClick(NMHDR* pNMHDR, LRESULT* pResult);
  // The keyboard's context menu (Menu key, Shift+F10: no point) opens at the focused row;
  // any other request is the extension's (the header's column menu).
  void OnContextMenu(HWND window, POINT screenPoint);
  void OnViewAutoArrange();
  void OnUpdateViewAutoArrange(CCmdUI* pCmdUI);
  void OnViewLargeIcon();
  void OnViewSmallIcon();
  void OnViewDetails();
  void OnUpdateViewLargeIcon(CCmdUI* pCmdUI);
  void OnUpdateViewSmallIcon(CCmdUI* pCmdUI);
  void OnUpdateViewDetails(CCmdUI* pCmdUI);

  // Device commands, each in its own file (src/view/Command*.cpp).
  void OnModifyIP();
  void OnModifyMAC();
  void OnWebBrowser();
  void OnSoftReset();
  void OnUpdateFirmware();
  // Enables the five device commands while at least one row is selected.
  void OnUpdateDeviceCommand(CCmdUI* pCmdUI);

  // File > Export List... and Copy (ExportCommands.cpp): the whole list to a CSV or JSON file
  // that the user picks, enabled while the list has rows; the selected rows to the clipboard
  // as tab-separated lines, enabled while a row is selected.
  void OnExportList();
  void OnUpdateExportList(CCmdUI* pCmdUI);
  void OnEditCopy();
  void OnUpdateEditCopy(CCmdUI* pCmdUI);

 private:
  void SetViewMode(ViewMode mode);
  void ShowLostReplies();
  void ClearLostReplies();
  // Sorts all rows with m_nSortKey; afterwards they are known to be in its order.
  void SortRows();
  // The rows are in the order of m_nSortKey: sorted by it, and since then only emptied or
  // given rows at their places.
  bool RowsInKeyOrder() const;
  // Index at which a row belongs among rows in the order of m_nSortKey (binary search).
  int SortedPosition(const CDeviceRecord& row);

  // A row now shows ip, or no longer does (delta -1). Rows that change their duplicate-ip
  // hint with it are repainted.
  void CountAddress(std::uint32_t ip, int delta);
  // Forgets the replies, origins and addresses of the rows: the list is empty.
  void ForgetListedDevices();

  std::vector<std::unique_ptr<CDeviceRecord>> m_records;
  DeviceReplySet m_replies;
  DeviceOrigins m_origins;
  std::unordered_map<std::uint32_t, std::uint32_t> m_rowsAtAddress;  // rows that show each ip
  int m_nOrderedKey = 0;
  bool m_bRowsInKeyOrder = false;
};
