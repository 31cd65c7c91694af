// The steps that the device commands of the window share: the walk over the selected rows, a
// row's cell texts, the device a row shows, the socket made again when the discovery window's
// end closed it, one datagram sent through the engine, and the end of a command that sent
// something (re-scan timer, emptied list).
//
// A command carries the device password in clear text, so it goes out only where its device
// is (the engine routes it): once, on the first interface that heard the device and is up.
// When none is, nothing is sent and a message says which device could not be reached and why.
#pragma once

#include <string>
#include <vector>

#include "engine/DeviceTarget.h"
#include "platform/system/SecureWipe.h"
#include "protocol/DevicePacket.h"
#include "view/CTarvexView.h"

class CommandSupport final {
 public:
  explicit CommandSupport(CTarvexView& view) : m_view(view) {}
  CommandSupport(const CommandSupport&) = delete;
  CommandSupport& operator=(const CommandSupport&) = delete;

  // Columns of the device list that the commands read.
  static constexpr int COLUMN_IP = 1;
  static constexpr int COLUMN_MASK = 2;
  static constexpr int COLUMN_GATEWAY = 3;
  static constexpr int COLUMN_MAC = 4;

  // Re-scan delays and the wait before a MAC change, soft reset or firmware update empties
  // the list.
  static constexpr UINT ADDRESS_RESCAN_MS = 2000;
  static constexpr UINT DEVICE_RESCAN_MS = 5000;
  static constexpr UINT DEVICE_SETTLE_MS = 2000;

  enum class Next { Row, EndCommand };

  // Calls handle(row) for every selected row in index order. The next selected row is looked
  // up before the current one is handled. False when a handler ended the command.
  template <class Handler>
  bool ForEachSelectedRow(Handler handle) {
    CListCtrl& list = m_view.GetListCtrl();
    int row = list.GetNextItem(-1, LVNI_SELECTED);
    while (row != -1) {
      const int next = list.GetNextItem(row, LVNI_SELECTED);
      if (handle(row) == Next::EndCommand) return false;
      row = next;
    }
    return true;
  }

  // The cell as the list shows it, at most 259 bytes.
  std::string CellText(int row, int column);

  // The device of a row, read when the row is handled: a reply that re-sorts the list or a
  // re-scan that empties it while a dialog is open changes nothing of it.
  using Target = DeviceTarget;
  Target TargetOf(int row);
  // An interface that heard the device is up (or the broadcast address picks the segment).
  // When not, shows why the device cannot be reached and returns false.
  bool Reachable(const Target& target);

  // The socket is open for sending: made again on the local port when the discovery window's
  // end had closed it (replies waiting in an open one are kept). When it cannot be made, shows
  // the port message and returns false.
  bool EnsureSocket();

  // Hands the datagram to the engine, which sends it out of the target's interface. A target
  // that cannot be reached gets nothing: the message says why, and false is returned. A
  // socket that was closed meanwhile (the discovery window's closing tick during a dialog) is
  // made again first; when that fails, the port message is shown and false is returned. The
  // datagram's bytes, password included, are wiped afterwards either way.
  bool Send(DEVICE_PACKET& packet, const Target& target);

  // A datagram has been handed to the socket (whether the socket sent it or not).
  bool SentAny() const { return m_bSent; }

  // After the last row of Modify IP: the re-scan in 2000 ms, the list emptied at once.
  void FinishAddressChange();
  // After the last row of Modify MAC, Soft Reset or Update Firmware: the re-scan in 5000 ms,
  // then the thread waits 2000 ms, then the list is emptied.
  void FinishDeviceChange();

  // Overwrites a datagram, so that its password does not outlive the command.
  static void Wipe(DEVICE_PACKET& packet) { SecureWipe(&packet, sizeof packet); }

 private:
  CTarvexView& m_view;
  bool m_bSent = false;
};
