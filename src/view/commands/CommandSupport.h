// The steps that the device commands share: the walk over the selected rows, a row's cell
// texts, where a row's device is, the socket made again for sending, one datagram sent, and
// the end of a command that sent something (re-scan timer, emptied list).
//
// A command carries the device password in clear text, so it goes out only where its device
// is: once, on the first interface that heard the device and is up, to the broadcast address.
// When none is, nothing is sent and a message says which device could not be reached and why.
// A broadcast address other than 255.255.255.255 (--broadcast: demos, tests) picks the segment
// itself, and the datagram goes there as the address says.
#pragma once

#include <string>
#include <vector>

#include "platform/system/SecureWipe.h"
#include "protocol/DevicePacket.h"
#include "view/CTarvexView.h"
#include "devices/DeviceOrigins.h"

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
  struct Target {
    std::string label;  // "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01)", for messages
    std::vector<DeviceOrigins::Origin> heardBy;  // in the order they first heard it
  };
  Target TargetOf(int row);
  // An interface that heard the device is up (or the broadcast address picks the segment).
  // When not, shows why the device cannot be reached and returns false.
  bool Reachable(const Target& target);

  // Closes the socket and makes it again on the local port with broadcast permission. When it
  // cannot be made, shows the port message and returns false.
  bool RecreateSocket();

  // Writes the datagram and hands it to the socket for the device port at the broadcast
  // address, out of the target's interface. A target that cannot be reached gets nothing: the
  // message says why, and false is returned. A socket that was closed meanwhile (the discovery
  // window's closing tick during a dialog) is made again first; when that fails, the port
  // message is shown and false is returned. The datagram's bytes, password included, are
  // wiped afterwards either way.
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
  // Where a datagram for the target goes: out of the interface with this index, anywhere the
  // broadcast address reaches (0), or nowhere (-1, with the message to show).
  struct Route {
    int interfaceIndex = -1;
    std::string why;
  };
  Route RouteTo(const Target& target) const;
  bool CreateSocket();

  CTarvexView& m_view;
  bool m_bSent = false;
};
