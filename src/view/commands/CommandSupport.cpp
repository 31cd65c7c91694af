/*
 * Takes the rows selected when a command starts as Chosen entries, each a device record and a
 * Target read from the row's cells, and offers the steps the command files share: refusing a
 * target whose naming address another live row also shows, checking a route, asking the password
 * and sending, recording the expected change, and ending with a re-scan and an emptied list.
 * StillChosen finds a chosen row again at the time of use and collects why rows were left out,
 * which TellLeftOut shows in one message.
 */
#include "view/commands/CommandSupport.h"

#include <cstring>

#include "dialogs/CInputPasswordDlg.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "platform/system/Services.h"
#include "protocol/AddressText.h"
#include "res/ResourceIds.h"
#include "text/Placeholders.h"

// The selection is walked from -1 in list order; each Target is a snapshot of the cells now, so
// later changes to the list do not alter it.
CommandSupport::CommandSupport(CTarvexView& view) : m_view(view) {
  CListCtrl& list = m_view.GetListCtrl();
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1;
       row = list.GetNextItem(row, LVNI_SELECTED))
    m_chosen.push_back(Chosen{m_view.RowDevice(row), TargetOf(row)});
}

std::string CommandSupport::CellText(int row, int column) {
  return m_view.GetListCtrl().GetItemText(row, column);
}

// Everything comes from the cell text; the label reads as "name (ip, mac)". The model is filled
// only when the row has a device record, while heardBy is asked for even without one.
CommandSupport::Target CommandSupport::TargetOf(int row) {
  Target target;
  target.name = CellText(row, 0);
  const std::string ip = CellText(row, COLUMN_IP);
  const std::string mac = CellText(row, COLUMN_MAC);
  target.label = target.name + " (" + ip + ", " + mac + ")";
  ReadIPAddressText(ip, target.ip);
  ReadIPAddressText(CellText(row, COLUMN_MASK), target.mask);
  ReadIPAddressText(CellText(row, COLUMN_GATEWAY), target.gateway);
  ReadMACAddressText(mac, target.mac);
  target.version = CellText(row, 5);
  if (const CDeviceRecord* device = m_view.RowDevice(row)) target.model = device->Model();
  target.heardBy = m_view.Engine().HeardBy(m_view.RowDevice(row));
  return target;
}

int CommandSupport::RowOf(const Chosen& chosen) {
  // The record alone could be a new one at a freed address after the list was emptied; its
  // addresses must be the chosen device's too.
  const int rows = m_view.GetListCtrl().GetItemCount();
  // A row matches only when its record is the chosen one and its IP and MAC cells read back to the
  // chosen target's bytes; -1 when no row does.
  for (int row = 0; row < rows; ++row) {
    if (m_view.RowDevice(row) != chosen.device) continue;
    BYTE rowIp[4] = {};
    BYTE rowMac[6] = {};
    ReadIPAddressText(CellText(row, COLUMN_IP), rowIp);
    ReadMACAddressText(CellText(row, COLUMN_MAC), rowMac);
    if (std::memcmp(rowIp, chosen.target.ip, 4) == 0 &&
        std::memcmp(rowMac, chosen.target.mac, 6) == 0)
      return row;
  }
  return -1;
}

bool CommandSupport::StillChosen(const Chosen& chosen) {
  CListCtrl& list = m_view.GetListCtrl();
  const int row = RowOf(chosen);
  // A row is left out when it is gone or shows other addresses, or when the user deselected it;
  // each reason is queued for TellLeftOut.
  if (row < 0) {
    m_leftOut.push_back(FillPlaceholders(AfxLoadString(IDS_LEFT_OUT_GONE), {chosen.target.label}));
    return false;
  }
  if ((list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) {
    m_leftOut.push_back(
        FillPlaceholders(AfxLoadString(IDS_LEFT_OUT_UNSELECTED), {chosen.target.label}));
    return false;
  }
  // The row is scrolled into view, so the user sees which device the next dialog is about.
  list.EnsureVisible(row, FALSE);
  return true;
}

void CommandSupport::TellLeftOut() {
  if (m_leftOut.empty()) return;
  std::string text;
  // The sentences go one per line, and the queue is emptied, so a later call repeats none.
  for (const std::string& sentence : m_leftOut) text += (text.empty() ? "" : "\n") + sentence;
  m_leftOut.clear();
  AfxMessageBox(text, MB_ICONEXCLAMATION);
}

bool CommandSupport::TargetsDistinct(NamedBy namedBy, BYTE command) {
  CListCtrl& list = m_view.GetListCtrl();
  const int rows = list.GetItemCount();
  const int column = namedBy == NamedBy::Ip ? COLUMN_IP : COLUMN_MAC;
  std::string text;
  // Each cell is read and printed back before comparing, so differently written forms of the same
  // address still match. Other chosen rows count as conflicts too. Each conflict is logged as
  // refused for the command, all go into one message separated by blank lines, and false tells the
  // caller not to go on.
  for (const Chosen& chosen : m_chosen) {
    const int own = RowOf(chosen);
    const std::string address = namedBy == NamedBy::Ip ? IPAddressText(chosen.target.ip)
                                                       : MACAddressText(chosen.target.mac);
    std::string others;
    const WatchedRows* watched = m_view.Watched();
    for (int row = 0; row < rows; ++row) {
      if (row == own) continue;
      // A quiet row's device has not answered for a while: it takes nothing that is sent.
      if (watched != nullptr && watched->IsQuiet(m_view.RowDevice(row))) continue;
      BYTE bytes[6] = {};
      if (namedBy == NamedBy::Ip)
        ReadIPAddressText(CellText(row, column), bytes);
      else
        ReadMACAddressText(CellText(row, column), bytes);
      const std::string shown =
          namedBy == NamedBy::Ip ? IPAddressText(bytes) : MACAddressText(bytes);
      if (shown != address) continue;
      others += (others.empty() ? "" : ", ") + TargetOf(row).label;
    }
    if (others.empty()) continue;
    const UINT sentence = namedBy == NamedBy::Ip ? IDS_SHARED_IP_ADDRESS : IDS_SHARED_MAC_ADDRESS;
    const std::string why =
        FillPlaceholders(AfxLoadString(sentence), {chosen.target.label, others, address});
    m_view.Engine().LogRefused(chosen.target, command, why);
    text += (text.empty() ? "" : "\n\n") + why;
  }
  if (text.empty()) return true;
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  return false;
}

bool CommandSupport::Reachable(const Target& target, BYTE command) {
  const DeviceEngine::Route route = m_view.Engine().RouteTo(target);
  // A negative interface index means no route; the reason is logged and shown to the user.
  if (route.interfaceIndex >= 0) return true;
  m_view.Engine().LogRefused(target, command, route.why);
  AfxMessageBox(route.why, MB_ICONEXCLAMATION);
  return false;
}

DeviceCaption CommandSupport::CaptionOf(const Target& target) {
  return DeviceCaption{target.name, IPAddressText(target.ip) + ", " + MACAddressText(target.mac)};
}

std::size_t CommandSupport::SendWithPassword(std::vector<DEVICE_PACKET>& datagrams,
                                             const Target& target) {
  std::size_t sent = 0;
  // Without a socket no password is asked and 0 comes back, as on Cancel. Sending stops at the
  // first datagram not sent, so the result counts the leading datagrams that went, which callers
  // match to their own lists by index.
  if (m_view.Engine().EnsureSocket()) {
    CInputPasswordDlg password;
    password.m_device = CaptionOf(target);
    if (password.DoModal() == IDOK) {
      for (DEVICE_PACKET& datagram : datagrams) {
        datagram.SetPassword(password.m_strPassword);
        if (m_view.Engine().Send(datagram, target) != DeviceEngine::SendResult::Sent) break;
        ++sent;
        // This records that the command sent at least one datagram.
        m_bSent = true;
      }
    }
    SecureWipe(password.m_strPassword);
  }
  // Those not sent still hold the password, or may.
  for (DEVICE_PACKET& datagram : datagrams) SecureWipe(&datagram, sizeof datagram);
  return sent;
}

void CommandSupport::Expect(const ExpectedChange& change) {
  m_view.Engine().ExpectChange(change);
}

void CommandSupport::FinishAddressChange() {
  // After an address change the list is emptied at once; after a device change the thread sleeps
  // for DEVICE_SETTLE_MS first.
  m_view.Engine().StartRescan(ADDRESS_RESCAN_MS);
  m_view.Engine().EmptyList();
}

void CommandSupport::FinishDeviceChange() {
  m_view.Engine().StartRescan(DEVICE_RESCAN_MS);
  ::Sleep(DEVICE_SETTLE_MS);
  m_view.Engine().EmptyList();
}
