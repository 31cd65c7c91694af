// The device list view: one row per device that answered the discovery, on the list
// extension (hidden columns, sort indicator and tint, saved layout). It is the device engine's
// client on screen: it keeps the engine's two timers on its window, shows each device the
// engine lists as a row that points at the engine's record, and asks the engine to act.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "devices/CDeviceRecord.h"
#include "devices/DeviceOrigins.h"
#include "engine/DeviceEngine.h"
#include "listctrl/CListViewEx.h"
#include "platform/afx/CMenu.h"
#include "platform/system/CImageList.h"
#include "protocol/DevicePacket.h"
#include "view/WatchedRows.h"

class CTarvexView : public CListViewEx, private DeviceObserver, private EngineTimers {
  DECLARE_MESSAGE_MAP()

 public:
  static constexpr UINT_PTR TIMER_DISCOVERY = 1;  // the discovery window, 5000 ms steps
  static constexpr UINT_PTR TIMER_RESCAN = 2;     // the re-scan after a device command
  static constexpr UINT_PTR TIMER_WATCH = 3;      // Keep Watching: the next discovery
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

  // The device engine: discovery, the listed devices, commands. Made when the window is.
  DeviceEngine& Engine() { return *m_pEngine; }
  const DeviceEngine& Engine() const { return *m_pEngine; }
  bool HasEngine() const { return m_pEngine != nullptr; }
  // Lists the device of one reply as if it had arrived (a row at its place, Auto Arrange
  // applied). A reply identical to one listed since the list was last emptied makes no row:
  // the row it made notes the interface where it arrived, and false is returned.
  bool AddDeviceRow(const BYTE reply[DEVICE_PACKET_SIZE], const DatagramInfo& where);
  // "Online : n" in the online-count pane of the frame's status bar.
  void ShowOnlineCount(std::int32_t count);
  // The comparison handed to LVM_SORTITEMS: two device records and the sort key.
  static int CompareDeviceRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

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
  int m_bAutoArrange = 1;
  int m_nViewMode = VIEW_REPORT;
  // Replies the last discovery lost (the receive buffer was full), known when its window
  // closed; shown then in the status bar's message pane. 0 again at the next Refresh.
  std::uint64_t LostReplies() const { return m_pEngine ? m_pEngine->LostReplies() : 0; }

  // A row whose device did not show the change a command sent it, found by the re-scan that
  // checked it; marked until the list is next emptied. Beside the engine's DeviceHint bits.
  static constexpr unsigned HINT_NOT_CONFIRMED = 1u << 16;

  // What the list knows of a row beyond its six texts, for the tooltip and exports. The hint
  // codes of the row ("outside-subnet", "duplicate-ip", "link-local", "not-confirmed", in that
  // order; none for a row without a device record), the interface that heard its device
  // ("eth0") and this computer's address and prefix there ("10.77.0.1/24"); both empty when
  // not known.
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
  const DeviceOrigins& Origins() const { return m_pEngine->Devices().Origins(); }

  // View > Keep Watching is on: the rows' watch (when each was heard, quiet and new rows);
  // null when it is off.
  const WatchedRows* Watched() const { return m_pWatched.get(); }

  // Device records alive (the records outlive their rows; released when all rows are
  // deleted).
  std::size_t RecordCount() const { return m_pEngine ? m_pEngine->Devices().RecordCount() : 0; }

  // Marks the rows of devices that were sent a change not seen taken (address and MAC text,
  // joined by a blank), as a command's own check does.
  void MarkChangesNotConfirmed(const std::unordered_set<std::string>& shown);

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnRefresh();
  // Every LVM_DELETEALLITEMS sent to the view (Refresh, commands, destroy) ends here: once no
  // row is left, the engine forgets the devices.
  LRESULT OnDeleteAllRows(WPARAM wParam, LPARAM lParam);
  // A single row deleted: its address no longer counts, its reply may make a row again.
  LRESULT OnDeleteRow(WPARAM wParam, LPARAM lParam);
  void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  // The tooltip of a row: its hints' sentences.
  void OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult);
  // The focus moved to another row: its hints' sentences in the message pane, for the keyboard.
  BOOL OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  // The extension's colours, and rows with hints in the hint colour with a mark on the icon.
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

  // View > Keep Watching (KeepWatching.cpp): a discovery every 10 seconds that keeps the list;
  // a row whose device went quiet is greyed, a row that came since is marked until selected.
  // Off by default; the profile remembers it only when the user turns it on.
  void OnViewKeepWatching();
  void OnUpdateViewKeepWatching(CCmdUI* pCmdUI);
  // A row came, or its selection changed: told to the watch ("may pass on").
  BOOL OnRowInserted(NMHDR* pNMHDR, LRESULT* pResult);
  BOOL OnRowStateChanged(NMHDR* pNMHDR, LRESULT* pResult);
  // Assign Addresses... (commands/CommandAssignAddresses.cpp): the selected devices get
  // addresses from a range, by the plan engine the command line's apply uses: a preview,
  // one password for all, the undo plan, paced datagrams and the checked result per device.
  // Enabled by the device commands' rule.
  void OnAssignAddresses();

 private:
  // What the engine tells (DeviceObserver).
  bool OnListEmptied() override;
  void OnDeviceAppeared(CDeviceRecord& device) override;
  void OnDevicesAppeared(const std::vector<CDeviceRecord*>& devices) override;
  void OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) override;
  void OnHintsChanged() override;
  void OnOnlineCount(std::int32_t count) override;
  void OnDiscoveryStarted() override;
  void OnDiscoveryEnded(std::uint64_t lost) override;
  void OnPortUnavailable(const std::string& message) override;
  void OnCommandRefused(const CommandReport& report) override;
  // A datagram the system did not take: which device and why.
  void OnCommandSent(const CommandReport& report) override;
  // The re-scan after a command ended: how many changes took, in the message pane; those
  // that did not, in a message box, and their rows marked.
  void OnChangesChecked(const std::vector<CheckedChange>& checked) override;
  void OnCommandLogFailed(const std::string& why) override;
  // The engine's timers, on this window (EngineTimers).
  void StartTimer(EngineTimer timer, UINT ms) override;
  void StopTimer(EngineTimer timer) override;

  // Keep Watching: on (with the rows shown now as heard), off, the next discovery, a reply
  // heard again, the online count of the rows not quiet, a row's marks when drawn and its line
  // in the tooltip.
  void RestoreWatching();
  void StartWatching();
  void StopWatching();
  void RememberWatching(bool on);
  void OnWatchTick();
  void WatchHeard(const CDeviceRecord& device);
  // Keep Watching: the rows of devices that appeared with another reply than before go (the new
  // rows take their place); quiet rows past the most kept go, those heard longest ago first.
  void ReplaceRowsOfSameDevice(CDeviceRecord* const* devices, std::size_t count);
  void DropOldQuietRows();
  // A row quiet in the watch: it does not count as showing its address.
  bool RowQuiet(const CDeviceRecord* device) const;
  void WatchRowDeleted(const CDeviceRecord* device);
  void WatchListEmptied();
  std::int32_t WatchedOnline() const;
  void DrawWatchMarks(NMLVCUSTOMDRAW& cd, LRESULT* pResult) const;
  std::string WatchText(int row) const;

  void SetViewMode(ViewMode mode);
  // Text in the status bar's message pane; the idle prompt again when it shows old, our own
  // earlier text.
  void ShowMessage(const std::string& text);
  // Text that stays in the message pane until the user's next command.
  void ShowStandingMessage(const std::string& text);
  void ClearMessage(const std::string& old);
  bool NotConfirmed(const CDeviceRecord* device) const;
  // The rows that show a device as one of these answered (its address and MAC text, joined
  // by a blank), in one pass over the list.
  void MarkNotConfirmed(const std::unordered_set<std::string>& shown);
  void ShowLostReplies(std::uint64_t lost);
  void ClearLostReplies();
  // Sorts all rows with m_nSortKey; afterwards they are known to be in its order.
  void SortRows();
  // The rows are in the order of m_nSortKey: sorted by it, and since then only emptied or
  // given rows at their places.
  bool RowsInKeyOrder() const;
  // Rows for devices that appeared together (CTarvexViewIngest.cpp): in one insert, each at
  // the place Auto Arrange's sort would give it, or at the end in the order given.
  void InsertDeviceRows(CDeviceRecord* const* devices, std::size_t count);

  // The log goes after the engine that writes to it.
  std::unique_ptr<CommandLog> m_pCommandLog;
  std::unique_ptr<DeviceEngine> m_pEngine;
  std::unique_ptr<WatchedRows> m_pWatched;
  std::unordered_set<const CDeviceRecord*> m_notConfirmed;  // until the list is next emptied
  std::vector<std::string> m_checking;  // devices sent a change that is not checked yet
  std::string m_hintShown;              // the focused row's hints, when shown
  std::uint64_t m_nLostShown = 0;       // the count the message pane shows, 0 for none
  int m_nOrderedKey = 0;
  bool m_bRowsInKeyOrder = false;
};
