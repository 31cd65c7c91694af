// The steps that the device commands of the window share: the devices chosen when the command
// started, walked by identity; the refusal of a device that shares the address its datagram
// names it by; the password asked once per device and sent with each of its datagrams; the
// change that each device should show afterwards; and the end of a command that sent
// something (re-scan timer, emptied list).
//
// Replies keep arriving while a dialog is open and put rows at their sorted places, so a row's
// index names another device a moment later: a chosen device is found again by its record and
// its texts, never by its index. One whose row is gone or no longer selected is left out, and
// one message at the end of the walk says so.
//
// A command carries the device password in clear text, so it goes out only where its device
// is (the engine routes it): once, on the first interface that heard the device and is up.
// When none is, nothing is sent and a message says which device could not be reached and why.
#pragma once

#include <string>
#include <vector>

#include "dialogs/DeviceCaption.h"
#include "engine/ChangeCheck.h"
#include "engine/DeviceTarget.h"
#include "platform/system/SecureWipe.h"
#include "protocol/DevicePacket.h"
#include "view/CTarvexView.h"

class CommandSupport final {
 public:
  // Takes the devices of the rows selected now, in index order.
  explicit CommandSupport(CTarvexView& view);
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

  using Target = DeviceTarget;
  struct Chosen {
    const CDeviceRecord* device = nullptr;  // compared, never read: null for a hand-made row
    Target target;                          // as the row showed it when the command started
  };
  const std::vector<Chosen>& ChosenDevices() const { return m_chosen; }

  // How a command's datagram names its device.
  enum class NamedBy { Mac, Ip };
  // True when no chosen device shares that address with another row of the list. Otherwise
  // one message names each such device and those it cannot be told apart from, and what to
  // do, and the command log notes command refused for each; nothing may be sent then.
  bool TargetsDistinct(NamedBy namedBy, BYTE command);

  enum class Next { Device, EndCommand };
  // Calls handle(chosen) for every chosen device whose row is still listed and selected, in
  // the order they were chosen; the row is brought into view first. False when a handler
  // ended the command.
  template <class Handler>
  bool ForEachChosen(Handler handle) {
    bool completed = true;
    for (const Chosen& chosen : m_chosen) {
      if (!StillChosen(chosen)) continue;
      if (handle(chosen) == Next::EndCommand) {
        completed = false;
        break;
      }
    }
    TellLeftOut();
    return completed;
  }

  // An interface that heard the device is up (or the broadcast address picks the segment).
  // When not, shows why the device cannot be reached, notes command refused in the command
  // log and returns false.
  bool Reachable(const Target& target, BYTE command);

  // The device as a dialog names it.
  static DeviceCaption CaptionOf(const Target& target);

  // The password asked once for the device, then each datagram with it, in order, out of the
  // interface that heard the device; stops at the first that does not go (the message says
  // why). The socket is made again first when the discovery window's end closed it; when it
  // cannot be, the port message is shown and no password is asked. Afterwards the password
  // and every datagram are wiped. Returns how many went.
  std::size_t SendWithPassword(std::vector<DEVICE_PACKET>& datagrams, const Target& target);

  // What a device should show once its change took; checked after the re-scan.
  void Expect(const ExpectedChange& change);

  // A datagram has been taken by the system.
  bool SentAny() const { return m_bSent; }

  // After Modify IP: the re-scan in 2000 ms, the list emptied at once.
  void FinishAddressChange();
  // After Modify MAC, Soft Reset or Update Firmware: the re-scan in 5000 ms, then the thread
  // waits 2000 ms, then the list is emptied.
  void FinishDeviceChange();

 private:
  // The chosen device's row is listed and selected (brought into view); else it is noted to
  // be told as left out.
  bool StillChosen(const Chosen& chosen);
  int RowOf(const Chosen& chosen);
  void TellLeftOut();
  std::string CellText(int row, int column);
  Target TargetOf(int row);

  CTarvexView& m_view;
  std::vector<Chosen> m_chosen;
  std::vector<std::string> m_leftOut;  // one sentence per device left out
  bool m_bSent = false;
};
